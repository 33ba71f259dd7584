#pragma once

#include "core/json/Json.h"

#include <QString>

#include <optional>

namespace zorvan {

// One line of the administrators' audit log. Built by fromJson: absent or null keys take their defaults, a
// flag is true only for JSON true, numbers are cut to integers where one is meant, and a present value of the
// wrong type throws ParseError.
struct AdminAuditEntry {
    qint64 id = 0;                        // "id"
    QString admin = QStringLiteral("—");  // "admin"
    QString action;                       // "action"
    std::optional<qint64> targetClientId; // "target_client_id"
    std::optional<QString> details;       // "details"
    std::optional<QString> createdAt;     // "created_at"

    static AdminAuditEntry fromJson(const Json& json);
    bool operator==(const AdminAuditEntry&) const = default;
};

} // namespace zorvan
