#pragma once

#include "JsonUtil.h"

#include <QDateTime>

namespace zorvan::demo {

struct Account;
struct VpnDevice;

// The connection data of one VPN device: subscription link, app import links, VLESS links and
// the locations.
class ConnectionProfile {
public:
    static Json forDevice(const Account& account, const VpnDevice& device, const QDateTime& now);
    // Whether the account's links carry VLESS links right now (active subscription, not switched off).
    static bool hasLinks(const Account& account, const QDateTime& now);
};

} // namespace zorvan::demo
