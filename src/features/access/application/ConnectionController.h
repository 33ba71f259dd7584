#pragma once

#include "core/models/AccessInfo.h"
#include "core/models/AccessServerInfo.h"
#include "core/models/ConnectionLogEntry.h"
#include "core/models/ConnectionTypes.h"
#include "core/platform/ConnectivityMonitor.h"
#include "core/session/SessionController.h"
#include "core/utils/SharedCompletion.h"
#include "core/vpn/ZorvanVpnRuntime.h"
#include "features/access/application/ConnectionAccess.h"
#include "features/access/application/ConnectionLogModel.h"
#include "features/access/application/ConnectionState.h"
#include "features/access/application/TunnelSupervisor.h"

#include <QCoroTask>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace zorvan {

class AccessApi;
class PreferencesStore;
class SplitTunnelController;

// Everything about the VPN connection of the signed-in client, as the pages see it: the access and its
// locations, the chosen location and mode, the status with its error text, the network kind, the
// health counters, the connection preferences and the in-memory log. It starts up, follows the
// session, loads the access and keeps the log itself; the access with its preferences lives in a
// ConnectionAccess and the tunnel (connect, disconnect, health, recovery) in a TunnelSupervisor.
//
// Every asynchronous step remembers the generation it started in and drops its result when a session
// change, connect, reconnect, disconnect or device switch has raised it meanwhile. Shared in-flight
// work (one initialisation, one access load per generation, one connect, one disconnect, one runtime
// stop) is a SharedCompletion whose future every caller receives. Commands to the VPN runtime run
// strictly one after another.
class ConnectionController : public QObject, private TunnelSupervisor::Host {
    Q_OBJECT
    Q_PROPERTY(zorvan::ConnectionTypes::ConnectionStatus status READ status NOTIFY changed)
    Q_PROPERTY(QString statusLabel READ statusLabel NOTIFY changed)
    Q_PROPERTY(bool statusPositive READ statusPositive NOTIFY changed)
    Q_PROPERTY(bool isConnected READ isConnected NOTIFY changed)
    Q_PROPERTY(zorvan::ConnectionTypes::ConnectionMode mode READ mode NOTIFY changed)
    Q_PROPERTY(bool isManualMode READ isManualMode NOTIFY changed)
    Q_PROPERTY(bool hasAccess READ hasAccess NOTIFY changed)
    Q_PROPERTY(zorvan::AccessInfo access READ accessValue NOTIFY changed)
    Q_PROPERTY(bool accessActive READ accessActive NOTIFY changed)
    Q_PROPERTY(bool hasSelectedServer READ hasSelectedServer NOTIFY changed)
    Q_PROPERTY(QString selectedServerCode READ selectedServerCodeText NOTIFY changed)
    Q_PROPERTY(bool hasErrorMessage READ hasErrorMessage NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY changed)
    Q_PROPERTY(QString networkLabel READ networkLabel NOTIFY changed)
    Q_PROPERTY(int connectionPort READ connectionPort NOTIFY changed)
    Q_PROPERTY(int healthFailures READ healthFailures NOTIFY changed)
    Q_PROPERTY(bool isLoadingAccess READ isLoadingAccess NOTIFY changed)
    Q_PROPERTY(bool isInitialized READ isInitialized NOTIFY changed)
    Q_PROPERTY(bool autoSwitchOnNetworkChange READ autoSwitchOnNetworkChange NOTIFY changed)
    Q_PROPERTY(bool fallbackEnabled READ fallbackEnabled NOTIFY changed)
    Q_PROPERTY(bool showDetailedLogs READ showDetailedLogs NOTIFY changed)
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY changed)
    Q_PROPERTY(QVariantList allServers READ allServerList NOTIFY changed)
    Q_PROPERTY(QVariantList availableServers READ availableServerList NOTIFY changed)
    Q_PROPERTY(bool hasCurrentServer READ hasCurrentServer NOTIFY changed)
    Q_PROPERTY(zorvan::AccessServerInfo currentServer READ currentServerValue NOTIFY changed)
    Q_PROPERTY(QString currentLocationTitle READ currentLocationTitle NOTIFY changed)
    Q_PROPERTY(QString currentLocationSubtitle READ currentLocationSubtitle NOTIFY changed)
    Q_PROPERTY(zorvan::ConnectionLogModel* logModel READ logModel CONSTANT)
    Q_PROPERTY(int logCount READ logCount NOTIFY changed)
