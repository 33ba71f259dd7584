#pragma once

#include "core/json/Json.h"
#include "core/models/AdminTicket.h"
#include "core/models/AdminTicketMessage.h"

#include <QList>

namespace zorvan {

// One ticket with its conversation, in the order received.
struct AdminTicketDetails {
    AdminTicket ticket;                 // "ticket" (absent: a ticket of defaults)
    QList<AdminTicketMessage> messages; // "messages" (non-object items skipped)

    static AdminTicketDetails fromJson(const Json& json);
    bool operator==(const AdminTicketDetails&) const = default;
};

} // namespace zorvan
