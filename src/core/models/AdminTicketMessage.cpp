/*
 * Reads one conversation message; a missing author role counts as "client", so isFromAdmin holds
 * only when the service sends "admin".
 */
#include "core/models/AdminTicketMessage.h"

#include "core/json/JsonReader.h"

namespace zorvan {

AdminTicketMessage AdminTicketMessage::fromJson(const Json& json) {
    const JsonReader r(json, "admin_ticket_message");
    AdminTicketMessage v;
    v.id = r.integer("id", 0);
    v.authorRole = r.text("author_role", QStringLiteral("client"));
    v.body = r.text("body", QString());
    v.createdAt = r.optText("created_at");
    return v;
}

} // namespace zorvan