public:
    // Gives the preferences store; may throw StorageError (initialize then fails and is retried later).
    using PreferencesProvider = std::function<PreferencesStore&()>;

    static constexpr int primaryPort = TunnelSupervisor::primaryPort;
    static constexpr int fallbackPort = TunnelSupervisor::fallbackPort;

    // `runtime` defaults to the desktop runtime, which cannot start a tunnel.
    ConnectionController(AccessApi& accessApi, SessionController& session, SplitTunnelController& splitTunnel,
                         PreferencesProvider preferences, std::unique_ptr<ConnectivityMonitor> connectivity,
                         std::unique_ptr<ZorvanVpnRuntime> runtime = nullptr,
                         std::chrono::milliseconds healthCheckInterval = std::chrono::seconds(12),
                         std::chrono::milliseconds networkReconnectDelay = std::chrono::milliseconds(400),
                         QObject* parent = nullptr);
    ~ConnectionController() override;

    // --- state ---
    ConnectionStatus status() const { return m_state.status; }
    QString statusLabel() const { return ConnectionTypes::statusLabel(m_state.status); }
    bool statusPositive() const { return ConnectionTypes::isStatusPositive(m_state.status); }
    bool isConnected() const { return m_state.status == ConnectionStatus::Connected; }
    ConnectionMode mode() const { return _access.mode(); }
    bool isManualMode() const { return _access.mode() == ConnectionMode::Manual; }
    const std::optional<AccessInfo>& access() const { return _access.access(); }
    bool hasAccess() const { return _access.access().has_value(); }
    AccessInfo accessValue() const { return _access.access().value_or(AccessInfo{}); }
    bool accessActive() const { return _access.access() && _access.access()->access; }
    const std::optional<QString>& selectedServerCode() const { return _access.selectedServerCode(); }
    bool hasSelectedServer() const { return _access.selectedServerCode().has_value(); }
    QString selectedServerCodeText() const { return _access.selectedServerCode().value_or(QString()); }
    const std::optional<QString>& errorMessage() const { return m_state.errorMessage; }
    bool hasErrorMessage() const { return m_state.errorMessage.has_value(); }
    QString errorMessageText() const { return m_state.errorMessage.value_or(QString()); }
    const QString& networkLabel() const { return m_networkLabel; }
    int connectionPort() const { return _tunnel.connectionPort(); }
    int healthFailures() const { return _tunnel.healthFailures(); }
    bool isLoadingAccess() const { return m_state.isLoadingAccess; }
    bool isInitialized() const { return m_isInitialized; }
    bool autoSwitchOnNetworkChange() const { return _access.autoSwitchOnNetworkChange(); }
    bool fallbackEnabled() const { return _access.fallbackEnabled(); }
    bool showDetailedLogs() const { return _access.showDetailedLogs(); }
    // A connect or disconnect pending, connecting or reconnecting, or an access load running.
    bool isBusy() const;

    // --- locations ---
    QList<AccessServerInfo> allServers() const { return _access.allServers(); }
    QList<AccessServerInfo> availableServers() const { return _access.availableServers(); }
    std::optional<AccessServerInfo> currentServer() const { return _access.currentServer(); }
    QVariantList allServerList() const;
    QVariantList availableServerList() const;
    bool hasCurrentServer() const { return currentServer().has_value(); }
    AccessServerInfo currentServerValue() const { return currentServer().value_or(AccessServerInfo{}); }
    QString currentLocationTitle() const { return _access.currentLocationTitle(); }
    QString currentLocationSubtitle() const { return _access.currentLocationSubtitle(); }
    // The display name when not blank, else the name when not blank, else the code in upper case.
    Q_INVOKABLE QString serverTitle(const zorvan::AccessServerInfo& server) const {
        return _serverTitle(server);
    }

    // --- log ---
    ConnectionLogModel* logModel() const { return m_log; }
    int logCount() const { return m_log->count(); }
    // A copy of the log, newest first.
    QList<ConnectionLogEntry> logs() const { return m_log->newestFirst(); }
    // The newest `count` entries as "[TAG] message" lines.
    Q_INVOKABLE QStringList recentLogLines(int count) const;
    Q_INVOKABLE void clearLogs();
    // One "[hh:mm:ss] [TAG] message" line per entry, newest first, joined with "\n".
    Q_INVOKABLE QString exportLogs() const { return m_log->exportText(); }

    // --- operations (every future may be ignored; the outcome shows in the state) ---
    Q_INVOKABLE QFuture<void> initialize() override;
    Q_INVOKABLE QFuture<void> loadAccess() override;
    Q_INVOKABLE QFuture<void> selectServer(const QString& code);
    Q_INVOKABLE QFuture<void> setManualMode();
    Q_INVOKABLE QFuture<void> setSmartMode();
    Q_INVOKABLE QFuture<void> setShowDetailedLogs(bool value);
    Q_INVOKABLE QFuture<void> setFallbackEnabled(bool value);
    Q_INVOKABLE QFuture<void> setAutoSwitchOnNetworkChange(bool value);
    void updateNetworkLabel(const QString& label);

    // Never fail; they complete when the attempt has ended.
    Q_INVOKABLE QFuture<void> connect() { return _tunnel.connect(); }
    Q_INVOKABLE QFuture<void> reconnect() { return _tunnel.reconnect(); }
    // Completes when the runtime is stopped and the status is set; never fails.
    Q_INVOKABLE QFuture<void> disconnect() { return _tunnel.disconnect(); }

    Q_INVOKABLE QFuture<void>
    registerHealthFailure(const QString& reason = QStringLiteral("timeout@step=3")) {
        return _tunnel.registerHealthFailure(reason);
    }
    Q_INVOKABLE void registerHealthSuccess() { _tunnel.registerHealthSuccess(); }

    // Makes a VPN device the one used here: disconnects, stores the choice, reloads the access.
    // Fails with StateError "Дождитесь завершения подключения" while busy.
    Q_INVOKABLE QFuture<void> useVpnDevice(qint64 deviceId);
    // After the device list changed: disconnects and reloads the access.
    Q_INVOKABLE QFuture<void> refreshVpnDevices();

    static QString _connectivityLabel(const QList<ConnectionKind>& kinds);
    static QString _serverTitle(const AccessServerInfo& server) {
        return ConnectionAccess::_serverTitle(server);
    }

