/*
 * Reads one administrator from the service's JSON and picks the name shown for it.
 */
#include "core/models/AdminEntry.h"

#include "core/json/JsonReader.h"
#include "core/utils/AppFormatters.h"

namespace zorvan {

AdminEntry AdminEntry::fromJson(const Json& json) {
    const JsonReader r(json, "admin_entry");
    AdminEntry v;
    // id stays nullopt when absent, unlike the other admin records, which default their id to 0.
    v.id = r.optInt("id");
    v.email = r.optText("email");
    v.telegramId = r.optText("telegram_id");
    v.comment = r.optText("comment");
    // source defaults to "db"; only the value "env" makes isFromEnvironment true.
    v.source = r.text("source", QStringLiteral("db"));
    v.removable = r.flag("removable");
    v.createdAt = r.optText("created_at");
    return v;
}

QString AdminEntry::displayName() const {
    // There is no full name to try first; an e-mail of only spaces falls through to the Telegram
    // ID, and with neither the result is "—".
    if (const QString mail = AppFormatters::trimmed(email); !mail.isEmpty())
        return mail;
    if (const QString tg = AppFormatters::trimmed(telegramId); !tg.isEmpty())
        return QStringLiteral("TG ") + tg;
    return QStringLiteral("—");
}

} // namespace zorvan
