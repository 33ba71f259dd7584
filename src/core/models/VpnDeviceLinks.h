#pragma once

#include "core/json/Json.h"

#include <QString>

#include <optional>

namespace zorvan {

// The links of one VPN device, from its connection data ("/me/vpn-devices/{id}/subscription"). A link
// is a text that is not blank, trimmed; anything else is no link (its button then does nothing).
struct VpnDeviceLinks {
    std::optional<QString> subscriptionUrl;   // "subscription_url"
    std::optional<QString> happImportUrl;     // "happ_import_url"
    std::optional<QString> happConnectUrl;    // "happ_connect_url"
    std::optional<QString> hiddifyImportUrl;  // "hiddify_import_url"
    std::optional<QString> hiddifyConnectUrl; // "hiddify_connect_url"

    // Throws ParseError when `json` is not an object.
    static VpnDeviceLinks fromJson(const Json& json);
    bool operator==(const VpnDeviceLinks&) const = default;
};

} // namespace zorvan
