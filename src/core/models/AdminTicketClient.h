#pragma once

#include "core/json/Json.h"

#include <QString>

#include <optional>

namespace zorvan {

// The client object inside an admin ticket. Built by fromJson: absent or null keys take their defaults, a
// flag is true only for JSON true, numbers are cut to integers where one is meant, and a present value of the
// wrong type throws ParseError.
struct AdminTicketClient {
    qint64 id = 0;                     // "id"
    std::optional<QString> fullName;   // "full_name"
    std::optional<QString> email;      // "email"
    std::optional<QString> telegramId; // "telegram_id"

    static AdminTicketClient fromJson(const Json& json);
    // The full name, else the e-mail (each trimmed), else "Клиент #id"; never the Telegram ID.
    QString displayName() const;
    bool operator==(const AdminTicketClient&) const = default;
};

} // namespace zorvan
