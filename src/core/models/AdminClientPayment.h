#pragma once

#include "core/json/Json.h"

#include <QString>

#include <optional>

namespace zorvan {

// One payment of an administered client. Built by fromJson: absent or null keys take their defaults, a flag
// is true only for JSON true, numbers are cut to integers where one is meant, and a present value of the
// wrong type throws ParseError.
struct AdminClientPayment {
    qint64 id = 0;                        // "id"
    QString amount = QStringLiteral("—"); // "amount"
    std::optional<qint64> months;         // "months"
    std::optional<QString> status;        // "status"
    std::optional<QString> createdAt;     // "created_at"

    static AdminClientPayment fromJson(const Json& json);
    bool operator==(const AdminClientPayment&) const = default;
};

} // namespace zorvan
