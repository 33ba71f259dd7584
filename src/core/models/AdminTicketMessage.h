#pragma once

#include "core/json/Json.h"

#include <QString>

#include <optional>

namespace zorvan {

// One message of a support conversation, seen by the support staff. Built by fromJson: absent or null keys
// take their defaults, a flag is true only for JSON true, numbers are cut to integers where one is meant, and
// a present value of the wrong type throws ParseError.
struct AdminTicketMessage {
    qint64 id = 0;                                 // "id"
    QString authorRole = QStringLiteral("client"); // "author_role"
    QString body;                                  // "body"
    std::optional<QString> createdAt;              // "created_at"

    static AdminTicketMessage fromJson(const Json& json);
    bool isFromAdmin() const { return authorRole == QLatin1String("admin"); }
    bool operator==(const AdminTicketMessage&) const = default;
};

} // namespace zorvan
