#pragma once

#include <QString>

namespace zorvan {

// What every sign-in request tells the service about this installation and machine.
struct DeviceIdentity {
    QString deviceUid;  // "device_uid"
    QString platform;   // "platform", always "linux"
    QString deviceName; // "device_name"
    QString appVersion; // "app_version"
    QString osVersion;  // "os_version"

    bool operator==(const DeviceIdentity&) const = default;
};

} // namespace zorvan
