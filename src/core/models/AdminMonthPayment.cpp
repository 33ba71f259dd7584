/*
 * Reads one payment of a month from JSON through JsonReader and picks the text that names its
 * client. fromJson fills each field from its own key, and clientDisplay then walks a fixed
 * fallback chain over those fields.
 */
#include "core/models/AdminMonthPayment.h"

#include "core/json/JsonReader.h"
#include "core/utils/AppFormatters.h"

namespace zorvan {

AdminMonthPayment AdminMonthPayment::fromJson(const Json& json) {
    const JsonReader r(json, "admin_month_payment");
    AdminMonthPayment v;
    v.id = r.integer("id", 0);
    v.createdAt = r.optText("created_at");
    v.amount = r.number("amount", 0);
    v.months = r.optInt("months");
    v.clientId = r.optInt("client_id");
    v.clientName = r.optText("client_name");
    v.clientEmail = r.optText("client_email");
    v.clientTelegramId = r.optText("client_telegram_id");
    return v;
}

QString AdminMonthPayment::clientDisplay() const {
    if (const QString name = AppFormatters::trimmed(clientName); !name.isEmpty())
        return name;
    if (const QString mail = AppFormatters::trimmed(clientEmail); !mail.isEmpty())
        return mail;
    if (const QString tg = AppFormatters::trimmed(clientTelegramId); !tg.isEmpty())
        return QStringLiteral("TG ") + tg;
    // Reached only when name, e-mail and Telegram ID are all blank after trimming; an id of 0
    // still counts, since only the optional's presence is tested.
    if (clientId)
        return QStringLiteral("Клиент #") + QString::number(*clientId);
    return QStringLiteral("—");
}

} // namespace zorvan
