/*
 * Implements the controller that the pages bind to: it starts up once, follows the session, loads
 * the access, forwards location, mode and switch changes to ConnectionAccess, and keeps the
 * in-memory log. Each asynchronous step holds a QPointer to itself and, after every co_await,
 * returns quietly if the controller is gone. Steps that can outlive a session change compare the
 * generation they started with to m_state.generation before writing results. Every public change
 * waits for initialize() first, then lets ConnectionAccess change and write its state, and only
 * then logs and emits changed().
 */
#include "features/access/application/ConnectionController.h"

#include "core/api/AccessApi.h"
#include "core/api/ApiError.h"
#include "core/api/ErrorMessages.h"
#include "core/storage/PreferencesStore.h"
#include "features/split_tunnel/application/SplitTunnelController.h"

#include <QPointer>
#include <QVariant>

#include <algorithm>

namespace zorvan {

namespace {

// Thrown as a StateError when a device switch is requested without a client id or while isBusy()
// is true.
const QString kWaitForConnection = QStringLiteral("Дождитесь завершения подключения");
// Used when a disconnect left the status at Error without any error text.
const QString kCannotStopVpn = QStringLiteral("Не удалось остановить VPN");

} // namespace

// The _seen* fields start from the session's current values, so a first changed() signal that
// alters none of them does nothing. _tunnel is declared after m_state and _access, so the
// references it receives point to members that are already built.
ConnectionController::ConnectionController(AccessApi& accessApi, SessionController& session,
                                           SplitTunnelController& splitTunnel,
                                           PreferencesProvider preferences,
                                           std::unique_ptr<ConnectivityMonitor> connectivity,
                                           std::unique_ptr<ZorvanVpnRuntime> runtime,
                                           std::chrono::milliseconds healthCheckInterval,
                                           std::chrono::milliseconds networkReconnectDelay, QObject* parent)
    : QObject(parent), m_accessApi(accessApi), m_session(session), m_splitTunnel(splitTunnel),
      m_preferencesProvider(std::move(preferences)), _connectivity(std::move(connectivity)),
      m_networkLabel(ConnectionTypes::unknownNetworkLabel), _seenStatus(session.status()),
      _seenClientId(session.clientId()), _seenLoggingOut(session.isLoggingOut()),
      m_log(new ConnectionLogModel(this)), _tunnel(*this, m_state, _access, accessApi, std::move(runtime),
                                                   healthCheckInterval, networkReconnectDelay) {
    // Q_ASSERT only checks in debug builds; every later use dereferences _connectivity without a
    // check.
    Q_ASSERT(_connectivity);
    QObject::connect(&m_session, &SessionController::changed, this,
                     &ConnectionController::_handleSessionChanged);
}

ConnectionController::~ConnectionController() {
    // Disconnect first: the monitor, a member, dies before the QObject part that would end the link.
    QObject::disconnect(_connectivitySubscription);
}

// ---------------------------------------------------------------------------------------------
// Derived values

bool ConnectionController::authenticated() const {
    // A session that is still Authenticated but logging out, or that has no profile yet, counts as
    // signed out. Loads and device switches test this again after each await.
    return m_session.status() == SessionController::Status::Authenticated && !m_session.isLoggingOut() &&
           m_session.hasProfile();
}

bool ConnectionController::isBusy() const {
    // A running access load counts as busy too, so useVpnDevice refuses to start while the
    // locations are reloading.
    return _tunnel.hasPendingAttempt() || m_state.status == ConnectionStatus::Connecting ||
           m_state.status == ConnectionStatus::Reconnecting || m_state.isLoadingAccess;
}

QVariantList ConnectionController::allServerList() const {
    // Returns the access's full list as it is, while availableServerList goes through
    // ConnectionAccess's filtered list.
    return _access.access() ? _access.access()->serversList() : QVariantList();
}

QVariantList ConnectionController::availableServerList() const {
    QVariantList list;
    for (const AccessServerInfo& s : availableServers())
        list.append(QVariant::fromValue(s));
    return list;
}

// Checks run in a fixed order of precedence: None beats every other kind, then Wifi, Mobile,
// Ethernet. For example, {Mobile, Wifi} gives "wifi", {Ethernet, None} gives the no-network label,
// and a list holding only other kinds gives "другая сеть".
QString ConnectionController::_connectivityLabel(const QList<ConnectionKind>& kinds) {
    if (kinds.isEmpty())
        return ConnectionTypes::unknownNetworkLabel;
    if (kinds.contains(ConnectionKind::None))
        return ConnectionTypes::noNetworkLabel;
    if (kinds.contains(ConnectionKind::Wifi))
        return QStringLiteral("wifi");
    if (kinds.contains(ConnectionKind::Mobile))
        return QStringLiteral("мобильная");
    if (kinds.contains(ConnectionKind::Ethernet))
        return QStringLiteral("ethernet");
    return QStringLiteral("другая сеть");
}

// ---------------------------------------------------------------------------------------------
// Start-up

QFuture<void> ConnectionController::initialize() {
    // Once initialised, callers get an already completed future; while a run is in flight, they
    // share its future. Because _initialize resets _pendingInitialize on success and on failure, a
    // failed start-up runs again on the next call.
    if (m_isInitialized)
        return SharedCompletion::completed();
    if (_pendingInitialize)
        return _pendingInitialize->future();
    SharedCompletion completion = SharedCompletion::create();
    // The completion is stored before _initialize starts. If that coroutine finished without
    // suspending, its reset would otherwise run first and leave a stale pending completion behind.
    _pendingInitialize = completion;
    completeWith(completion, _initialize());
    return completion.future();
}

QCoro::Task<> ConnectionController::_initialize() {
    QPointer<ConnectionController> self(this);
    try {
        // The preferences are read first so the mode, chosen code and switches are known before
        // anything is shown as initialised. The provider may throw, which lands in the catch
        // below.
        co_await _access.readPreferences(m_preferencesProvider());
        if (!self)
            co_return;

        const QList<ConnectionKind> kinds = co_await _connectivity->checkConnectivity();
        if (!self)
            co_return;
        m_networkLabel = _connectivityLabel(kinds);

        // A run retried after a failure finds the connection already made and does not subscribe
        // twice. The destructor disconnects this handle.
        if (!_connectivitySubscription) {
            _connectivitySubscription =
                QObject::connect(_connectivity.get(), &ConnectivityMonitor::connectivityChanged, this,
                                 [this](const QList<ConnectionKind>& changed) {
                                     // Updates arrive through updateNetworkLabel, which ignores a
                                     // label equal to the current one.
                                     updateNetworkLabel(_connectivityLabel(changed));
                                 });
        }

        co_await _tunnel.initializeRuntime();
        if (!self)
            co_return;

        // m_isInitialized is set only after the preferences, the connectivity check and the
        // runtime initialisation have all succeeded.
        m_isInitialized = true;
        emit changed();
        _pendingInitialize.reset();
    } catch (...) {
        if (self) {
            const QString message = QStringLiteral("Не удалось инициализировать состояние подключения");
            m_state.errorMessage = message;
            _logError(message);
            emit changed();
            _pendingInitialize.reset();
        }
        throw;
    }
}

// ---------------------------------------------------------------------------------------------
// Network label

void ConnectionController::updateNetworkLabel(const QString& label) {
    // A repeated label, such as wifi followed by wifi, logs nothing and schedules no reconnect.
    // Only a real change is handed to the tunnel.
    if (label == m_networkLabel)
        return;
    m_networkLabel = label;
    _logInfo(QStringLiteral("Сеть: ") + label);
    emit changed();
    _tunnel.scheduleNetworkReconnect(m_networkLabel);
}

// ---------------------------------------------------------------------------------------------
// Session changes

void ConnectionController::_handleSessionChanged() {
    const SessionController::Status status = m_session.status();
    const std::optional<qint64> clientId = m_session.clientId();
    const bool loggingOut = m_session.isLoggingOut();
    // SessionController::changed also fires for other session fields. Only a change in status,
    // client id or the logging-out flag resets the connection state.
    if (status == _seenStatus && clientId == _seenClientId && loggingOut == _seenLoggingOut)
        return;
    _seenStatus = status;
    _seenClientId = clientId;
    _seenLoggingOut = loggingOut;
    // Raising the generation makes any load or step already in flight drop its result.
    const int generation = ++m_state.generation;

    // The state is cleared synchronously, so the pages see Idle at once; stopping the runtime and
    // reloading the access follow asynchronously.
    _clearRuntimeState();
    _afterSessionChange(generation);
}

void ConnectionController::_clearRuntimeState() {
    // The access and the log of the previous account are dropped. The mode, the chosen code and
    // the switches stay as they are.
    _tunnel.reset();
    _access.setAccess(std::nullopt);
    m_state.status = ConnectionStatus::Idle;
    m_state.errorMessage.reset();
    m_state.isLoadingAccess = false;
    m_log->clear();
    emit changed();
}

QCoro::Task<> ConnectionController::_afterSessionChange(int generation) {
    QPointer<ConnectionController> self(this);
    bool failed = false;
    try {
        co_await _tunnel.stopRuntime();
        if (!self)
            co_return;
        // The access is loaded only if no newer session change has happened while the runtime was
        // stopping.
        if (m_state.generation == generation && authenticated()) {
            co_await loadAccess();
            if (!self)
                co_return;
        }
    } catch (...) {
        failed = true;
    }
    // An error is shown only for the current generation; a failure belonging to an older session
    // change is dropped.
    if (failed && self && m_state.generation == generation) {
        m_state.errorMessage =
            QStringLiteral("Не удалось остановить VPN после смены аккаунта. Повторите отключение.");
        m_state.status = ConnectionStatus::Error;
        emit changed();
    }
}

// ---------------------------------------------------------------------------------------------
// Access

QFuture<void> ConnectionController::loadAccess() {
    // An in-flight load is reused only within the same generation. For example, if a load started
    // in generation 3 and a session change raises the generation to 4, the next call starts a new
    // load, and the old one discards its result.
    if (_pendingLoad && _pendingLoadGeneration == m_state.generation)
        return _pendingLoad->future();
    SharedCompletion completion = SharedCompletion::create();
    _pendingLoad = completion;
    _pendingLoadGeneration = m_state.generation;
    settlePending(completion, _loadAccess(m_state.generation), this, _pendingLoad);
    return completion.future();
}

QCoro::Task<> ConnectionController::_loadAccess(int generation) {
    QPointer<ConnectionController> self(this);
    co_await initialize();
    // The load waits for initialize() first. It ends quietly if the session moved on or signed out
    // in the meantime.
    if (!self || m_state.generation != generation || !authenticated())
        co_return;

    m_state.isLoadingAccess = true;
    m_state.errorMessage.reset();
    emit changed();
    // The client id is captured before the request, so a result fetched for a client that was
    // replaced meanwhile is not accepted.
    const std::optional<qint64> clientId = this->clientId();

    std::exception_ptr failure;
    try {
        AccessInfo result = co_await m_accessApi.getAccess(clientId);
        if (!self)
            co_return;
        if (m_state.generation == generation && authenticated() && this->clientId() == clientId) {
            _access.acceptLoadedAccess(std::move(result));
            _logInfo(QStringLiteral("Конфигурация доступа обновлена"));
        }
    } catch (...) {
        // The exception is kept so that userApiError can build the user-facing text after the
        // handler. The task itself does not rethrow.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure && m_state.generation == generation && authenticated()) {
        _access.setAccess(std::nullopt);
        const QString message =
            userApiError(failure, QStringLiteral("Не удалось загрузить данные подключения"));
        m_state.errorMessage = message;
        _logError(message);
    }
    // If the generation moved on, _clearRuntimeState has already cleared the loading flag for the
    // newer state.
    if (m_state.generation == generation) {
        m_state.isLoadingAccess = false;
        emit changed();
    }
}

// ---------------------------------------------------------------------------------------------
// Selection, mode and the switches

QFuture<void> ConnectionController::selectServer(const QString& code) {
    return toFuture(_selectServer(code));
}

QCoro::Task<> ConnectionController::_selectServer(QString code) {
    QPointer<ConnectionController> self(this);
    co_await initialize();
    if (!self)
        co_return;
    co_await _access.selectServer(code);
    if (!self)
        co_return;
    // titleOfCode falls back to the raw code when no available location has it.
    _logInfo(QStringLiteral("Выбрана локация: ") + _access.titleOfCode(code));
    emit changed();

    // A new location only takes effect through a reconnect. The reconnect's future is not awaited
    // here.
    if (m_state.status == ConnectionStatus::Connected) {
        _logInfo(QStringLiteral("Локация изменена → применяем через переподключение"));
        _tunnel.reconnect();
    }
}

QFuture<void> ConnectionController::setManualMode() {
    return toFuture(_setManualMode());
}

QCoro::Task<> ConnectionController::_setManualMode() {
    QPointer<ConnectionController> self(this);
    co_await initialize();
    if (!self)
        co_return;
    co_await _access.setManualMode();
    if (!self)
        co_return;
    _logInfo(QStringLiteral("Включён ручной режим"));
    emit changed();
}

QFuture<void> ConnectionController::setSmartMode() {
    return toFuture(_setSmartMode());
}

QCoro::Task<> ConnectionController::_setSmartMode() {
    QPointer<ConnectionController> self(this);
    co_await initialize();
    if (!self)
        co_return;
    co_await _access.setSmartMode();
    if (!self)
        co_return;
    _logInfo(QStringLiteral("Включён умный режим"));
    emit changed();
}

// This helper is shared by the three switch setters, and the value picks which log line is
// written. Turning detailed logs off still logs its own line, because _logInfo filters only the
// "connect:" and "Health monitor:" prefixes.
QCoro::Task<> ConnectionController::_setSwitch(ConnectionAccess::Switch which, bool value,
                                               QString lineWhenTrue, QString lineWhenFalse) {
    QPointer<ConnectionController> self(this);
    co_await initialize();
    if (!self)
        co_return;
    co_await _access.setSwitch(which, value);
    if (!self)
        co_return;
    _logInfo(value ? lineWhenTrue : lineWhenFalse);
    emit changed();
}

QFuture<void> ConnectionController::setShowDetailedLogs(bool value) {
    return toFuture(_setSwitch(ConnectionAccess::Switch::DetailedLogs, value,
                               QStringLiteral("Подробный журнал включён"),
                               QStringLiteral("Подробный журнал отключён")));
}

QFuture<void> ConnectionController::setFallbackEnabled(bool value) {
    return toFuture(_setSwitch(ConnectionAccess::Switch::Fallback, value,
                               QStringLiteral("Резервный маршрут включён"),
                               QStringLiteral("Резервный маршрут отключён")));
}

QFuture<void> ConnectionController::setAutoSwitchOnNetworkChange(bool value) {
    return toFuture(_setSwitch(ConnectionAccess::Switch::AutoSwitchOnNetworkChange, value,
                               QStringLiteral("Автопереключение при смене сети включено"),
                               QStringLiteral("Автопереключение при смене сети отключено")));
}

// ---------------------------------------------------------------------------------------------
// VPN device switch

QFuture<void> ConnectionController::useVpnDevice(qint64 deviceId) {
    return toFuture(_useVpnDevice(deviceId));
}

QCoro::Task<> ConnectionController::_useVpnDevice(qint64 deviceId) {
    QPointer<ConnectionController> self(this);
    const std::optional<qint64> clientId = this->clientId();
    // The check runs before any await, so a switch requested during a connect fails immediately
    // with kWaitForConnection.
    if (!clientId || isBusy())
        throw StateError(kWaitForConnection);

    co_await disconnect();
    if (!self)
        co_return;
    if (!authenticated() || this->clientId() != clientId)
        co_return;
    // disconnect() never fails, so an Error status afterwards is the only sign that the runtime
    // did not stop.
    if (m_state.status == ConnectionStatus::Error)
        throw StateError(m_state.errorMessage.value_or(kCannotStopVpn));
    // The old device's locations are dropped before the server call, so they are not shown while
    // it runs.
    _access.setAccess(std::nullopt);
    co_await m_accessApi.selectDevice(*clientId, deviceId);
    if (!self)
        co_return;
    if (authenticated() && this->clientId() == clientId) {
        // Raising the generation makes loadAccess start a fresh load instead of returning one
        // still running for the previous device, whose result is then discarded.
        ++m_state.generation;
        co_await loadAccess();
    }
}

QFuture<void> ConnectionController::refreshVpnDevices() {
    return toFuture(_refreshVpnDevices());
}

QCoro::Task<> ConnectionController::_refreshVpnDevices() {
    QPointer<ConnectionController> self(this);
    // There is no busy check and no generation bump here, so a load already running in this
    // generation is reused.
    co_await disconnect();
    if (!self)
        co_return;
    if (m_state.status == ConnectionStatus::Error)
        throw StateError(m_state.errorMessage.value_or(kCannotStopVpn));
    _access.setAccess(std::nullopt);
    co_await loadAccess();
}

// ---------------------------------------------------------------------------------------------
// Log

void ConnectionController::log(ConnectionLogLevel level, const QString& message) {
    // TunnelSupervisor writes to the log through this entry, and its lines get the same filtering
    // as the controller's own.
    switch (level) {
    case ConnectionLogLevel::Info:
        _logInfo(message);
        break;
    case ConnectionLogLevel::Warning:
        _logWarning(message);
        break;
    case ConnectionLogLevel::Error:
        _logError(message);
        break;
    }
}

void ConnectionController::_logInfo(const QString& message) {
    // When detailed logs are off, only Info lines with these two prefixes are dropped; "connect:
    // start" disappears, while warnings and errors are always written.
    if (!_access.showDetailedLogs() && (message.startsWith(QLatin1String("connect:")) ||
                                        message.startsWith(QLatin1String("Health monitor:"))))
        return;
    m_log->write(ConnectionLogLevel::Info, message);
}

void ConnectionController::_logWarning(const QString& message) {
    m_log->write(ConnectionLogLevel::Warning, message);
}

void ConnectionController::_logError(const QString& message) {
    m_log->write(ConnectionLogLevel::Error, message);
}

void ConnectionController::clearLogs() {
    // changed() is emitted because logCount is a property bound to it.
    m_log->clear();
    emit changed();
}

QStringList ConnectionController::recentLogLines(int count) const {
    QStringList lines;
    // The result takes the first n rows of the model. A count of zero or less gives n ≤ 0, so the
    // reserve is clamped to 0 and the list comes back empty.
    const int n = std::min(count, m_log->count());
    lines.reserve(std::max(n, 0));
    for (int row = 0; row < n; ++row)
        lines.append(m_log->at(row).line());
    return lines;
}

} // namespace zorvan
