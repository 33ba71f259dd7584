#pragma once

#include "core/json/Json.h"

#include <QString>

#include <optional>

namespace zorvan {

// One of the client's support tickets (an element of "tickets" in "/me/tickets"). Missing or mistyped
// fields take their defaults: the list still shows the ticket.
struct SupportTicket {
    qint64 id = 0;                        // "id", cut toward zero and clamped; 0 when it is no number
    std::optional<QString> subject;       // "subject" when it is a text
    QString status;                       // "status" as the service writes it; empty when it is no text
    std::optional<QString> lastMessageAt; // "last_message_at" when it is a text

    // Throws ParseError when `json` is not an object.
    static SupportTicket fromJson(const Json& json);
    bool operator==(const SupportTicket&) const = default;
};

} // namespace zorvan
