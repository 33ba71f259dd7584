#pragma once

#include "core/json/Json.h"

#include <QString>

#include <optional>

namespace zorvan {

// One device an administered client has signed in from. Built by fromJson: absent or null keys take their
// defaults, a flag is true only for JSON true, numbers are cut to integers where one is meant, and a present
// value of the wrong type throws ParseError.
struct AdminDeviceRow {
    qint64 id = 0;                     // "id"
    std::optional<QString> platform;   // "platform"
    std::optional<QString> deviceName; // "device_name"
    std::optional<QString> appVersion; // "app_version"
    bool isActive = false;             // "is_active"
    bool isRevoked = false;            // "is_revoked"
    std::optional<QString> lastSeenAt; // "last_seen_at"

    static AdminDeviceRow fromJson(const Json& json);
    bool operator==(const AdminDeviceRow&) const = default;
};

} // namespace zorvan
