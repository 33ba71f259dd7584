#pragma once

#include <QDateTime>

#include <vector>

namespace zorvan::demo {

// What the VPN panels report about a client: traffic, who is online now and the observations behind it.
struct TrafficState {
    struct Observation {
        QDateTime observedAt;
        bool online = false;
        int ipCount = 0;
        int maxDevices = 1;
        bool exceeded = false;
    };

    qint64 bytes = 0;
    bool onlineNow = false;
    QDateTime lastOnlineAt;
    int ipCount = 0;
    std::vector<Observation> history; // oldest first
};

} // namespace zorvan::demo
