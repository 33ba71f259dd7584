/*
 * Reads one VPN device. id and name go through the required getters; platform and status fall back
 * to "other" and "pending", matching the member defaults; then the two flags are read.
 */
#include "core/models/VpnDeviceInfo.h"

#include "core/json/JsonReader.h"

namespace zorvan {

VpnDeviceInfo VpnDeviceInfo::fromJson(const Json& json) {
    const JsonReader r(json, "vpn_device");
    VpnDeviceInfo d;
    d.id = r.requiredInt("id");
    d.name = r.requiredText("name");
    d.platform = r.text("platform", QStringLiteral("other"));
    d.status = r.text("status", QStringLiteral("pending"));
    d.isLegacy = r.flag("is_legacy");
    d.isRevoked = r.flag("is_revoked");
    return d;
}

} // namespace zorvan
