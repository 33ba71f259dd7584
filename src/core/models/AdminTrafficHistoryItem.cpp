/*
 * Reads one history observation leniently: the two flags are false unless exactly true, and the IP
 * count and device limit keep their text form whatever type they came as.
 */
#include "core/models/AdminTrafficHistoryItem.h"

#include "core/json/JsonReader.h"

namespace zorvan {

AdminTrafficHistoryItem AdminTrafficHistoryItem::fromJson(const Json& json) {
    const JsonReader r(json, "admin_traffic_history.history");
    AdminTrafficHistoryItem h;
    h.observedAt = r.textOrNull("observed_at");
    h.online = r.flag("online");
    h.ipCount = r.optTextForm("ip_count");
    h.maxDevices = r.optTextForm("max_devices");
    h.exceeded = r.flag("exceeded");
    return h;
}

} // namespace zorvan
