/*
 * Parses the "/me/devices" answer: each "devices" element through DeviceInfo::fromJson, the active
 * count from the nested "limit" object, and the optional current session id.
 */
#include "core/models/DevicesResponse.h"

#include "core/json/JsonReader.h"

namespace zorvan {

DevicesResponse DevicesResponse::fromJson(const Json& json) {
    const JsonReader r(json, "devices_response");
    DevicesResponse result;
    // With no "devices" array, the list stays empty.
    if (const auto devices = r.optArray("devices")) {
        result.devices.reserve(qsizetype(devices->size()));
        for (const Json& element : *devices)
            result.devices.append(DeviceInfo::fromJson(element));
    }
    // A missing "limit" is replaced by an empty object, so the same reader runs and its fields are
    // read as absent rather than skipped.
    const Json limit = r.optObject("limit").value_or(Json::object());
    const JsonReader l(limit, "devices_response.limit");
    result.activeDevices = l.integer("active_devices", 0);
    // Read with the same type rules, not kept.
    (void)l.optInt("max_devices");
    (void)l.flag("can_add_more");
    result.currentDeviceId = r.optInt("current_device_id");
    return result;
}

} // namespace zorvan
