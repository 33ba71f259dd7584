/*
 * Reads one client row from the service's JSON and picks the name shown for it.
 */
#include "core/models/AdminClientRow.h"

#include "core/json/JsonReader.h"
#include "core/utils/AppFormatters.h"

namespace zorvan {

AdminClientRow AdminClientRow::fromJson(const Json& json) {
    const JsonReader r(json, "admin_client");
    AdminClientRow v;
    v.id = r.integer("id", 0);
    v.telegramId = r.optText("telegram_id");
    v.email = r.optText("email");
    v.fullName = r.optText("full_name");
    v.status = r.optText("status");
    v.isActive = r.flag("is_active");
    v.isPaid = r.flag("is_paid");
    v.paidUntil = r.optText("paid_until");
    v.planCode = r.optText("plan_code");
    v.createdAt = r.optText("created_at");
    return v;
}

// Each candidate is trimmed before the emptiness test, so a name of only spaces falls through: no
// name and e-mail " a@b " give "a@b"; with nothing set and id 7 the result is "Клиент #7".
QString AdminClientRow::displayName() const {
    if (const QString name = AppFormatters::trimmed(fullName); !name.isEmpty())
        return name;
    if (const QString mail = AppFormatters::trimmed(email); !mail.isEmpty())
        return mail;
    if (const QString tg = AppFormatters::trimmed(telegramId); !tg.isEmpty())
        return QStringLiteral("TG ") + tg;
    return QStringLiteral("Клиент #") + QString::number(id);
}

} // namespace zorvan
