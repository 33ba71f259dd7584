#include "core/models/AdminTicketDetails.h"

#include "core/json/JsonReader.h"

namespace zorvan {

// A missing "ticket" still gives a ticket of defaults, such as status "open", so callers always
// have one to show.
AdminTicketDetails AdminTicketDetails::fromJson(const Json& json) {
    const JsonReader r(json, "admin_ticket_details");
    AdminTicketDetails v;
    v.ticket = AdminTicket::fromJson(r.objectOrEmpty("ticket"));
    v.messages = JsonReader::objectRecords<AdminTicketMessage>(r.arrayOrNull("messages"));
    return v;
}

} // namespace zorvan
