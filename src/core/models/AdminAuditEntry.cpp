/*
 * Reads one audit-log line from the service's JSON, one key per field, with the defaults the
 * header gives.
 */
#include "core/models/AdminAuditEntry.h"

#include "core/json/JsonReader.h"

namespace zorvan {

AdminAuditEntry AdminAuditEntry::fromJson(const Json& json) {
    const JsonReader r(json, "admin_audit_entry");
    AdminAuditEntry v;
    v.id = r.integer("id", 0);
    // An absent admin shows as "—", while an absent action falls back to an empty string.
    v.admin = r.text("admin", QStringLiteral("—"));
    v.action = r.text("action", QString());
    v.targetClientId = r.optInt("target_client_id");
    v.details = r.optText("details");
    v.createdAt = r.optText("created_at");
    return v;
}

} // namespace zorvan
