#pragma once

#include "core/json/Json.h"

#include <QString>

#include <optional>

namespace zorvan {

// One online observation of a client (an item of "history" in "/admin/clients/{id}/traffic-history"),
// read leniently: a missing or mistyped value shows "—" instead of failing the dialog.
struct AdminTrafficHistoryItem {
    std::optional<QString> observedAt; // "observed_at" when it is a text
    bool online = false;               // "online" is exactly true
    std::optional<QString> ipCount;    // "ip_count" in its text form
    std::optional<QString> maxDevices; // "max_devices" in its text form
    bool exceeded = false;             // "exceeded" is exactly true

    // Throws ParseError when `json` is not an object.
    static AdminTrafficHistoryItem fromJson(const Json& json);
    bool operator==(const AdminTrafficHistoryItem&) const = default;
};

} // namespace zorvan
