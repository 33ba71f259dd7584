/*
 * Reads one ticket summary through the null-tolerant getters. id falls back to 0 and status to
 * empty text, so a mistyped field leaves its default instead of failing the ticket.
 */
#include "core/models/SupportTicket.h"

#include "core/json/JsonReader.h"

namespace zorvan {

SupportTicket SupportTicket::fromJson(const Json& json) {
    const JsonReader r(json, "support_ticket");
    SupportTicket t;
    t.id = r.intOrNull("id").value_or(0);
    t.subject = r.textOrNull("subject");
    t.status = r.textOrNull("status").value_or(QString());
    t.lastMessageAt = r.textOrNull("last_message_at");
    return t;
}

} // namespace zorvan
