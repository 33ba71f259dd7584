#include "features/access/application/ConnectionController.h"

#include "core/api/AccessApi.h"
#include "core/api/ApiError.h"
#include "core/api/ErrorMessages.h"
#include "core/storage/PreferencesStore.h"
#include "features/split_tunnel/application/SplitTunnelController.h"

#include <QPointer>
#include <QTimer>
#include <QVariant>

#include <algorithm>

namespace zorvan {

namespace {

const char* const kModeKey = "zorvan.connection.mode";
const char* const kServerKey = "zorvan.connection.server";
const char* const kAutoSwitchKey = "zorvan.connection.auto_switch";
const char* const kFallbackKey = "zorvan.connection.fallback";
const char* const kDetailedLogsKey = "zorvan.connection.detailed_logs";

const QString kNoNetwork = QStringLiteral("без сети");
const QString kUnknownNetwork = QStringLiteral("не определена");
const QString kAndroidOnly =
    QStringLiteral("Встроенный VPN доступен на Android. Используйте Happ или Hiddify на этой системе.");
const QString kWaitForConnection = QStringLiteral("Дождитесь завершения подключения");
const QString kCannotStopVpn = QStringLiteral("Не удалось остановить VPN");

bool isBlank(const std::optional<QString>& text) {
    return !text || text->trimmed().isEmpty();
}

// The text of a failure for the messages that quote it.
QString failureText(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const ApiError& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("неизвестная ошибка");
}

bool isStateFailure(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const StateError&) {
        return true;
    } catch (...) {
    }
    return false;
}

} // namespace

ConnectionController::ConnectionController(AccessApi& accessApi, SessionController& session,
                                           SplitTunnelController& splitTunnel,
                                           PreferencesProvider preferences,
                                           std::unique_ptr<ConnectivityMonitor> connectivity,
                                           std::unique_ptr<ZorvanVpnRuntime> runtime,
                                           std::chrono::milliseconds healthCheckInterval,
                                           std::chrono::milliseconds networkReconnectDelay, QObject* parent)
    : QObject(parent), m_accessApi(accessApi), m_session(session), m_splitTunnel(splitTunnel),
      m_preferencesProvider(std::move(preferences)), _connectivity(std::move(connectivity)),
      _runtime(runtime ? std::move(runtime) : std::make_unique<ZorvanVpnRuntime>()),
      m_healthCheckInterval(healthCheckInterval), m_networkReconnectDelay(networkReconnectDelay),
      _runtimeQueue(SharedCompletion::completed()), m_networkLabel(kUnknownNetwork),
      _seenStatus(session.status()), _seenClientId(session.clientId()),
      _seenLoggingOut(session.isLoggingOut()), m_log(new ConnectionLogModel(this)) {
    Q_ASSERT(_connectivity);
    QObject::connect(&m_session, &SessionController::changed, this,
                     &ConnectionController::_handleSessionChanged);
}

ConnectionController::~ConnectionController() {
    // Disconnect first: the runtime and the monitor die after this object's own members.
    QObject::disconnect(_connectivitySubscription);
    QObject::disconnect(_runtimeSubscription);
}

// ---------------------------------------------------------------------------------------------
// Derived values

bool ConnectionController::_authenticated() const {
    return m_session.status() == SessionController::Status::Authenticated && !m_session.isLoggingOut() &&
           m_session.hasProfile();
}

std::optional<qint64> ConnectionController::_clientId() const {
    return m_session.clientId();
}

bool ConnectionController::isBusy() const {
    return _pendingConnect || _pendingDisconnect || m_status == ConnectionStatus::Connecting ||
           m_status == ConnectionStatus::Reconnecting || m_isLoadingAccess;
}

QList<AccessServerInfo> ConnectionController::allServers() const {
    return m_access ? m_access->servers : QList<AccessServerInfo>();
}

QList<AccessServerInfo> ConnectionController::availableServers() const {
    QList<AccessServerInfo> available;
    if (!m_access)
        return available;
    for (const AccessServerInfo& s : m_access->servers) {
        if (s.enabled)
            available.append(s);
    }
    return available;
}

