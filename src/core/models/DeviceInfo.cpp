/*
 * Builds a DeviceInfo from one element of the "devices" array through a JsonReader labelled
 * "device". Each text is read with optText into its std::optional member, and the two flags are
 * read with flag().
 */
#include "core/models/DeviceInfo.h"

#include "core/json/JsonReader.h"

namespace zorvan {

DeviceInfo DeviceInfo::fromJson(const Json& json) {
    const JsonReader r(json, "device");
    DeviceInfo d;
    d.id = r.integer("id", 0);
    d.deviceUid = r.optText("device_uid");
    d.platform = r.optText("platform");
    d.deviceName = r.optText("device_name");
    d.appVersion = r.optText("app_version");
    d.osVersion = r.optText("os_version");
    d.isActive = r.flag("is_active");
    d.isRevoked = r.flag("is_revoked");
    d.lastSeenAt = r.optText("last_seen_at");
    d.createdAt = r.optText("created_at");
    d.updatedAt = r.optText("updated_at");
    return d;
}

} // namespace zorvan
