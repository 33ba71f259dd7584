/*
 * Reads one device of an administered client from the service's JSON, one key per field; is_active
 * and is_revoked are read independently, so both can be true.
 */
#include "core/models/AdminDeviceRow.h"

#include "core/json/JsonReader.h"

namespace zorvan {

AdminDeviceRow AdminDeviceRow::fromJson(const Json& json) {
    const JsonReader r(json, "admin_device");
    AdminDeviceRow v;
    v.id = r.integer("id", 0);
    v.platform = r.optText("platform");
    v.deviceName = r.optText("device_name");
    v.appVersion = r.optText("app_version");
    v.isActive = r.flag("is_active");
    v.isRevoked = r.flag("is_revoked");
    v.lastSeenAt = r.optText("last_seen_at");
    return v;
}

} // namespace zorvan