signals:
    void changed();

private:
    // Tests and the log benchmark reach the internal steps through it.
    friend class ConnectionControllerProbe;

    // TunnelSupervisor::Host
    bool authenticated() const override;
    std::optional<qint64> clientId() const override { return m_session.clientId(); }
    void log(ConnectionLogLevel level, const QString& message) override;
    void notify() override { emit changed(); }

    QCoro::Task<> _initialize();
    void _handleSessionChanged();
    QCoro::Task<> _afterSessionChange(int generation);
    void _clearRuntimeState();
    QCoro::Task<> _loadAccess(int generation);

    QCoro::Task<> _selectServer(QString code);
    QCoro::Task<> _setManualMode();
    QCoro::Task<> _setSmartMode();
    QCoro::Task<> _setSwitch(ConnectionAccess::Switch which, bool value, QString lineWhenTrue,
                             QString lineWhenFalse);

    QCoro::Task<> _useVpnDevice(qint64 deviceId);
    QCoro::Task<> _refreshVpnDevices();

    void _logInfo(const QString& message);
    void _logWarning(const QString& message);
    void _logError(const QString& message);

    AccessApi& m_accessApi;
    SessionController& m_session;
    SplitTunnelController& m_splitTunnel; // held; this edition has no per-app routing
    PreferencesProvider m_preferencesProvider;
    std::unique_ptr<ConnectivityMonitor> _connectivity;
    QMetaObject::Connection _connectivitySubscription;
    bool m_isInitialized = false;
    std::optional<SharedCompletion> _pendingInitialize;
    std::optional<SharedCompletion> _pendingLoad;
    int _pendingLoadGeneration = -1;

    ConnectionState m_state;
    QString m_networkLabel;

    SessionController::Status _seenStatus;
    std::optional<qint64> _seenClientId;
    bool _seenLoggingOut = false;

    ConnectionLogModel* m_log;
    ConnectionAccess _access;
    TunnelSupervisor _tunnel;
};

} // namespace zorvan