std::optional<AccessServerInfo> ConnectionController::currentServer() const {
    const QList<AccessServerInfo> available = availableServers();
    if (available.isEmpty())
        return std::nullopt;
    if (m_mode == ConnectionMode::Manual && m_selectedServerCode) {
        for (const AccessServerInfo& s : available) {
            if (s.code == *m_selectedServerCode)
                return s;
        }
    }
    return available.first();
}

QVariantList ConnectionController::allServerList() const {
    return m_access ? m_access->serversList() : QVariantList();
}

QVariantList ConnectionController::availableServerList() const {
    QVariantList list;
    for (const AccessServerInfo& s : availableServers())
        list.append(QVariant::fromValue(s));
    return list;
}

QString ConnectionController::_serverTitle(const AccessServerInfo& server) {
    if (!isBlank(server.displayName))
        return *server.displayName;
    if (!isBlank(server.name))
        return *server.name;
    return server.code.toUpper();
}

QString ConnectionController::currentLocationTitle() const {
    const auto server = currentServer();
    return server ? _serverTitle(*server) : QStringLiteral("Локация не выбрана");
}

QString ConnectionController::currentLocationSubtitle() const {
    const auto server = currentServer();
    if (!server)
        return QStringLiteral("Откройте список локаций и выберите подходящий маршрут.");
    QString subtitle = isBlank(server->countryCode) ? QStringLiteral("Локация") : *server->countryCode;
    if (!isBlank(server->domain))
        subtitle += QStringLiteral(" • ") + *server->domain;
    return subtitle;
}

QString ConnectionController::_connectivityLabel(const QList<ConnectionKind>& kinds) {
    if (kinds.isEmpty())
        return kUnknownNetwork;
    if (kinds.contains(ConnectionKind::None))
        return kNoNetwork;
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
    if (m_isInitialized)
        return SharedCompletion::completed();
    if (_pendingInitialize)
        return _pendingInitialize->future();
    SharedCompletion completion = SharedCompletion::create();
    _pendingInitialize = completion;
    completeWith(completion, _initialize());
    return completion.future();
}

