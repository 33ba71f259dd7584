#pragma once

#include "core/vpn/ZorvanVpnRuntimeSnapshot.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

namespace zorvan {

// The in-process VPN runtime. This desktop form has no tunnel core: it only marks itself initialised,
// cannot start a tunnel and never reports a snapshot. A runtime that drives a real tunnel overrides
// canStartTunnel/start/stop and reports through publish().
class ZorvanVpnRuntime : public QObject {
    Q_OBJECT
public:
    explicit ZorvanVpnRuntime(QObject* parent = nullptr);

    // Waits for ensureInitialized.
    QCoro::Task<> initialize();
    // Sets the process-wide initialised flag the first time; nothing afterwards.
    QCoro::Task<> ensureInitialized();

    virtual bool canStartTunnel() const { return false; }
    // Starts the tunnel for a VLESS link on the local port. Throws StateError where there is no tunnel.
    virtual QCoro::Task<> start(QString vlessUrl, int port);
    // Stops the tunnel; with no tunnel it only waits for initialize.
    virtual QCoro::Task<> stop();

    const ZorvanVpnRuntimeSnapshot& snapshot() const { return m_snapshot; }
    static bool isProcessInitialized();

signals:
    // The broadcast stream: listeners that connect late receive only later snapshots.
    void snapshotReported(const zorvan::ZorvanVpnRuntimeSnapshot& snapshot);

protected:
    void publish(const ZorvanVpnRuntimeSnapshot& snapshot);

private:
    ZorvanVpnRuntimeSnapshot m_snapshot;
};

} // namespace zorvan
