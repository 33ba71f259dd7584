#pragma once

#include "core/json/Json.h"
#include "core/models/DeviceInfo.h"

#include <QList>
#include <QMetaType>

#include <optional>

namespace zorvan {

// The answer of "/me/devices": the login sessions in the service's order, the active session count
// and the id of this very sign-in's session.
struct DevicesResponse {
    Q_GADGET
    Q_PROPERTY(QList<zorvan::DeviceInfo> devices MEMBER devices)
    Q_PROPERTY(qint64 activeDevices MEMBER activeDevices)
    Q_PROPERTY(qint64 currentDeviceId READ currentDeviceIdValue)
    Q_PROPERTY(bool hasCurrentDeviceId READ hasCurrentDeviceId)
public:
    QList<DeviceInfo> devices;
    qint64 activeDevices = 0;
    std::optional<qint64> currentDeviceId;

    // Throws ParseError on a value of the wrong JSON type (the unkept "limit" fields included).
    static DevicesResponse fromJson(const Json& json);

    qint64 currentDeviceIdValue() const { return currentDeviceId.value_or(0); }
    bool hasCurrentDeviceId() const { return currentDeviceId.has_value(); }

    bool operator==(const DevicesResponse&) const = default;
};

} // namespace zorvan
