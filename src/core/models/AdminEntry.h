#pragma once

#include "core/json/Json.h"

#include <QString>

#include <optional>

namespace zorvan {

// One administrator of the service. Built by fromJson: absent or null keys take their defaults, a flag is
// true only for JSON true, numbers are cut to integers where one is meant, and a present value of the wrong
// type throws ParseError.
struct AdminEntry {
    std::optional<qint64> id;              // "id"
    std::optional<QString> email;          // "email"
    std::optional<QString> telegramId;     // "telegram_id"
    std::optional<QString> comment;        // "comment"
    QString source = QStringLiteral("db"); // "source"
    bool removable = false;                // "removable"
    std::optional<QString> createdAt;      // "created_at"

    static AdminEntry fromJson(const Json& json);
    bool isFromEnvironment() const { return source == QLatin1String("env"); }
    // The e-mail, else "TG " and the Telegram ID (each trimmed), else "—".
    QString displayName() const;
    bool operator==(const AdminEntry&) const = default;
};

} // namespace zorvan
