#pragma once

#include "core/json/Json.h"
#include "core/models/VpnDeviceInfo.h"

#include <QList>
#include <QMetaType>
#include <QVariantList>

namespace zorvan {

// The answer of "/me/vpn-devices": the devices in the service's order and the slot limit.
struct VpnDevicesSnapshot {
    Q_GADGET
    Q_PROPERTY(QVariantList devices READ devicesList)
    Q_PROPERTY(qint64 activeDevices MEMBER activeDevices)
    Q_PROPERTY(qint64 maxDevices MEMBER maxDevices)
    Q_PROPERTY(bool canAddMore MEMBER canAddMore)
public:
    QList<VpnDeviceInfo> devices;
    qint64 activeDevices = 0;
    qint64 maxDevices = 0;
    bool canAddMore = false;

    // "devices" (array of objects) and "limit" (object with numeric "active_devices" and
    // "max_devices") are required; throws ParseError otherwise.
    static VpnDevicesSnapshot fromJson(const Json& json);

    QVariantList devicesList() const;
    bool operator==(const VpnDevicesSnapshot&) const = default;
};

} // namespace zorvan
