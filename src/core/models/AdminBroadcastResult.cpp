/*
 * Reads the three broadcast counters from the service's JSON, each 0 when its key is absent.
 */
#include "core/models/AdminBroadcastResult.h"

#include "core/json/JsonReader.h"

namespace zorvan {

AdminBroadcastResult AdminBroadcastResult::fromJson(const Json& json) {
    const JsonReader r(json, "admin_broadcast");
    AdminBroadcastResult v;
    v.sent = r.integer("sent", 0);
    v.failed = r.integer("failed", 0);
    // total is read as the service sent it, not computed from sent and failed.
    v.total = r.integer("total", 0);
    return v;
}

} // namespace zorvan
