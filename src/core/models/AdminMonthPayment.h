#pragma once

#include "core/json/Json.h"

#include <QString>

#include <optional>

namespace zorvan {

// One successful payment in a month. Built by fromJson: absent or null keys take their defaults, a flag is
// true only for JSON true, numbers are cut to integers where one is meant, and a present value of the wrong
// type throws ParseError.
struct AdminMonthPayment {
    qint64 id = 0;                           // "id"
    std::optional<QString> createdAt;        // "created_at"
    double amount = 0;                       // "amount"
    std::optional<qint64> months;            // "months"
    std::optional<qint64> clientId;          // "client_id"
    std::optional<QString> clientName;       // "client_name"
    std::optional<QString> clientEmail;      // "client_email"
    std::optional<QString> clientTelegramId; // "client_telegram_id"

    static AdminMonthPayment fromJson(const Json& json);
    // The client's name, else e-mail, else "TG " and Telegram ID (each trimmed), else "Клиент #id",
    // else "—".
    QString clientDisplay() const;
    bool operator==(const AdminMonthPayment&) const = default;
};

} // namespace zorvan
