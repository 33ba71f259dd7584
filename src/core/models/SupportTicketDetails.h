#pragma once

#include "core/json/Json.h"
#include "core/models/SupportMessage.h"

#include <QList>

namespace zorvan {

// One support ticket as "/me/tickets/{id}" gives it; only its conversation is read.
struct SupportTicketDetails {
    // "messages" in the service's order; absent, null or not an array gives none.
    QList<SupportMessage> messages;

    // Throws ParseError when `json` is not an object.
    static SupportTicketDetails fromJson(const Json& json);
    bool operator==(const SupportTicketDetails&) const = default;
};

} // namespace zorvan
