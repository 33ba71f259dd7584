#pragma once

#include <QMetaType>
#include <QString>

#include <optional>

namespace zorvan {

// The runtime's states in their order; every value after Stopped counts as an error.
enum class ZorvanVpnRuntimeState { Idle, Starting, Started, Stopping, Stopped, Error };

// One report of the VPN runtime. The controller reads only the state and the message; the counters
// and the flag belong to the tunnel core.
struct ZorvanVpnRuntimeSnapshot {
    ZorvanVpnRuntimeState state = ZorvanVpnRuntimeState::Idle;
    qint64 uploadBytes = 0;
    qint64 downloadBytes = 0;
    qint64 uploadSpeed = 0;
    qint64 downloadSpeed = 0;
    bool hasTraffic = false;
    std::optional<QString> message;

    static ZorvanVpnRuntimeSnapshot idle() { return {}; }
    bool operator==(const ZorvanVpnRuntimeSnapshot&) const = default;
};

} // namespace zorvan

Q_DECLARE_METATYPE(zorvan::ZorvanVpnRuntimeSnapshot)
