/*
 * Reads a support ticket, with its embedded client when one is sent, and picks the name shown for
 * that client.
 */
#include "core/models/AdminTicket.h"

#include "core/json/JsonReader.h"

namespace zorvan {

AdminTicket AdminTicket::fromJson(const Json& json) {
    const JsonReader r(json, "admin_ticket");
    AdminTicket v;
    v.id = r.integer("id", 0);
    v.clientId = r.integer("client_id", 0);
    v.subject = r.text("subject", QString());
    v.status = r.text("status", QStringLiteral("open"));
    v.createdAt = r.optText("created_at");
    v.lastMessageAt = r.optText("last_message_at");
    v.closedAt = r.optText("closed_at");
    // An absent, null or non-object client leaves client empty, so clientName falls back to the
    // bare client_id.
    if (const Json* client = r.objectOrNull("client"))
        v.client = AdminTicketClient::fromJson(*client);
    return v;
}

QString AdminTicket::clientName() const {
    // For client_id 42 and no client object this gives "Клиент #42".
    return client ? client->displayName() : QStringLiteral("Клиент #") + QString::number(clientId);
}

} // namespace zorvan
