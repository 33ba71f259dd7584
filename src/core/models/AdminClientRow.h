#pragma once

#include "core/json/Json.h"

#include <QString>

#include <optional>

namespace zorvan {

// One client of the admin clients list; also the "client" part of the client details. Built by fromJson:
// absent or null keys take their defaults, a flag is true only for JSON true, numbers are cut to integers
// where one is meant, and a present value of the wrong type throws ParseError.
struct AdminClientRow {
    qint64 id = 0;                     // "id"
    std::optional<QString> telegramId; // "telegram_id"
    std::optional<QString> email;      // "email"
    std::optional<QString> fullName;   // "full_name"
    std::optional<QString> status;     // "status"
    bool isActive = false;             // "is_active"
    bool isPaid = false;               // "is_paid"
    std::optional<QString> paidUntil;  // "paid_until"
    std::optional<QString> planCode;   // "plan_code"
    std::optional<QString> createdAt;  // "created_at"

    static AdminClientRow fromJson(const Json& json);
    // The full name, else the e-mail, else "TG " and the Telegram ID (each trimmed), else "Клиент #id".
    QString displayName() const;
    bool operator==(const AdminClientRow&) const = default;
};

} // namespace zorvan
