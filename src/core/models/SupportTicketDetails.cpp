/*
 * Builds a ticket's conversation from its "messages" array. It reserves room first and parses each
 * element with SupportMessage::fromJson, which accepts non-objects, so a bad element does not fail
 * the list.
 */
#include "core/models/SupportTicketDetails.h"

#include "core/json/JsonReader.h"

namespace zorvan {

SupportTicketDetails SupportTicketDetails::fromJson(const Json& json) {
    const JsonReader r(json, "ticket_details");
    SupportTicketDetails d;
    if (const Json* messages = r.arrayOrNull("messages")) {
        d.messages.reserve(qsizetype(messages->size()));
        for (const Json& message : *messages)
            d.messages.append(SupportMessage::fromJson(message));
    }
    return d;
}

} // namespace zorvan
