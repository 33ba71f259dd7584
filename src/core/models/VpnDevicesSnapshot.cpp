/*
 * Reads the device list and the slot limit. Each device goes through VpnDeviceInfo::fromJson, so
 * one device lacking id or name fails the whole snapshot. devicesList wraps the devices as
 * QVariants for the QML property.
 */
#include "core/models/VpnDevicesSnapshot.h"

#include "core/json/JsonReader.h"

#include <QVariant>

namespace zorvan {

VpnDevicesSnapshot VpnDevicesSnapshot::fromJson(const Json& json) {
    const JsonReader r(json, "vpn_devices");
    VpnDevicesSnapshot s;
    const Json devices = r.requiredArray("devices");
    s.devices.reserve(qsizetype(devices.size()));
    for (const Json& d : devices)
        s.devices.append(VpnDeviceInfo::fromJson(d));
    const Json limitJson = r.requiredObject("limit");
    // "limit" gets its own JsonReader, labelled with the nested path, for its three fields.
    const JsonReader limit(limitJson, "vpn_devices.limit");
    s.activeDevices = limit.requiredInt("active_devices");
    s.maxDevices = limit.requiredInt("max_devices");
    s.canAddMore = limit.flag("can_add_more");
    return s;
}

QVariantList VpnDevicesSnapshot::devicesList() const {
    QVariantList list;
    list.reserve(devices.size());
    for (const VpnDeviceInfo& d : devices)
        list.append(QVariant::fromValue(d));
    return list;
}

} // namespace zorvan
