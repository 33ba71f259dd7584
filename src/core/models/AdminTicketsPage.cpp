#include "core/models/AdminTicketsPage.h"

#include "core/json/JsonReader.h"

namespace zorvan {

// openCount comes from the service as sent and need not match the number of tickets listed, which
// depends on the filter.
AdminTicketsPage AdminTicketsPage::fromJson(const Json& json) {
    const JsonReader r(json, "admin_tickets_page");
    AdminTicketsPage v;
    v.openCount = r.integer("open_count", 0);
    v.tickets = JsonReader::objectRecords<AdminTicket>(r.arrayOrNull("tickets"));
    return v;
}

} // namespace zorvan
