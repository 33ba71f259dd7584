#pragma once

#include "core/models/ConnectionTypes.h"
#include "core/utils/SharedCompletion.h"
#include "core/vpn/ZorvanVpnRuntime.h"
#include "features/access/application/ConnectionState.h"
#include "features/access/application/RuntimeCommandQueue.h"

#include <QCoroTask>
#include <QFuture>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class QTimer;

namespace zorvan {

class AccessApi;
class ConnectionAccess;

// The tunnel of the current access: connect, reconnect and disconnect through the VPN runtime (whose
// commands run one after another), the runtime's reports, the periodic health check with the switch
// to the fallback port, and the reconnect after a network change.
//
// It works for a host (the connection controller) that owns the initialisation, the access load, the
// log and the change notification, and shares the status, the error text, the access-load flag and
// the generation with it.
class TunnelSupervisor : public QObject {
    Q_OBJECT
public:
    class Host {
    public:
        // Signed in with a profile and not signing out.
        virtual bool authenticated() const = 0;
        virtual std::optional<qint64> clientId() const = 0;
        virtual QFuture<void> initialize() = 0;
        virtual QFuture<void> loadAccess() = 0;
        virtual void log(ConnectionLogLevel level, const QString& message) = 0;
        virtual void notify() = 0;

    protected:
        ~Host() = default;
    };

    static constexpr int primaryPort = 10807;
    static constexpr int fallbackPort = 10808;

    TunnelSupervisor(Host& host, ConnectionState& state, const ConnectionAccess& access, AccessApi& accessApi,
                     std::unique_ptr<ZorvanVpnRuntime> runtime, std::chrono::milliseconds healthCheckInterval,
                     std::chrono::milliseconds networkReconnectDelay, QObject* parent = nullptr);
    ~TunnelSupervisor() override;

    int connectionPort() const { return m_connectionPort; }
    int healthFailures() const { return m_healthFailures; }
    // A connect or a disconnect is under way.
    bool hasPendingAttempt() const { return _pendingConnect || _pendingDisconnect; }
    // The user has asked to be connected and no attempt has failed since.
    bool connectionRequested() const { return _connectionRequested; }
    // The runtime has started the tunnel of the current attempt.
    bool runtimeActive() const { return _runtimeActive; }
    bool healthMonitorRunning() const { return _healthTimer != nullptr; }
    bool networkReconnectScheduled() const { return _networkReconnectTimer != nullptr; }

    // Waits for the runtime's initialisation and then listens to its reports (once).
    QCoro::Task<> initializeRuntime();
    // Queues a stop of the runtime, or gives the stop already under way.
    QFuture<void> stopRuntime() { return m_queue.stop(); }
    // After a change of the signed-in account: forgets the attempt and the wish to be connected, stops
    // the timers and puts the counters and the port back.
    void reset();
    // After the network label changed to `networkLabel`.
    void scheduleNetworkReconnect(const QString& networkLabel);

    // Never fail; they complete when the attempt has ended.
    QFuture<void> connect();
    QFuture<void> reconnect();
    // Completes when the runtime is stopped and the status is set; never fails.
    QFuture<void> disconnect();

    QFuture<void> registerHealthFailure(const QString& reason);
    void registerHealthSuccess();

private:
    QFuture<void> _beginConnection(bool reconnect);
    QCoro::Task<> _runConnection(SharedCompletion completion, int generation);
    QCoro::Task<> _performConnection(int generation);
    QCoro::Task<> _runDisconnect(SharedCompletion completion, int generation);

    void _handleVpnRuntimeSnapshot(const ZorvanVpnRuntimeSnapshot& snapshot);
    void _startHealthMonitor();
    void _stopHealthMonitor();
    QCoro::Task<> _runHealthCheck();
    QCoro::Task<> _registerHealthFailure(QString reason);
    QCoro::Task<> _stopUnavailableAccess(QString message);
    void _cancelNetworkReconnect();

    void _logInfo(const QString& message) { m_host.log(ConnectionLogLevel::Info, message); }
    void _logWarning(const QString& message) { m_host.log(ConnectionLogLevel::Warning, message); }
    void _logError(const QString& message) { m_host.log(ConnectionLogLevel::Error, message); }

    Host& m_host;
    ConnectionState& m_state;
    const ConnectionAccess& m_access;
    AccessApi& m_accessApi;
    std::unique_ptr<ZorvanVpnRuntime> _runtime;
    RuntimeCommandQueue m_queue;
    const std::chrono::milliseconds m_healthCheckInterval;
    const std::chrono::milliseconds m_networkReconnectDelay;
    QMetaObject::Connection _runtimeSubscription;

    int m_connectionPort = primaryPort;
    int m_healthFailures = 0;
    std::optional<SharedCompletion> _pendingConnect;
    std::optional<SharedCompletion> _pendingDisconnect;
    bool _connectionRequested = false;
    bool _runtimeActive = false;
    bool _healthCheckRunning = false;
    QTimer* _healthTimer = nullptr;
    QTimer* _networkReconnectTimer = nullptr;
    std::optional<ZorvanVpnRuntimeState> _lastRuntimeState;
};

} // namespace zorvan
