/*
 * Reads the client embedded in a ticket and gives the name the support staff see for it.
 */
#include "core/models/AdminTicketClient.h"

#include "core/json/JsonReader.h"
#include "core/utils/AppFormatters.h"

namespace zorvan {

AdminTicketClient AdminTicketClient::fromJson(const Json& json) {
    const JsonReader r(json, "admin_ticket.client");
    AdminTicketClient v;
    v.id = r.integer("id", 0);
    v.fullName = r.optText("full_name");
    v.email = r.optText("email");
    v.telegramId = r.optText("telegram_id");
    return v;
}

QString AdminTicketClient::displayName() const {
    if (const QString name = AppFormatters::trimmed(fullName); !name.isEmpty())
        return name;
    if (const QString mail = AppFormatters::trimmed(email); !mail.isEmpty())
        return mail;
    // The Telegram ID is read but never shown here, unlike AdminMonthPayment::clientDisplay; blank
    // name and e-mail with id 7 give "Клиент #7".
    return QStringLiteral("Клиент #") + QString::number(id);
}

} // namespace zorvan