QCoro::Task<> ConnectionController::_initialize() {
    QPointer<ConnectionController> self(this);
    try {
        PreferencesStore& preferences = m_preferencesProvider();
        _preferences = &preferences;

        const std::optional<QString> modeText = co_await preferences.getString(QString::fromLatin1(kModeKey));
        if (!self)
            co_return;
        m_mode = modeText == QLatin1String("manual") ? ConnectionMode::Manual : ConnectionMode::Smart;

        const std::optional<QString> server = co_await preferences.getString(QString::fromLatin1(kServerKey));
        if (!self)
            co_return;
        if (!isBlank(server))
            m_selectedServerCode = server;

        const std::optional<bool> autoSwitch =
            co_await preferences.getBool(QString::fromLatin1(kAutoSwitchKey));
        if (!self)
            co_return;
        m_autoSwitchOnNetworkChange = autoSwitch.value_or(true);

        const std::optional<bool> fallback = co_await preferences.getBool(QString::fromLatin1(kFallbackKey));
        if (!self)
            co_return;
        m_fallbackEnabled = fallback.value_or(true);

        const std::optional<bool> detailed =
            co_await preferences.getBool(QString::fromLatin1(kDetailedLogsKey));
        if (!self)
            co_return;
        m_showDetailedLogs = detailed.value_or(true);

        const QList<ConnectionKind> kinds = co_await _connectivity->checkConnectivity();
        if (!self)
            co_return;
        m_networkLabel = _connectivityLabel(kinds);

        if (!_connectivitySubscription) {
            _connectivitySubscription =
                QObject::connect(_connectivity.get(), &ConnectivityMonitor::connectivityChanged, this,
                                 [this](const QList<ConnectionKind>& changed) {
                                     updateNetworkLabel(_connectivityLabel(changed));
                                 });
        }

        co_await _runtime->initialize();
        if (!self)
            co_return;

        if (!_runtimeSubscription) {
            _runtimeSubscription = QObject::connect(_runtime.get(), &ZorvanVpnRuntime::snapshotReported, this,
                                                    &ConnectionController::_handleVpnRuntimeSnapshot);
        }

        m_isInitialized = true;
        emit changed();
        _pendingInitialize.reset();
    } catch (...) {
        if (self) {
            const QString message = QStringLiteral("Не удалось инициализировать состояние подключения");
            m_errorMessage = message;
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
    if (label == m_networkLabel)
        return;
    m_networkLabel = label;
    _logInfo(QStringLiteral("Сеть: ") + label);
    emit changed();
    _scheduleNetworkReconnect();
}

// ---------------------------------------------------------------------------------------------
// Session changes

void ConnectionController::_handleSessionChanged() {
    const SessionController::Status status = m_session.status();
    const std::optional<qint64> clientId = m_session.clientId();
    const bool loggingOut = m_session.isLoggingOut();
    if (status == _seenStatus && clientId == _seenClientId && loggingOut == _seenLoggingOut)
        return;
    _seenStatus = status;
    _seenClientId = clientId;
    _seenLoggingOut = loggingOut;
    const int generation = ++_generation;

    _pendingConnect.reset();
    _connectionRequested = false;
    _runtimeActive = false;
    _cancelNetworkReconnect();

    _clearRuntimeState();
    _afterSessionChange(generation);
}

void ConnectionController::_clearRuntimeState() {
    _stopHealthMonitor();
    _lastRuntimeState.reset();
    m_access.reset();
    m_status = ConnectionStatus::Idle;
    m_errorMessage.reset();
    m_healthFailures = 0;
    m_isLoadingAccess = false;
    m_connectionPort = primaryPort;
    m_log->clear();
    emit changed();
}

QCoro::Task<> ConnectionController::_afterSessionChange(int generation) {
    QPointer<ConnectionController> self(this);
    bool failed = false;
    try {
        co_await _stopRuntime();
        if (!self)
            co_return;
        if (_generation == generation && _authenticated()) {
            co_await loadAccess();
            if (!self)
                co_return;
        }
    } catch (...) {
        failed = true;
    }
    if (failed && self && _generation == generation) {
        m_errorMessage =
            QStringLiteral("Не удалось остановить VPN после смены аккаунта. Повторите отключение.");
        m_status = ConnectionStatus::Error;
        emit changed();
    }
}

// ---------------------------------------------------------------------------------------------
// Access

QCoro::Task<> ConnectionController::_settle(SharedCompletion completion, QCoro::Task<> work,
                                            std::optional<SharedCompletion> ConnectionController::*pending) {
    QPointer<ConnectionController> self(this);
    std::exception_ptr failure;
    try {
        co_await std::move(work);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self && this->*pending == completion)
        (this->*pending).reset();
    if (failure)
        completion.fail(failure);
    else
        completion.complete();
}

QFuture<void> ConnectionController::loadAccess() {
    if (_pendingLoad && _pendingLoadGeneration == _generation)
        return _pendingLoad->future();
    SharedCompletion completion = SharedCompletion::create();
    _pendingLoad = completion;
    _pendingLoadGeneration = _generation;
    _settle(completion, _loadAccess(_generation), &ConnectionController::_pendingLoad);
    return completion.future();
}

QCoro::Task<> ConnectionController::_loadAccess(int generation) {
    QPointer<ConnectionController> self(this);
    co_await initialize();
    if (!self || _generation != generation || !_authenticated())
        co_return;

    m_isLoadingAccess = true;
    m_errorMessage.reset();
    emit changed();
    const std::optional<qint64> clientId = _clientId();

    std::exception_ptr failure;
    try {
        AccessInfo result = co_await m_accessApi.getAccess(clientId);
        if (!self)
            co_return;
        if (_generation == generation && _authenticated() && _clientId() == clientId) {
            m_access = std::move(result);
            _normalizeSelectedServerAfterAccessLoad();
            _logInfo(QStringLiteral("Конфигурация доступа обновлена"));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure && _generation == generation && _authenticated()) {
        m_access.reset();
        const QString message =
            userApiError(failure, QStringLiteral("Не удалось загрузить данные подключения"));
        m_errorMessage = message;
        _logError(message);
    }
    if (_generation == generation) {
        m_isLoadingAccess = false;
        emit changed();
    }
}

bool ConnectionController::_hasServerCode(const QString& code) const {
    const QList<AccessServerInfo> available = availableServers();
    return std::any_of(available.cbegin(), available.cend(),
                       [&](const AccessServerInfo& s) { return s.code == code; });
}

void ConnectionController::_normalizeSelectedServerAfterAccessLoad() {
    const QList<AccessServerInfo> available = availableServers();
    if (available.isEmpty())
        return;
    if (m_selectedServerCode && _hasServerCode(*m_selectedServerCode))
        return;
    m_selectedServerCode = available.first().code;
    _saveSelectedServerInBackground(*m_selectedServerCode);
}

QCoro::Task<> ConnectionController::_saveSelectedServer(QString code) {
    if (_preferences)
        co_await _preferences->setString(QString::fromLatin1(kServerKey), code);
}

void ConnectionController::_saveSelectedServerInBackground(QString code) {
    // Not waited for; a failed write leaves the choice in memory for this run.
    [](QCoro::Task<> save) -> QCoro::Task<> {
        try {
            co_await std::move(save);
        } catch (...) {
        }
    }(_saveSelectedServer(std::move(code)));
}

// ---------------------------------------------------------------------------------------------
// Selection, mode and the flags

QFuture<void> ConnectionController::selectServer(const QString& code) {
    return toFuture(_selectServer(code));
}

QCoro::Task<> ConnectionController::_selectServer(QString code) {
    QPointer<ConnectionController> self(this);
    co_await initialize();
    if (!self)
        co_return;
    m_selectedServerCode = code;
    m_mode = ConnectionMode::Manual;
    co_await _preferences->setString(QString::fromLatin1(kModeKey), QStringLiteral("manual"));
    if (!self)
        co_return;
    co_await _saveSelectedServer(code);
    if (!self)
        co_return;

    QString title = code;
    for (const AccessServerInfo& s : availableServers()) {
        if (s.code == code) {
            title = _serverTitle(s);
            break;
        }
    }
    _logInfo(QStringLiteral("Выбрана локация: ") + title);
    emit changed();

    if (m_status == ConnectionStatus::Connected) {
        _logInfo(QStringLiteral("Локация изменена → применяем через переподключение"));
        reconnect();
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
    m_mode = ConnectionMode::Manual;
    const QList<AccessServerInfo> available = availableServers();
    if (!m_selectedServerCode && !available.isEmpty()) {
        m_selectedServerCode = available.first().code;
        co_await _saveSelectedServer(*m_selectedServerCode);
        if (!self)
            co_return;
    }
    co_await _preferences->setString(QString::fromLatin1(kModeKey), QStringLiteral("manual"));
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
    m_mode = ConnectionMode::Smart;
    co_await _preferences->setString(QString::fromLatin1(kModeKey), QStringLiteral("smart"));
    if (!self)
        co_return;
    _logInfo(QStringLiteral("Включён умный режим"));
    emit changed();
}

QCoro::Task<> ConnectionController::_setFlag(bool ConnectionController::*field, const char* key, bool value,
                                             QString lineWhenTrue, QString lineWhenFalse) {
    QPointer<ConnectionController> self(this);
    co_await initialize();
    if (!self)
        co_return;
    this->*field = value;
    co_await _preferences->setBool(QString::fromLatin1(key), value);
    if (!self)
        co_return;
    _logInfo(value ? lineWhenTrue : lineWhenFalse);
    emit changed();
}

QFuture<void> ConnectionController::setShowDetailedLogs(bool value) {
    return toFuture(_setFlag(&ConnectionController::m_showDetailedLogs, kDetailedLogsKey, value,
                             QStringLiteral("Подробный журнал включён"),
                             QStringLiteral("Подробный журнал отключён")));
}

QFuture<void> ConnectionController::setFallbackEnabled(bool value) {
    return toFuture(_setFlag(&ConnectionController::m_fallbackEnabled, kFallbackKey, value,
                             QStringLiteral("Резервный маршрут включён"),
                             QStringLiteral("Резервный маршрут отключён")));
}

QFuture<void> ConnectionController::setAutoSwitchOnNetworkChange(bool value) {
    return toFuture(_setFlag(&ConnectionController::m_autoSwitchOnNetworkChange, kAutoSwitchKey, value,
                             QStringLiteral("Автопереключение при смене сети включено"),
                             QStringLiteral("Автопереключение при смене сети отключено")));
}

// ---------------------------------------------------------------------------------------------
// The VPN runtime's command queue

QFuture<void> ConnectionController::_stopRuntime() {
    if (_pendingStop)
        return _pendingStop->future();
    SharedCompletion completion = SharedCompletion::create();
    _pendingStop = completion;
    ZorvanVpnRuntime* runtime = _runtime.get();
    QFuture<void> command = _runtimeCommand([runtime] { return runtime->stop(); });
    _settle(
        completion, [](QFuture<void> command) -> QCoro::Task<> { co_await command; }(command),
        &ConnectionController::_pendingStop);
    return completion.future();
}

QFuture<void> ConnectionController::_runtimeCommand(std::function<QCoro::Task<>()> command) {
    const QFuture<void> previous = _runtimeQueue;
    SharedCompletion outcome = SharedCompletion::create();
    SharedCompletion queue = SharedCompletion::create();
    // The queue's next link never fails, so one failed command does not block those after it.
    _runtimeQueue = queue.future();
    _runQueued(previous, std::move(command), outcome, queue);
    return outcome.future();
}

QCoro::Task<> ConnectionController::_runQueued(QFuture<void> previous, std::function<QCoro::Task<>()> command,
                                               SharedCompletion outcome, SharedCompletion queue) {
    QPointer<ConnectionController> self(this);
    try {
        co_await previous;
    } catch (...) {
    }
    std::exception_ptr failure;
    if (self) {
        try {
            co_await command();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure)
        outcome.fail(failure);
    else
        outcome.complete();
    queue.complete();
}

// ---------------------------------------------------------------------------------------------
// Connect, reconnect, disconnect

QFuture<void> ConnectionController::connect() {
    if (_pendingConnect)
        return _pendingConnect->future();
    if (_authenticated() && !_pendingDisconnect && m_status != ConnectionStatus::Connected &&
        m_status != ConnectionStatus::Connecting && m_status != ConnectionStatus::Reconnecting) {
        _connectionRequested = true;
        return _beginConnection(false);
    }
    return SharedCompletion::completed();
}

QFuture<void> ConnectionController::reconnect() {
    if (_pendingConnect)
        return _pendingConnect->future();
    if (_authenticated() && !_pendingDisconnect) {
        _connectionRequested = true;
        return _beginConnection(true);
    }
    return SharedCompletion::completed();
}

QFuture<void> ConnectionController::_beginConnection(bool reconnect) {
    SharedCompletion completion = SharedCompletion::create();
    _pendingConnect = completion;
    const int generation = ++_generation;
    _runtimeActive = false;
    m_isLoadingAccess = false;
    _stopHealthMonitor();
    m_errorMessage.reset();
    m_status = reconnect ? ConnectionStatus::Reconnecting : ConnectionStatus::Connecting;
    emit changed();
    _runConnection(completion, generation);
    return completion.future();
}

QCoro::Task<> ConnectionController::_runConnection(SharedCompletion completion, int generation) {
    QPointer<ConnectionController> self(this);
    co_await _performConnection(generation);
    if (self) {
        if (_pendingConnect == completion)
            _pendingConnect.reset();
        emit changed();
    }
    completion.complete();
}

QCoro::Task<> ConnectionController::_performConnection(int generation) {
    QPointer<ConnectionController> self(this);
    const auto goesOn = [&] {
        return self && _generation == generation && _authenticated() && _connectionRequested;
    };

    std::exception_ptr failure;
    try {
        co_await initialize();
        if (!goesOn())
            co_return;
        co_await _stopRuntime();
        if (!goesOn())
            co_return;
        co_await loadAccess();
        if (!goesOn())
            co_return;
        if (!m_access || !m_access->access)
            throw StateError(m_errorMessage.value_or(QStringLiteral("Активный VPN-доступ не найден")));
        const std::optional<QString> link = _selectedVlessUrl();
        if (!link)
            throw StateError(QStringLiteral("Не найдена ссылка для подключения"));
        if (!_runtime->canStartTunnel())
            throw StateError(kAndroidOnly);
        ZorvanVpnRuntime* runtime = _runtime.get();
        const int port = m_connectionPort;
        // Named, not a temporary inside co_await: GCC 12 may destroy such temporaries twice.
        std::function<QCoro::Task<>()> start = [runtime, url = *link, port] {
            return runtime->start(url, port);
        };
        const QFuture<void> started = _runtimeCommand(std::move(start));
        co_await started;
        if (!goesOn())
            co_return;
        _runtimeActive = true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure || !self || _generation != generation || !_authenticated())
        co_return;

    _runtimeActive = false;
    _connectionRequested = false;
    try {
        co_await _stopRuntime();
    } catch (...) {
    }
    if (!self || _generation != generation)
        co_return;
    const QString message =
        isStateFailure(failure) ? failureText(failure) : QStringLiteral("Не удалось запустить подключение");
    m_errorMessage = message;
    m_status = ConnectionStatus::Error;
    _logError(message);
    emit changed();
}

std::optional<QString> ConnectionController::_selectedVlessUrl() const {
    const auto candidate = [](const std::optional<QString>& text) -> std::optional<QString> {
        if (!text)
            return std::nullopt;
        const QString trimmed = text->trimmed();
        if (trimmed.startsWith(QLatin1String("vless://"), Qt::CaseSensitive))
            return trimmed;
        return std::nullopt;
    };
    if (const auto server = currentServer()) {
        if (auto link = candidate(server->manualUrl))
            return link;
    }
    if (!m_access)
        return std::nullopt;
    if (auto link = candidate(m_access->manualUrl))
        return link;
    for (const QString& url : m_access->manualUrls) {
        if (auto link = candidate(url))
            return link;
    }
    return std::nullopt;
}

QFuture<void> ConnectionController::disconnect() {
    _connectionRequested = false;
    _runtimeActive = false;
    _cancelNetworkReconnect();
    _stopHealthMonitor();
    if (_pendingDisconnect)
        return _pendingDisconnect->future();

    const int generation = ++_generation;
    _pendingConnect.reset();
    m_isLoadingAccess = false;
    SharedCompletion completion = SharedCompletion::create();
    _pendingDisconnect = completion;
    emit changed();
    _runDisconnect(completion, generation);
    return completion.future();
}

QCoro::Task<> ConnectionController::_runDisconnect(SharedCompletion completion, int generation) {
    QPointer<ConnectionController> self(this);
    bool failed = false;
    try {
        co_await _stopRuntime();
    } catch (...) {
        failed = true;
    }
    if (self) {
        if (_generation == generation) {
            m_status = _authenticated() ? ConnectionStatus::Disconnected : ConnectionStatus::Idle;
            m_healthFailures = 0;
        }
        if (failed && _generation == generation) {
            const QString message = QStringLiteral("Не удалось остановить VPN. Повторите отключение.");
            m_status = ConnectionStatus::Error;
            m_errorMessage = message;
            _logError(message);
        }
        if (_pendingDisconnect == completion)
            _pendingDisconnect.reset();
        emit changed();
    }
    completion.complete();
}

// ---------------------------------------------------------------------------------------------
// VPN device switch

QFuture<void> ConnectionController::useVpnDevice(qint64 deviceId) {
    return toFuture(_useVpnDevice(deviceId));
}

QCoro::Task<> ConnectionController::_useVpnDevice(qint64 deviceId) {
    QPointer<ConnectionController> self(this);
    const std::optional<qint64> clientId = _clientId();
    if (!clientId || _pendingConnect || _pendingDisconnect || m_status == ConnectionStatus::Connecting ||
        m_status == ConnectionStatus::Reconnecting || m_isLoadingAccess)
        throw StateError(kWaitForConnection);

    co_await disconnect();
    if (!self)
        co_return;
    if (!_authenticated() || _clientId() != clientId)
        co_return;
    if (m_status == ConnectionStatus::Error)
        throw StateError(m_errorMessage.value_or(kCannotStopVpn));
    m_access.reset();
    co_await m_accessApi.selectDevice(*clientId, deviceId);
    if (!self)
        co_return;
    if (_authenticated() && _clientId() == clientId) {
        ++_generation;
        co_await loadAccess();
    }
}

QFuture<void> ConnectionController::refreshVpnDevices() {
    return toFuture(_refreshVpnDevices());
}

QCoro::Task<> ConnectionController::_refreshVpnDevices() {
    QPointer<ConnectionController> self(this);
    co_await disconnect();
    if (!self)
        co_return;
    if (m_status == ConnectionStatus::Error)
        throw StateError(m_errorMessage.value_or(kCannotStopVpn));
    m_access.reset();
    co_await loadAccess();
}

// ---------------------------------------------------------------------------------------------
// Runtime snapshots and the health monitor

void ConnectionController::_handleVpnRuntimeSnapshot(const ZorvanVpnRuntimeSnapshot& snapshot) {
    if (!_runtimeActive || !_authenticated() || !_connectionRequested)
        return;
    const ZorvanVpnRuntimeState state =
        snapshot.state > ZorvanVpnRuntimeState::Stopped ? ZorvanVpnRuntimeState::Error : snapshot.state;
    if (_lastRuntimeState == state) {
        emit changed();
        return;
    }
    _lastRuntimeState = state;
    switch (state) {
    case ZorvanVpnRuntimeState::Idle:
        break;
    case ZorvanVpnRuntimeState::Starting:
        if (m_status != ConnectionStatus::Reconnecting)
            m_status = ConnectionStatus::Connecting;
        _logInfo(QStringLiteral("Android VPN: Starting"));
        break;
    case ZorvanVpnRuntimeState::Started:
        m_status = ConnectionStatus::Connected;
        m_errorMessage.reset();
        m_healthFailures = 0;
        _startHealthMonitor();
        _logInfo(QStringLiteral("Android VPN: Started"));
        _logInfo(QStringLiteral("Подключено"));
        _logInfo(QStringLiteral("Health monitor: запущен"));
        break;
    case ZorvanVpnRuntimeState::Stopping:
        _logInfo(QStringLiteral("Android VPN: Stopping"));
        break;
    case ZorvanVpnRuntimeState::Stopped:
        _stopHealthMonitor();
        if (m_status != ConnectionStatus::Reconnecting) {
            m_status = ConnectionStatus::Disconnected;
            m_healthFailures = 0;
        }
        _logInfo(QStringLiteral("Android VPN: Stopped"));
        break;
    case ZorvanVpnRuntimeState::Error: {
        _stopHealthMonitor();
        m_status = ConnectionStatus::Error;
        const QString message = snapshot.message.value_or(QStringLiteral("Ошибка среды подключения Android"));
        m_errorMessage = message;
        _logError(message);
        break;
    }
    }
    emit changed();
}

void ConnectionController::_startHealthMonitor() {
    _stopHealthMonitor();
    _healthTimer = new QTimer(this);
    _healthTimer->setInterval(m_healthCheckInterval);
    QObject::connect(_healthTimer, &QTimer::timeout, this, [this] { _runHealthCheck(); });
    _healthTimer->start();
}

void ConnectionController::_stopHealthMonitor() {
    if (!_healthTimer)
        return;
    _healthTimer->stop();
    _healthTimer->deleteLater();
    _healthTimer = nullptr;
}

QCoro::Task<> ConnectionController::_runHealthCheck() {
    if (_healthCheckRunning ||
        (m_status != ConnectionStatus::Connected && m_status != ConnectionStatus::Degraded))
        co_return;
    QPointer<ConnectionController> self(this);
    _healthCheckRunning = true;
    const int generation = _generation;
    const std::optional<qint64> clientId = _clientId();
    if (!_authenticated() || !clientId) {
        _healthCheckRunning = false;
        co_return;
    }

    std::optional<AccessInfo> result;
    std::exception_ptr failure;
    try {
        result = co_await m_accessApi.getAccess(clientId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;

    try {
        if (_generation == generation && _authenticated()) {
            if (result && result->access) {
                registerHealthSuccess();
            } else if (result) {
                co_await _stopUnavailableAccess(
                    QStringLiteral("VPN-доступ больше не активен. Проверьте подписку и устройство."));
            } else if (isStateFailure(failure)) {
                co_await _stopUnavailableAccess(
                    QStringLiteral("Выбранное VPN-устройство недоступно. Проверьте вкладку «Устройства»."));
            } else {
                co_await _registerHealthFailure(QStringLiteral("health-check"));
            }
        }
    } catch (...) {
    }
    if (self)
        _healthCheckRunning = false;
}

QFuture<void> ConnectionController::registerHealthFailure(const QString& reason) {
    return toFuture(_registerHealthFailure(reason));
}

QCoro::Task<> ConnectionController::_registerHealthFailure(QString reason) {
    if (!_authenticated() || !_connectionRequested || !_runtimeActive || _pendingConnect)
        co_return;
    QPointer<ConnectionController> self(this);
    ++m_healthFailures;
    _logWarning(QStringLiteral("Проверка основного канала: не прошла (reason=") + reason + QLatin1Char(')'));
    _logWarning(QStringLiteral("Основной канал: сбой (%1/2)").arg(m_healthFailures));
    if (m_healthFailures < 2) {
        emit changed();
        co_return;
    }
    m_status = ConnectionStatus::Degraded;
    if (!m_fallbackEnabled) {
        _logWarning(QStringLiteral("Основной канал недоступен, но резервный маршрут отключён"));
        emit changed();
        co_return;
    }
    _logWarning(QStringLiteral("Основной канал недоступен → переключение на резервный маршрут"));
    m_connectionPort = m_connectionPort == primaryPort ? fallbackPort : primaryPort;
    _logInfo(QStringLiteral("Порт подключения изменился → %1").arg(m_connectionPort));
    emit changed();

    std::exception_ptr failure;
    try {
        co_await reconnect();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && self) {
        const QString message = QStringLiteral("Ошибка при переподключении: ") + failureText(failure);
        m_errorMessage = message;
        m_status = ConnectionStatus::Error;
        _logError(message);
        emit changed();
    }
}

void ConnectionController::registerHealthSuccess() {
    if (!_authenticated() || !_connectionRequested || !_runtimeActive)
        return;
    if (m_healthFailures == 0 && m_status != ConnectionStatus::Degraded)
        return;
    m_healthFailures = 0;
    m_status = ConnectionStatus::Connected;
    _logInfo(QStringLiteral("Основной канал восстановлен"));
    emit changed();
}

QCoro::Task<> ConnectionController::_stopUnavailableAccess(QString message) {
    QPointer<ConnectionController> self(this);
    const std::optional<qint64> clientId = _clientId();
    const QFuture<void> stopping = disconnect();
    const int generation = _generation;
    co_await stopping;
    if (!self)
        co_return;
    if (_generation == generation && _authenticated() && _clientId() == clientId &&
        m_status != ConnectionStatus::Error) {
        m_errorMessage = message;
        emit changed();
    }
}

// ---------------------------------------------------------------------------------------------
// Reconnect after a network change

void ConnectionController::_cancelNetworkReconnect() {
    if (!_networkReconnectTimer)
        return;
    _networkReconnectTimer->stop();
    _networkReconnectTimer->deleteLater();
    _networkReconnectTimer = nullptr;
}

void ConnectionController::_scheduleNetworkReconnect() {
    _cancelNetworkReconnect();
    if (!_authenticated() || !m_autoSwitchOnNetworkChange || !_connectionRequested)
        return;
    if (m_networkLabel == kNoNetwork || m_networkLabel == kUnknownNetwork)
        return;
    QTimer* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setInterval(m_networkReconnectDelay);
    QObject::connect(timer, &QTimer::timeout, this, [this, timer] {
        if (_networkReconnectTimer == timer) {
            _networkReconnectTimer = nullptr;
            timer->deleteLater();
        }
        if (!_authenticated() || !_connectionRequested)
            return;
        if (!_pendingConnect && !_pendingDisconnect && m_status != ConnectionStatus::Connecting)
            reconnect();
        else
            _scheduleNetworkReconnect();
    });
    _networkReconnectTimer = timer;
    timer->start();
}

// ---------------------------------------------------------------------------------------------
// Log

void ConnectionController::_logInfo(const QString& message) {
    if (!m_showDetailedLogs && (message.startsWith(QLatin1String("connect:")) ||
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
    m_log->clear();
    emit changed();
}

QStringList ConnectionController::recentLogLines(int count) const {
    QStringList lines;
    const int n = std::min(count, m_log->count());
    lines.reserve(std::max(n, 0));
    for (int row = 0; row < n; ++row)
        lines.append(m_log->at(row).line());
    return lines;
}

} // namespace zorvan
