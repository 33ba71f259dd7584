/*
 * Drives the tunnel for its host. connect and reconnect raise the shared generation and start a
 * coroutine that initializes the host, stops any running runtime, loads access, picks the link and
 * starts the runtime on the current port through the command queue. After each wait it checks that
 * the generation, the sign-in and the wish to connect still hold. disconnect also raises the
 * generation, so any attempt still running drops its result. Once the tunnel is active, runtime
 * snapshots set the shared status and start or stop a periodic health check. After two counted
 * failures the status becomes Degraded and, with the fallback enabled, the port flips and the
 * tunnel reconnects. A single-shot timer reconnects after a network change.
 */
#include "features/access/application/TunnelSupervisor.h"

#include "core/api/AccessApi.h"
#include "core/api/ApiError.h"
#include "features/access/application/ConnectionAccess.h"

#include <QCoroFuture>
#include <QPointer>
#include <QTimer>

namespace zorvan {

namespace {

// The error used when the runtime reports that it cannot start a tunnel on this system.
const QString kAndroidOnly =
    QStringLiteral("Встроенный VPN доступен на Android. Используйте Happ или Hiddify на этой системе.");

// The text of a failure for the messages that quote it.
QString failureText(const std::exception_ptr& failure) {
    // ApiError gives its own message, any std::exception gives what() read as UTF-8, and anything
    // else gives a fixed fallback text.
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
    // True only for StateError. This decides whether a connect failure's own text is shown or
    // replaced by a generic message.
    try {
        std::rethrow_exception(failure);
    } catch (const StateError&) {
        return true;
    } catch (...) {
    }
    return false;
}

} // namespace

// A null runtime is replaced by a default one. m_queue is declared after _runtime, so *_runtime
// already exists when the queue is built from it.
TunnelSupervisor::TunnelSupervisor(Host& host, ConnectionState& state, const ConnectionAccess& access,
                                   AccessApi& accessApi, std::unique_ptr<ZorvanVpnRuntime> runtime,
                                   std::chrono::milliseconds healthCheckInterval,
                                   std::chrono::milliseconds networkReconnectDelay, QObject* parent)
    : QObject(parent), m_host(host), m_state(state), m_access(access), m_accessApi(accessApi),
      _runtime(runtime ? std::move(runtime) : std::make_unique<ZorvanVpnRuntime>()), m_queue(*_runtime),
      m_healthCheckInterval(healthCheckInterval), m_networkReconnectDelay(networkReconnectDelay) {}

TunnelSupervisor::~TunnelSupervisor() {
    // Disconnect first: the runtime, a member, dies before the QObject part that would end the link.
    QObject::disconnect(_runtimeSubscription);
}

QCoro::Task<> TunnelSupervisor::initializeRuntime() {
    QPointer<TunnelSupervisor> self(this);
    co_await _runtime->initialize();
    if (!self)
        co_return;
    // The check keeps a second call from connecting the snapshot signal twice. If the object died
    // during the wait, nothing is connected.
    if (!_runtimeSubscription) {
        _runtimeSubscription = QObject::connect(_runtime.get(), &ZorvanVpnRuntime::snapshotReported, this,
                                                &TunnelSupervisor::_handleVpnRuntimeSnapshot);
    }
}

void TunnelSupervisor::reset() {
    // The generation, the shared status and _pendingDisconnect are left as they are, and only this
    // object's own attempt, flags, timers, counters and port go back to their starting values.
    _pendingConnect.reset();
    _connectionRequested = false;
    _runtimeActive = false;
    _cancelNetworkReconnect();
    _stopHealthMonitor();
    _lastRuntimeState.reset();
    m_healthFailures = 0;
    m_connectionPort = primaryPort;
}

// ---------------------------------------------------------------------------------------------
// Connect, reconnect, disconnect

QFuture<void> TunnelSupervisor::connect() {
    // A connect while an attempt is pending joins it instead of starting another.
    if (_pendingConnect)
        return _pendingConnect->future();
    const ConnectionStatus status = m_state.status;
    // Degraded, Error, Disconnected and Idle allow a new attempt. Otherwise, and when signed out
    // or while a disconnect is pending, an already completed future is returned.
    if (m_host.authenticated() && !_pendingDisconnect && status != ConnectionStatus::Connected &&
        status != ConnectionStatus::Connecting && status != ConnectionStatus::Reconnecting) {
        _connectionRequested = true;
        return _beginConnection(false);
    }
    return SharedCompletion::completed();
}

QFuture<void> TunnelSupervisor::reconnect() {
    if (_pendingConnect)
        return _pendingConnect->future();
    // Unlike connect there is no status check, so this restarts a tunnel that is already
    // connected.
    if (m_host.authenticated() && !_pendingDisconnect) {
        _connectionRequested = true;
        return _beginConnection(true);
    }
    return SharedCompletion::completed();
}

QFuture<void> TunnelSupervisor::_beginConnection(bool reconnect) {
    SharedCompletion completion = SharedCompletion::create();
    _pendingConnect = completion;
    // The generation is raised before the coroutine starts, so every earlier attempt's checks fail
    // from now on.
    const int generation = ++m_state.generation;
    _runtimeActive = false;
    m_state.isLoadingAccess = false;
    _stopHealthMonitor();
    m_state.errorMessage.reset();
    m_state.status = reconnect ? ConnectionStatus::Reconnecting : ConnectionStatus::Connecting;
    m_host.notify();
    // The task is not kept, and callers wait on the completion instead.
    _runConnection(completion, generation);
    return completion.future();
}

QCoro::Task<> TunnelSupervisor::_runConnection(SharedCompletion completion, int generation) {
    QPointer<TunnelSupervisor> self(this);
    co_await _performConnection(generation);
    if (self) {
        // disconnect may have dropped this attempt and a newer connect may have set its own
        // completion, so only this attempt's completion is cleared.
        if (_pendingConnect == completion)
            _pendingConnect.reset();
        m_host.notify();
    }
    // Completed even when the object is gone, so everyone waiting is always released.
    completion.complete();
}

QCoro::Task<> TunnelSupervisor::_performConnection(int generation) {
    QPointer<TunnelSupervisor> self(this);
    // Captures by reference and is evaluated after each wait, so it sees the live generation and
    // flags.
    const auto goesOn = [&] {
        return self && m_state.generation == generation && m_host.authenticated() && _connectionRequested;
    };

    std::exception_ptr failure;
    try {
        co_await m_host.initialize();
        if (!goesOn())
            co_return;
        // Any earlier tunnel is stopped first. Because the stop goes through the queue, it is
        // ordered after every command already queued.
        co_await stopRuntime();
        if (!goesOn())
            co_return;
        co_await m_host.loadAccess();
        if (!goesOn())
            co_return;
        const std::optional<AccessInfo>& access = m_access.access();
        if (!access || !access->access)
            throw StateError(m_state.errorMessage.value_or(QStringLiteral("Активный VPN-доступ не найден")));
        const std::optional<QString> link = m_access._selectedVlessUrl();
        if (!link)
            throw StateError(QStringLiteral("Не найдена ссылка для подключения"));
        if (!_runtime->canStartTunnel())
            throw StateError(kAndroidOnly);
        ZorvanVpnRuntime* runtime = _runtime.get();
        // The port is read once here, so a later port switch takes effect only on the next
        // attempt.
        const int port = m_connectionPort;
        // Named, not a temporary inside co_await: GCC 12 may destroy such temporaries twice.
        RuntimeCommandQueue::Command start = [runtime, url = *link, port] {
            return runtime->start(url, port);
        };
        const QFuture<void> started = m_queue.run(std::move(start));
        co_await started;
        if (!goesOn())
            co_return;
        // Snapshots are ignored until this is set, which happens only after a start that is still
        // current.
        _runtimeActive = true;
    } catch (...) {
        failure = std::current_exception();
    }
    // A success needs no further work, and a failure of a stale or signed-out attempt is dropped
    // without changing the state.
    if (!failure || !self || m_state.generation != generation || !m_host.authenticated())
        co_return;

    _runtimeActive = false;
    // Clearing the wish to connect stops snapshots, health checks and network reconnects from
    // acting on this failed attempt. A failure of the cleanup stop is swallowed.
    _connectionRequested = false;
    try {
        co_await stopRuntime();
    } catch (...) {
    }
    if (!self || m_state.generation != generation)
        co_return;
    const QString message =
        isStateFailure(failure) ? failureText(failure) : QStringLiteral("Не удалось запустить подключение");
    m_state.errorMessage = message;
    m_state.status = ConnectionStatus::Error;
    _logError(message);
    m_host.notify();
}

QFuture<void> TunnelSupervisor::disconnect() {
    // The flags and timers are cleared even when a disconnect is already pending, which is then
    // shared.
    _connectionRequested = false;
    _runtimeActive = false;
    _cancelNetworkReconnect();
    _stopHealthMonitor();
    if (_pendingDisconnect)
        return _pendingDisconnect->future();

    // Raising the generation makes a connect still running drop its result. Its coroutine still
    // completes its own completion later, even though _pendingConnect is cleared here.
    const int generation = ++m_state.generation;
    _pendingConnect.reset();
    m_state.isLoadingAccess = false;
    SharedCompletion completion = SharedCompletion::create();
    _pendingDisconnect = completion;
    m_host.notify();
    _runDisconnect(completion, generation);
    return completion.future();
}

QCoro::Task<> TunnelSupervisor::_runDisconnect(SharedCompletion completion, int generation) {
    QPointer<TunnelSupervisor> self(this);
    bool failed = false;
    try {
        co_await stopRuntime();
    } catch (...) {
        failed = true;
    }
    if (self) {
        // The status is set only if no newer connect or disconnect has started: Disconnected when
        // signed in, otherwise Idle.
        if (m_state.generation == generation) {
            m_state.status = m_host.authenticated() ? ConnectionStatus::Disconnected : ConnectionStatus::Idle;
            m_healthFailures = 0;
        }
        // A failed stop overrides that status with Error and asks for another disconnect.
        if (failed && m_state.generation == generation) {
            const QString message = QStringLiteral("Не удалось остановить VPN. Повторите отключение.");
            m_state.status = ConnectionStatus::Error;
            m_state.errorMessage = message;
            _logError(message);
        }
        if (_pendingDisconnect == completion)
            _pendingDisconnect.reset();
        m_host.notify();
    }
    completion.complete();
}

// ---------------------------------------------------------------------------------------------
// Runtime snapshots and the health monitor

void TunnelSupervisor::_handleVpnRuntimeSnapshot(const ZorvanVpnRuntimeSnapshot& snapshot) {
    // Reports count only while an active tunnel is still wanted by a signed-in user, so a tunnel
    // that is stopping or stale cannot change the status.
    if (!_runtimeActive || !m_host.authenticated() || !_connectionRequested)
        return;
    const ZorvanVpnRuntimeState state =
        snapshot.state > ZorvanVpnRuntimeState::Stopped ? ZorvanVpnRuntimeState::Error : snapshot.state;
    // A repeated state only refreshes the view and writes no new log line.
    if (_lastRuntimeState == state) {
        m_host.notify();
        return;
    }
    _lastRuntimeState = state;
    switch (state) {
    case ZorvanVpnRuntimeState::Idle:
        break;
    case ZorvanVpnRuntimeState::Starting:
        // During a reconnect the Reconnecting status is kept while the new tunnel starts.
        if (m_state.status != ConnectionStatus::Reconnecting)
            m_state.status = ConnectionStatus::Connecting;
        _logInfo(QStringLiteral("Android VPN: Starting"));
        break;
    case ZorvanVpnRuntimeState::Started:
        m_state.status = ConnectionStatus::Connected;
        m_state.errorMessage.reset();
        m_healthFailures = 0;
        // The health monitor runs only after the runtime reports Started, and the failure count
        // starts again from zero there.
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
        // When the old tunnel is torn down for a reconnect, the status stays Reconnecting and the
        // failure count is kept.
        if (m_state.status != ConnectionStatus::Reconnecting) {
            m_state.status = ConnectionStatus::Disconnected;
            m_healthFailures = 0;
        }
        _logInfo(QStringLiteral("Android VPN: Stopped"));
        break;
    case ZorvanVpnRuntimeState::Error: {
        _stopHealthMonitor();
        m_state.status = ConnectionStatus::Error;
        const QString message = snapshot.message.value_or(QStringLiteral("Ошибка среды подключения Android"));
        m_state.errorMessage = message;
        _logError(message);
        break;
    }
    }
    m_host.notify();
}

void TunnelSupervisor::_startHealthMonitor() {
    // Starting again replaces any earlier timer rather than adding a second one.
    _stopHealthMonitor();
    _healthTimer = new QTimer(this);
    _healthTimer->setInterval(m_healthCheckInterval);
    QObject::connect(_healthTimer, &QTimer::timeout, this, [this] { _runHealthCheck(); });
    _healthTimer->start();
}

void TunnelSupervisor::_stopHealthMonitor() {
    if (!_healthTimer)
        return;
    _healthTimer->stop();
    // deleteLater keeps the timer alive until control returns to the event loop, so a handler
    // still running for it does not lose its sender.
    _healthTimer->deleteLater();
    _healthTimer = nullptr;
}

QCoro::Task<> TunnelSupervisor::_runHealthCheck() {
    // Skipped while a check is running or unless the status is Connected or Degraded, so ticks
    // that overlap are dropped.
    if (_healthCheckRunning ||
        (m_state.status != ConnectionStatus::Connected && m_state.status != ConnectionStatus::Degraded))
        co_return;
    QPointer<TunnelSupervisor> self(this);
    _healthCheckRunning = true;
    const int generation = m_state.generation;
    const std::optional<qint64> clientId = m_host.clientId();
    // Without a sign-in or a client id there is nothing to ask, so the check ends without counting
    // anything.
    if (!m_host.authenticated() || !clientId) {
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
    // If the object was destroyed during the request, no member is touched.
    if (!self)
        co_return;

    try {
        // A result from an older generation is ignored. Otherwise it is one of four cases: access
        // is active, access is inactive, the device is unavailable, or some other failure that is
        // counted as a health failure.
        if (m_state.generation == generation && m_host.authenticated()) {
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
    // The catch above makes sure this flag is cleared even when the stop or reconnect throws, so
    // later ticks can run again.
    if (self)
        _healthCheckRunning = false;
}

QFuture<void> TunnelSupervisor::registerHealthFailure(const QString& reason) {
    // The public form of the coroutine, as a future.
    return toFuture(_registerHealthFailure(reason));
}

QCoro::Task<> TunnelSupervisor::_registerHealthFailure(QString reason) {
    // A failure counts only while an active tunnel is wanted and no connect is pending, so
    // failures seen during a reconnect are not counted.
    if (!m_host.authenticated() || !_connectionRequested || !_runtimeActive || _pendingConnect)
        co_return;
    QPointer<TunnelSupervisor> self(this);
    ++m_healthFailures;
    _logWarning(QStringLiteral("Проверка основного канала: не прошла (reason=") + reason + QLatin1Char(')'));
    _logWarning(QStringLiteral("Основной канал: сбой (%1/2)").arg(m_healthFailures));
    // Example: the first failure moves the count from 0 to 1, logs "(1/2)" and returns, and the
    // next one moves it to 2 and goes on to Degraded.
    if (m_healthFailures < 2) {
        m_host.notify();
        co_return;
    }
    m_state.status = ConnectionStatus::Degraded;
    if (!m_access.fallbackEnabled()) {
        _logWarning(QStringLiteral("Основной канал недоступен, но резервный маршрут отключён"));
        m_host.notify();
        co_return;
    }
    _logWarning(QStringLiteral("Основной канал недоступен → переключение на резервный маршрут"));
    // Flips between the two ports, 10807 to 10808 and back. The count is not reset here but when
    // the new tunnel reports Started.
    m_connectionPort = m_connectionPort == primaryPort ? fallbackPort : primaryPort;
    _logInfo(QStringLiteral("Порт подключения изменился → %1").arg(m_connectionPort));
    m_host.notify();

    std::exception_ptr failure;
    try {
        co_await reconnect();
    } catch (...) {
        failure = std::current_exception();
    }
    // A failure from the reconnect is shown as Error together with its text, unless the object is
    // gone.
    if (failure && self) {
        const QString message = QStringLiteral("Ошибка при переподключении: ") + failureText(failure);
        m_state.errorMessage = message;
        m_state.status = ConnectionStatus::Error;
        _logError(message);
        m_host.notify();
    }
}

void TunnelSupervisor::registerHealthSuccess() {
    if (!m_host.authenticated() || !_connectionRequested || !_runtimeActive)
        return;
    // With no counted failures and no Degraded status there is nothing to restore, so no log line
    // is written.
    if (m_healthFailures == 0 && m_state.status != ConnectionStatus::Degraded)
        return;
    m_healthFailures = 0;
    m_state.status = ConnectionStatus::Connected;
    _logInfo(QStringLiteral("Основной канал восстановлен"));
    m_host.notify();
}

QCoro::Task<> TunnelSupervisor::_stopUnavailableAccess(QString message) {
    QPointer<TunnelSupervisor> self(this);
    // The client id is read before the disconnect and the generation after it, since disconnect()
    // raises the generation.
    const std::optional<qint64> clientId = m_host.clientId();
    const QFuture<void> stopping = disconnect();
    const int generation = m_state.generation;
    co_await stopping;
    if (!self)
        co_return;
    // The message is kept only if nothing newer started, the same account is still signed in, and
    // the disconnect did not end in Error.
    if (m_state.generation == generation && m_host.authenticated() && m_host.clientId() == clientId &&
        m_state.status != ConnectionStatus::Error) {
        m_state.errorMessage = message;
        m_host.notify();
    }
}

// ---------------------------------------------------------------------------------------------
// Reconnect after a network change

void TunnelSupervisor::_cancelNetworkReconnect() {
    if (!_networkReconnectTimer)
        return;
    _networkReconnectTimer->stop();
    _networkReconnectTimer->deleteLater();
    _networkReconnectTimer = nullptr;
}

void TunnelSupervisor::scheduleNetworkReconnect(const QString& networkLabel) {
    // Only the timer for the latest label lives, and nothing is scheduled for the no-network or
    // unknown-network labels.
    _cancelNetworkReconnect();
    if (!m_host.authenticated() || !m_access.autoSwitchOnNetworkChange() || !_connectionRequested)
        return;
    if (networkLabel == ConnectionTypes::noNetworkLabel ||
        networkLabel == ConnectionTypes::unknownNetworkLabel)
        return;
    QTimer* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setInterval(m_networkReconnectDelay);
    // Any later change of the label cancels this timer, so the label it re-arms with is still current.
    QObject::connect(timer, &QTimer::timeout, this, [this, timer, networkLabel] {
        // The pointer is cleared only if it still names this timer.
        if (_networkReconnectTimer == timer) {
            _networkReconnectTimer = nullptr;
            timer->deleteLater();
        }
        if (!m_host.authenticated() || !_connectionRequested)
            return;
        // While an attempt is under way, or the status is Connecting, it waits again with the same
        // label instead of reconnecting.
        if (!_pendingConnect && !_pendingDisconnect && m_state.status != ConnectionStatus::Connecting)
            reconnect();
        else
            scheduleNetworkReconnect(networkLabel);
    });
    _networkReconnectTimer = timer;
    timer->start();
}

} // namespace zorvan
