#pragma once

#include "core/json/Json.h"
#include "core/models/AdminTicketClient.h"

#include <QString>

#include <optional>

namespace zorvan {

// A support ticket as the support staff see it. The service's statuses are "open", "answered" and
// "closed".
struct AdminTicket {
    qint64 id = 0;                           // "id"
    qint64 clientId = 0;                     // "client_id"
    QString subject;                         // "subject"
    QString status = QStringLiteral("open"); // "status"
    std::optional<QString> createdAt;        // "created_at"
    std::optional<QString> lastMessageAt;    // "last_message_at"
    std::optional<QString> closedAt;         // "closed_at"
    std::optional<AdminTicketClient> client; // "client": only when it is an object

    static AdminTicket fromJson(const Json& json);
    // The client's displayName, or "Клиент #" and the client id when the ticket carries no client.
    QString clientName() const;
    bool operator==(const AdminTicket&) const = default;
};

} // namespace zorvan
