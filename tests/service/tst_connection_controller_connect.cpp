/*
 * Exercises the connecting side of ConnectionController: connect, reconnect and disconnect
 * attempts and their status sequences, failures with their messages, runtime state reports, health
 * failures with the switch to the fallback port, timed health checks, reconnects on network
 * change, the ordering of runtime commands, session changes during an attempt, and device
 * switching. Without liveRuntime a connect ends in the Android-only error. With it, the test
 * runtime records every start and stop and lets the test report runtime states. connected() brings
 * a controller to Connected by reporting Starting and then Started. Recorder snapshots status,
 * loading and busy at each changed() so whole sequences can be compared.
 */
#include "AsyncTest.h"
#include "ConnectionControllerProbe.h"
#include "ConnectionRig.h"

#include "core/api/ApiError.h"

#include <QSignalSpy>
#include <QTest>

using namespace zorvan;
using namespace zorvan::test;
using demo::DemoService;
using namespace std::chrono_literals;

namespace {

// Account id of the demo service's client, used to rig that account's subscription, devices and
// links.
constexpr qint64 kClient = DemoService::kClientId;
// The error text of a connect when no live runtime is available; compared with errorMessage and
// the newest log line.
const QString kAndroidOnly =
    QStringLiteral("Встроенный VPN доступен на Android. Используйте Happ или Hiddify на этой системе.");
// StateError text that useVpnDevice gives while an access load or a connect attempt is in
// progress.
const QString kWait = QStringLiteral("Дождитесь завершения подключения");

// Returns the StateError message, or a placeholder that no expectation matches, so a failure of
// another type or no failure at all shows as a mismatch.
QString stateMessage(const std::exception_ptr& failure) {
    const auto state = errorAs<StateError>(failure);
    return state ? state->message() : QStringLiteral("<not a state failure>");
}

// One notification's view of the controller; the defaulted == lets QCOMPARE compare whole
// QList<Step> sequences.
struct Step {
    ConnectionStatus status;
    bool loading;
    bool busy;
    bool operator==(const Step&) const = default;
};

// Every notification of the controller, as the screens would see it.
class Recorder {
public:
    // Passing c as context ties the connection to the controller's lifetime. The lambda reads all
    // three getters at the moment of each changed().
    explicit Recorder(ConnectionController& c) {
        QObject::connect(&c, &ConnectionController::changed, &c, [this, &c] {
            steps.append({c.status(), c.isLoadingAccess(), c.isBusy()});
        });
    }
    QList<Step> steps;
    // Collapses runs of equal statuses. For example, steps with Degraded, Degraded, Reconnecting
    // give {Degraded, Reconnecting}.
    QList<ConnectionStatus> statuses() const {
        QList<ConnectionStatus> list;
        for (const Step& s : steps) {
            if (list.isEmpty() || list.last() != s.status)
                list.append(s.status);
        }
        return list;
    }
};

// newest < 0 returns every line. Otherwise it returns the first newest lines, which are the most
// recent ones because logs() is newest first.
QStringList logLines(const ConnectionController& c, int newest = -1) {
    QStringList lines;
    for (const ConnectionLogEntry& e : c.logs())
        lines.append(e.line());
    return newest < 0 ? lines : lines.mid(0, newest);
}

// Signs in and connects with the test runtime until it reports a started tunnel.
ConnectionController& connected(ConnectionRig& rig, ConnectionRig::Options options = {}) {
    // Forced on so connect starts the runtime. connect's future ends while the status is still
    // Connecting, so the two reports are what bring it to Connected.
    options.liveRuntime = true;
    rig.signIn();
    ConnectionController& c = rig.makeController(options);
    runFuture(c.connect());
    rig.runtime().report(ZorvanVpnRuntimeState::Starting);
    rig.runtime().report(ZorvanVpnRuntimeState::Started);
    return c;
}

} // namespace

class TestConnectionControllerConnect : public QObject {
    Q_OBJECT
private slots:
    // Without a live runtime, a connect loads access and then fails with the Android-only error.
    // It also clears the wish to be connected and the runtime-active flag, so later network
    // changes and health signals do nothing.
    void desktopConnectFromIdle() {
        ConnectionRig rig;
        rig.signIn();
        ConnectionController& c = rig.makeController();
        runFuture(c.initialize());
        Recorder recorder(c);

        const QFuture<void> attempt = c.connect();
        QCOMPARE(c.status(), ConnectionStatus::Connecting);
        QVERIFY(c.isBusy());
        runFuture(attempt);

        using S = ConnectionStatus;
        // Order: the attempt starts (busy), the access load starts and ends, the error is set
        // while still busy, and busy is finally cleared as the last notification.
        QCOMPARE(recorder.steps, (QList<Step>{{S::Connecting, false, true},
                                              {S::Connecting, true, true},
                                              {S::Connecting, false, true},
                                              {S::Error, false, true},
                                              {S::Error, false, false}}));
        QCOMPARE(c.errorMessage(), std::optional<QString>(kAndroidOnly));
        QCOMPARE(c.statusLabel(), "Ошибка");
        QCOMPARE(logLines(c), (QStringList{"[ERR] " + kAndroidOnly, "[INF] Конфигурация доступа обновлена"}));
        QVERIFY(!ConnectionControllerProbe::connectionRequested(c));
        QVERIFY(!ConnectionControllerProbe::runtimeActive(c));

        // The wish to be connected is gone: a network change does not retry.
        rig.connectivity().report({ConnectionKind::Ethernet});
        QVERIFY(!ConnectionControllerProbe::networkReconnectScheduled(c));
        processEventsFor(150ms);
        QCOMPARE(c.status(), ConnectionStatus::Error);
        // Still one request: the earlier network report and the wait of 150 ms did not start a
        // retry.
        QCOMPARE(rig.service().requestCount("GET", "/me/vpn-devices"), 1);

        // The log screen's test buttons change nothing without an active runtime.
        const int lines = c.logCount();
        // Health failure and success are ignored with no active runtime: the counter stays at 0
        // and nothing is logged.
        runFuture(c.registerHealthFailure());
        c.registerHealthSuccess();
        QCOMPARE(c.healthFailures(), 0);
        QCOMPARE(c.logCount(), lines);
        QCOMPARE(c.status(), ConnectionStatus::Error);
    }

    // A connect, a second connect and a reconnect made while the first attempt is pending all end
    // with it. There is one request and one error line.
    void quickConnectsShareOneAttempt() {
        ConnectionRig rig;
        rig.signIn();
        ConnectionController& c = rig.makeController();
        const QFuture<void> first = c.connect();
        const QFuture<void> second = c.connect();
        const QFuture<void> third = c.reconnect();
        runFuture(first);
        QVERIFY(second.isFinished());
        QVERIFY(third.isFinished());
        QCOMPARE(rig.service().requestCount("GET", "/me/vpn-devices"), 1);
        QCOMPARE(logLines(c).count("[ERR] " + kAndroidOnly), 1);

        // From error a new connect is a new attempt; a reconnect runs from any status.
        runFuture(c.reconnect());
        QCOMPARE(rig.service().requestCount("GET", "/me/vpn-devices"), 2);
    }

    // While a disconnect is pending (stop delayed 100 ms), connect and reconnect return finished
    // futures without notifying or changing the status. A second disconnect returns the first
    // one's unfinished future.
    void connectDuringPendingDisconnect() {
        ConnectionRig rig;
        rig.signIn();
        ConnectionController& c = rig.makeController({.liveRuntime = true});
        runFuture(c.initialize());
        rig.runtime().setStopDelay(100ms);
        const QFuture<void> stopping = c.disconnect();
        QVERIFY(!stopping.isFinished());
        QVERIFY(c.isBusy());

        QSignalSpy changed(&c, &ConnectionController::changed);
        QVERIFY(c.connect().isFinished());
        QVERIFY(c.reconnect().isFinished());
        QCOMPARE(changed.size(), 0);
        QCOMPARE(c.status(), ConnectionStatus::Idle);
        QVERIFY(c.disconnect().isFinished() == false); // a second disconnect shares the first
        runFuture(stopping);
        QCOMPARE(c.status(), ConnectionStatus::Disconnected);
        QCOMPARE(rig.runtime().stops(), 1);
        // One stop and no access request: the refused connect and reconnect reached neither the
        // runtime nor the service.
        QCOMPARE(rig.service().requestCount("GET", "/me/vpn-devices"), 0);
    }

    // Each row rigs one failure and gives the expected error text. An inactive subscription and an
    // empty link list give the same text. In the no-vless row, the uppercase-scheme manual_url and
    // a list holding only a trojan link leave no usable link.
    void connectFailures_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message");
        QTest::newRow("inactive access") << "inactive"
                                         << "Активный VPN-доступ не найден";
        QTest::newRow("no manual links") << "no-urls"
                                         << "Активный VPN-доступ не найден";
        QTest::newRow("load failed with detail") << "detail"
                                                 << "Нет доступа к VPN";
        QTest::newRow("no usable device") << "no-device"
                                          << "Добавьте VPN-устройство во вкладке «Устройства»";
        QTest::newRow("no VLESS link") << "no-vless"
                                       << "Не найдена ссылка для подключения";
        QTest::newRow("runtime start fails") << "start-fails"
                                             << "Не удалось запустить подключение";
    }
    void connectFailures() {
        QFETCH(QString, setup);
        QFETCH(QString, message);
        ConnectionRig rig;
        rig.signIn();
        ConnectionController& c = rig.makeController({.liveRuntime = true});
        if (setup == "inactive")
            rig.service().setSubscriptionInactive(kClient);
        else if (setup == "no-urls")
            rig.service().setManualUrlsEmpty(kClient, true);
        else if (setup == "detail")
            rig.service().failNext("/me/vpn-devices", 1, 403, Json{{"detail", "Нет доступа к VPN"}});
        else if (setup == "no-device")
            rig.service().store().accounts()[kClient].vpnDevice(301)->isRevoked = true;
        else if (setup == "no-vless")
            rig.service().failNext("/me/vpn-devices/301/subscription", 1, 200,
                                   Json{{"manual_url", "VLESS://caps@a.example:443"},
                                        {"manual_urls", {"trojan://x@a.example:443"}}});
        else if (setup == "start-fails")
            rig.runtime().setFailStarts(1);
        runFuture(c.connect());
        QCOMPARE(c.status(), ConnectionStatus::Error);
        QCOMPARE(c.errorMessage(), std::optional<QString>(message));
        QCOMPARE(c.logs().first().line(), "[ERR] " + message);
        QVERIFY(!ConnectionControllerProbe::connectionRequested(c));
        QVERIFY(!ConnectionControllerProbe::runtimeActive(c));
        QVERIFY(!c.isBusy());
        // Only the start-fails row reaches the runtime's start; every other failure happens before
        // it.
        QCOMPARE(rig.runtime().starts().size(), setup == "start-fails" ? 1 : 0);

        // Disconnecting from the error keeps the text.
        runFuture(c.disconnect());
        QCOMPARE(c.status(), ConnectionStatus::Disconnected);
        QCOMPARE(c.errorMessage(), std::optional<QString>(message));
    }

    // The subscription answer is overridden once. manual_url, with its surrounding spaces trimmed,
    // is used ahead of the manual_urls entry, on the default port 10807.
    void liveStartUsesTheTrimmedLink() {
        ConnectionRig rig;
        rig.signIn();
        ConnectionController& c = rig.makeController({.liveRuntime = true});
        rig.service().failNext("/me/vpn-devices/301/subscription", 1, 200,
                               Json{{"manual_url", "   vless://main@a.example:443?type=tcp#A  "},
                                    {"manual_urls", {"vless://other@b.example:443"}}});
        runFuture(c.connect());
        QCOMPARE(rig.runtime().starts().size(), 1);
        QCOMPARE(rig.runtime().starts()[0].url, "vless://main@a.example:443?type=tcp#A");
        QCOMPARE(rig.runtime().starts()[0].port, 10807);
        QVERIFY(ConnectionControllerProbe::runtimeActive(c));
        QCOMPARE(c.status(), ConnectionStatus::Connecting); // until the runtime reports
        // Every start is preceded by a stop of the runtime, run one after the other.
        QCOMPARE(rig.runtime().events(), (QStringList{"stop", "stop done", "start", "start done"}));
    }

    // Runtime reports are followed only while an attempt of the controller's own is active.
    // Starting and Stopping are logged without changing the status, Started connects and starts
    // the health monitor, Stopped disconnects and stops it, and Error without text gets a default
    // message.
    void snapshots() {
        ConnectionRig rig;
        rig.signIn();
        ConnectionController& c = rig.makeController({.liveRuntime = true});
        runFuture(c.initialize());
        rig.runtime().report(ZorvanVpnRuntimeState::Started); // no attempt of ours: ignored
        QCOMPARE(c.status(), ConnectionStatus::Idle);
        QCOMPARE(c.logCount(), 0);

        runFuture(c.connect());
        rig.runtime().report(ZorvanVpnRuntimeState::Starting);
        QCOMPARE(c.status(), ConnectionStatus::Connecting);
        QCOMPARE(c.logs().first().line(), "[INF] Android VPN: Starting");
        rig.runtime().report(ZorvanVpnRuntimeState::Started);
        QCOMPARE(c.status(), ConnectionStatus::Connected);
        QVERIFY(c.statusPositive());
        QVERIFY(ConnectionControllerProbe::healthMonitorRunning(c));
        // Newest first: the Started report, then the connected line, then the monitor start.
        QCOMPARE(logLines(c, 3), (QStringList{"[INF] Health monitor: запущен", "[INF] Подключено",
                                              "[INF] Android VPN: Started"}));

        QSignalSpy changed(&c, &ConnectionController::changed);
        const int lines = c.logCount();
        // A repeated state still notifies listeners but adds no log line.
        rig.runtime().report(ZorvanVpnRuntimeState::Started); // the same state: only a notification
        QCOMPARE(changed.size(), 1);
        QCOMPARE(c.logCount(), lines);

        rig.runtime().report(ZorvanVpnRuntimeState::Stopping);
        QCOMPARE(c.logs().first().line(), "[INF] Android VPN: Stopping");
        QCOMPARE(c.status(), ConnectionStatus::Connected);
        rig.runtime().report(ZorvanVpnRuntimeState::Stopped);
        QCOMPARE(c.status(), ConnectionStatus::Disconnected);
        QVERIFY(!ConnectionControllerProbe::healthMonitorRunning(c));
        rig.runtime().report(ZorvanVpnRuntimeState::Error);
        QCOMPARE(c.status(), ConnectionStatus::Error);
        QCOMPARE(c.errorMessage(), std::optional<QString>("Ошибка среды подключения Android"));
        QCOMPARE(c.logs().first().line(), "[ERR] Ошибка среды подключения Android");
    }

    // An Error report that carries text makes that text the error message, and the health monitor
    // is stopped.
    void runtimeErrorWithItsMessage() {
        ConnectionRig rig;
        ConnectionController& c = connected(rig);
        rig.runtime().report(ZorvanVpnRuntimeState::Error, QStringLiteral("tun0 недоступен"));
        QCOMPARE(c.status(), ConnectionStatus::Error);
        QCOMPARE(c.errorMessage(), std::optional<QString>("tun0 недоступен"));
        QVERIFY(!ConnectionControllerProbe::healthMonitorRunning(c));
    }

    // During a reconnect, Stopped and Starting from the runtime keep the Reconnecting status; only
    // Started ends it.
    void stoppedWhileReconnectingKeepsReconnecting() {
        ConnectionRig rig;
        ConnectionController& c = connected(rig);
        rig.runtime().setStartDelay(100ms);
        const QFuture<void> again = c.reconnect();
        QCOMPARE(c.status(), ConnectionStatus::Reconnecting);
        runFuture(again);
        rig.runtime().report(ZorvanVpnRuntimeState::Stopped);
        QCOMPARE(c.status(), ConnectionStatus::Reconnecting);
        rig.runtime().report(ZorvanVpnRuntimeState::Starting);
        QCOMPARE(c.status(), ConnectionStatus::Reconnecting);
        rig.runtime().report(ZorvanVpnRuntimeState::Started);
        QCOMPARE(c.status(), ConnectionStatus::Connected);
    }

    // The switch happens at two failures. The first failure logs two warnings (counter 1/2 and the
    // check with its default reason). The second failure goes Degraded, then Reconnecting on
    // 10808. The third, with the counter still at 2 or more, goes back to 10807. A Started report
    // resets the counter.
    void healthFailuresSwitchThePort() {
        ConnectionRig rig;
        ConnectionController& c = connected(rig);
        QCOMPARE(c.status(), ConnectionStatus::Connected);

        runFuture(c.registerHealthFailure());
        QCOMPARE(c.healthFailures(), 1);
        QCOMPARE(c.status(), ConnectionStatus::Connected);
        QCOMPARE(logLines(c, 2),
                 (QStringList{"[WRN] Основной канал: сбой (1/2)",
                              "[WRN] Проверка основного канала: не прошла (reason=timeout@step=3)"}));

        Recorder recorder(c);
        runFuture(c.registerHealthFailure(QStringLiteral("probe")));
        QCOMPARE(recorder.statuses(),
                 (QList<ConnectionStatus>{ConnectionStatus::Degraded, ConnectionStatus::Reconnecting}));
        QCOMPARE(c.connectionPort(), 10808);
        // Two: the counter is reset only by a Started report, not by the fallback restart itself.
        QCOMPARE(c.healthFailures(), 2); // the fallback reconnect itself does not reset it
        // Newest first: the reconnect's access-updated line is newest, and the counter warning
        // sits under the switch warning.
        QCOMPARE(
            logLines(c, 5),
            (QStringList{"[INF] Конфигурация доступа обновлена", "[INF] Порт подключения изменился → 10808",
                         "[WRN] Основной канал недоступен → переключение на резервный маршрут",
                         "[WRN] Основной канал: сбой (2/2)",
                         "[WRN] Проверка основного канала: не прошла (reason=probe)"}));
        QCOMPARE(rig.runtime().starts().size(), 2);
        QCOMPARE(rig.runtime().starts()[1].port, 10808);
        QVERIFY(ConnectionControllerProbe::runtimeActive(c));

        // Still at two or more: the next failure switches back.
        runFuture(c.registerHealthFailure());
        QCOMPARE(c.healthFailures(), 3);
        QCOMPARE(c.connectionPort(), 10807);
        QCOMPARE(rig.runtime().starts().size(), 3);
        QCOMPARE(rig.runtime().starts()[2].port, 10807);
        // No two runtime commands ran at once across the three starts.
        QCOMPARE(rig.runtime().maxConcurrent(), 1);

        rig.runtime().report(ZorvanVpnRuntimeState::Starting);
        rig.runtime().report(ZorvanVpnRuntimeState::Started);
        QCOMPARE(c.status(), ConnectionStatus::Connected);
        QCOMPARE(c.healthFailures(), 0);

        const int lines = c.logCount();
        c.registerHealthSuccess(); // nothing to recover from
        QCOMPARE(c.logCount(), lines);
        runFuture(c.registerHealthFailure());
        c.registerHealthSuccess();
        QCOMPARE(c.healthFailures(), 0);
        QCOMPARE(c.status(), ConnectionStatus::Connected);
        // A success after a real failure logs the recovery and clears the counter.
        QCOMPARE(c.logs().first().line(), "[INF] Основной канал восстановлен");
    }

    // With fallback off, two failures leave the status Degraded on the same port with no restart,
    // and a success recovers to Connected.
    void fallbackOffKeepsDegraded() {
        ConnectionRig rig;
        ConnectionController& c = connected(rig);
        runFuture(c.setFallbackEnabled(false));
        runFuture(c.registerHealthFailure());
        runFuture(c.registerHealthFailure());
        QCOMPARE(c.status(), ConnectionStatus::Degraded);
        QCOMPARE(c.statusLabel(), "Нестабильно");
        QCOMPARE(c.connectionPort(), 10807);
        QCOMPARE(c.logs().first().line(), "[WRN] Основной канал недоступен, но резервный маршрут отключён");
        QCOMPARE(rig.runtime().starts().size(), 1);

        c.registerHealthSuccess(); // degraded counts as something to recover from
        QCOMPARE(c.status(), ConnectionStatus::Connected);
        QCOMPARE(c.healthFailures(), 0);
    }

    // An inactive subscription and an unusable device seen by a health check disconnect with their
    // own texts; each ends with a period, unlike the load-failure text. Two failing requests count
    // as two health failures and trigger the fallback reconnect.
    void healthCheck_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<ConnectionStatus>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("access no longer active")
            << "inactive" << ConnectionStatus::Disconnected
            << "VPN-доступ больше не активен. Проверьте подписку и устройство.";
        QTest::newRow("device unusable")
            << "not-ready" << ConnectionStatus::Disconnected
            << "Выбранное VPN-устройство недоступно. Проверьте вкладку «Устройства».";
        QTest::newRow("requests failing") << "failing" << ConnectionStatus::Reconnecting << "";
    }
    void healthCheck() {
        QFETCH(QString, setup);
        QFETCH(ConnectionStatus, status);
        QFETCH(QString, message);
        ConnectionRig rig;
        // A 30 ms interval lets several health checks run within the polling timeout.
        ConnectionController& c = connected(rig, {.healthInterval = 30ms});
        const int requestsBefore = rig.service().requestCount("GET", "/me/vpn-devices");
        if (setup == "inactive")
            rig.service().setSubscriptionInactive(kClient);
        else if (setup == "not-ready")
            rig.service().setVpnDevicesReady(kClient, false);
        else
            rig.service().failNext("/me/vpn-devices", 2, 500);
        QTRY_COMPARE_WITH_TIMEOUT(c.status(), status, 5000);
        if (setup == "failing") {
            QTRY_COMPARE_WITH_TIMEOUT(rig.runtime().starts().size(), 2, 5000);
            QCOMPARE(rig.runtime().starts()[1].port, 10808);
            QVERIFY(logLines(c).contains("[WRN] Проверка основного канала: не прошла (reason=health-check)"));
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(c.errorMessage(), std::optional<QString>(message), 5000);
            QVERIFY(!ConnectionControllerProbe::connectionRequested(c));
            QVERIFY(!ConnectionControllerProbe::healthMonitorRunning(c));
            // Two stops: the one before the initial start, and the one from the health check's
            // teardown.
            QCOMPARE(rig.runtime().stops(), 2);
        }
        // The health check fetches access without keeping it.
        QVERIFY(rig.service().requestCount("GET", "/me/vpn-devices") > requestsBefore);
    }

    // With fallback off the status stays Degraded. The timer started by the Started report keeps
    // checking, and its next successful check recovers.
    void healthCheckSuccessRecovers() {
        ConnectionRig rig;
        ConnectionController& c = connected(rig, {.healthInterval = 30ms});
        runFuture(c.setFallbackEnabled(false));
        runFuture(c.registerHealthFailure());
        runFuture(c.registerHealthFailure());
        QCOMPARE(c.status(), ConnectionStatus::Degraded);
        // The timer was started by the "started" report; degraded still runs checks.
        QTRY_COMPARE_WITH_TIMEOUT(c.status(), ConnectionStatus::Connected, 5000);
        QCOMPARE(c.healthFailures(), 0);
        QVERIFY(logLines(c).contains("[INF] Основной канал восстановлен"));
    }

    // A new network while connected schedules a reconnect, which restarts the runtime when it
    // fires.
    void networkChangeReconnects() {
        ConnectionRig rig;
        ConnectionController& c = connected(rig);
        rig.connectivity().report({ConnectionKind::Ethernet});
        QVERIFY(ConnectionControllerProbe::networkReconnectScheduled(c));
        QTRY_COMPARE_WITH_TIMEOUT(rig.runtime().starts().size(), 2, 5000);
        QCOMPARE(c.status(), ConnectionStatus::Reconnecting);
    }

    // Losing the network cancels a scheduled reconnect. An empty report or a report with auto
    // switch off schedules none.
    void networkLossCancelsTheReconnect() {
        ConnectionRig rig;
        ConnectionController& c = connected(rig);
        rig.connectivity().report({ConnectionKind::Ethernet});
        QVERIFY(ConnectionControllerProbe::networkReconnectScheduled(c));
        rig.connectivity().report({ConnectionKind::None});
        QCOMPARE(c.networkLabel(), "без сети");
        QVERIFY(!ConnectionControllerProbe::networkReconnectScheduled(c));
        processEventsFor(150ms);
        QCOMPARE(rig.runtime().starts().size(), 1);
        QCOMPARE(c.status(), ConnectionStatus::Connected);

        rig.connectivity().report({}); // "не определена" schedules nothing either
        QVERIFY(!ConnectionControllerProbe::networkReconnectScheduled(c));
        runFuture(c.setAutoSwitchOnNetworkChange(false));
        rig.connectivity().report({ConnectionKind::Wifi});
        QVERIFY(!ConnectionControllerProbe::networkReconnectScheduled(c));
    }

    // A network change during a pending connect schedules a reconnect whose timer keeps re-arming.
    // It fires only after the runtime reports Started, so the reconnect never interrupts the first
    // attempt.
    void networkChangeWaitsForThePendingConnect() {
        ConnectionRig rig;
        rig.signIn();
        ConnectionController& c =
            rig.makeController({.liveRuntime = true, .connectivity = {ConnectionKind::Ethernet}});
        runFuture(c.initialize());
        rig.service().setDelay("/me/vpn-devices", 200);
        const QFuture<void> attempt = c.connect();
        rig.connectivity().report({ConnectionKind::Wifi});
        QVERIFY(ConnectionControllerProbe::networkReconnectScheduled(c));
        processEventsFor(120ms); // several delays of 40 ms: re-armed each time
        QVERIFY(!attempt.isFinished());
        QVERIFY(ConnectionControllerProbe::networkReconnectScheduled(c));
        QCOMPARE(rig.runtime().starts().size(), 0);

        runFuture(attempt);
        QCOMPARE(rig.runtime().starts().size(), 1);
        // Still connecting until the runtime reports the tunnel: the timer keeps waiting.
        processEventsFor(60ms);
        QVERIFY(ConnectionControllerProbe::networkReconnectScheduled(c));
        QCOMPARE(rig.runtime().starts().size(), 1);
        rig.runtime().report(ZorvanVpnRuntimeState::Started);
        QTRY_COMPARE_WITH_TIMEOUT(c.status(), ConnectionStatus::Reconnecting, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(rig.runtime().starts().size(), 2, 5000);
    }

    // A disconnect issued while a start is under way (start delayed 80 ms) waits for that start to
    // end before stopping. The attempt it superseded sets neither the runtime-active flag nor an
    // error.
    void runtimeCommandsNeverOverlap() {
        ConnectionRig rig;
        rig.signIn();
        ConnectionController& c = rig.makeController({.liveRuntime = true});
        rig.runtime().setStartDelay(80ms);
        const QFuture<void> attempt = c.connect();
        QTRY_COMPARE_WITH_TIMEOUT(rig.runtime().starts().size(), 1, 5000); // the start is under way
        const QFuture<void> stopping = c.disconnect();
        runFuture(stopping);
        runFuture(attempt);
        QCOMPARE(rig.runtime().events(),
                 (QStringList{"stop", "stop done", "start", "start done", "stop", "stop done"}));
        QCOMPARE(rig.runtime().maxConcurrent(), 1);
        QCOMPARE(c.status(), ConnectionStatus::Disconnected);
        QVERIFY(!ConnectionControllerProbe::runtimeActive(c)); // the dropped attempt did not set it
        QVERIFY(!c.errorMessage());
    }

    void disconnectWhileConnected() {
        ConnectionRig rig;
        ConnectionController& c = connected(rig);
        runFuture(c.registerHealthFailure());
        QSignalSpy changed(&c, &ConnectionController::changed);
        runFuture(c.disconnect());
        // Two notifications. The failure counter is reset, the monitor is stopped, and a later
        // Stopped report is ignored.
        QCOMPARE(changed.size(), 2);
        QCOMPARE(c.status(), ConnectionStatus::Disconnected);
        QCOMPARE(c.healthFailures(), 0);
        QVERIFY(!ConnectionControllerProbe::healthMonitorRunning(c));
        QVERIFY(!ConnectionControllerProbe::runtimeActive(c));
        rig.runtime().report(ZorvanVpnRuntimeState::Stopped); // after a disconnect: ignored
        QCOMPARE(changed.size(), 2);
    }

    // A failing stop moves to Error with a retry hint, and a second disconnect succeeds. On an
    // account change, a failing stop gives its own text, and no access load for the new account
    // starts.
    void stopFailures() {
        ConnectionRig rig;
        ConnectionController& c = connected(rig);
        rig.runtime().setFailStops(1);
        runFuture(c.disconnect());
        QCOMPARE(c.status(), ConnectionStatus::Error);
        QCOMPARE(c.errorMessage(),
                 std::optional<QString>("Не удалось остановить VPN. Повторите отключение."));
        QCOMPARE(c.logs().first().line(), "[ERR] Не удалось остановить VPN. Повторите отключение.");
        runFuture(c.disconnect());
        QCOMPARE(c.status(), ConnectionStatus::Disconnected);

        // After a change of account.
        rig.runtime().setFailStops(1);
        rig.signIn(DemoService::kAdminId);
        QCOMPARE(c.status(), ConnectionStatus::Error);
        QCOMPARE(
            c.errorMessage(),
            std::optional<QString>("Не удалось остановить VPN после смены аккаунта. Повторите отключение."));
        QVERIFY(!c.isLoadingAccess());
    }

    // A sign-out during a connect resets to Idle and clears busy at once. The attempt then ends
    // without an error, a log line or a runtime start, and a connect while signed out returns at
    // once.
    void sessionChangeDuringConnect() {
        ConnectionRig rig;
        rig.signIn();
        ConnectionController& c = rig.makeController({.liveRuntime = true});
        runFuture(c.initialize());
        rig.service().setDelay("/me/vpn-devices", 100);
        const QFuture<void> attempt = c.connect();
        QVERIFY(c.isBusy());
        runFuture(rig.session().logout());
        QCOMPARE(c.status(), ConnectionStatus::Idle);
        QVERIFY(!c.isBusy());
        runFuture(attempt); // finishes quietly
        processEventsFor(20ms);
        QCOMPARE(c.status(), ConnectionStatus::Idle);
        QVERIFY(!c.errorMessage());
        QCOMPARE(c.logCount(), 0);
        QCOMPARE(rig.runtime().starts().size(), 0);
        QVERIFY(c.connect().isFinished()); // signed out: nothing starts
        QCOMPARE(c.status(), ConnectionStatus::Idle);
    }

    // Selecting another server while connected logs the change and reconnects. The second start
    // uses the selected server's manualUrl, trimmed.
    void selectingWhileConnectedReconnects() {
        ConnectionRig rig;
        ConnectionController& c = connected(rig);
        const QList<AccessServerInfo> available = c.availableServers();
        QVERIFY(available.size() >= 2);
        const AccessServerInfo second = available[1];
        runFuture(c.selectServer(second.code));
        QCOMPARE(c.status(), ConnectionStatus::Reconnecting);
        QCOMPARE(logLines(c, 2),
                 (QStringList{"[INF] Локация изменена → применяем через переподключение",
                              "[INF] Выбрана локация: " + ConnectionController::_serverTitle(second)}));
        QTRY_COMPARE_WITH_TIMEOUT(rig.runtime().starts().size(), 2, 5000);
        QCOMPARE(rig.runtime().starts()[1].url, second.manualUrl.value_or(QString()).trimmed());
    }

    // useVpnDevice is rejected with kWait while an access load or a connect attempt is pending,
    // and the device preference is left unwritten.
    void useVpnDeviceWhileBusy() {
        ConnectionRig rig;
        rig.signIn();
        ConnectionController& c = rig.makeController();
        runFuture(c.initialize());
        rig.service().setDelay("/me/vpn-devices", 100);
        const QFuture<void> load = c.loadAccess();
        QVERIFY(c.isLoadingAccess());
        const std::exception_ptr failure = failureOf(c.useVpnDevice(302));
        QCOMPARE(stateMessage(failure), kWait);
        QVERIFY(!rig.preferences().contains("zorvan.vpn_device.42"));
        runFuture(load);

        const QFuture<void> attempt = c.connect();
        QCOMPARE(stateMessage(failureOf(c.useVpnDevice(302))), kWait);
        runFuture(attempt);
        QVERIFY(!rig.preferences().contains("zorvan.vpn_device.42"));
    }

    // Switching to device 302 stores it, reloads that device's subscription once, and leaves the
    // connection Disconnected.
    void useVpnDevice() {
        ConnectionRig rig;
        rig.signIn();
        ConnectionController& c = rig.makeController();
        runFuture(c.loadAccess());
        QCOMPARE(c.access()->deviceId, std::optional<qint64>(301));
        runFuture(c.useVpnDevice(302));
        QCOMPARE(rig.preferences().value("zorvan.vpn_device.42").toLongLong(), 302);
        QCOMPARE(c.access()->deviceId, std::optional<qint64>(302));
        QCOMPARE(c.status(), ConnectionStatus::Disconnected);
        QCOMPARE(rig.service().requestCount("GET", "/me/vpn-devices/302/subscription"), 1);
    }

    // When the stop fails, useVpnDevice fails with the stop text, before writing the preference or
    // dropping access.
    void useVpnDeviceWhenTheStopFails() {
        ConnectionRig rig;
        ConnectionController& c = connected(rig);
        rig.runtime().setFailStops(1);
        const std::exception_ptr failure = failureOf(c.useVpnDevice(302));
        QCOMPARE(stateMessage(failure), "Не удалось остановить VPN. Повторите отключение.");
        QVERIFY(!rig.preferences().contains("zorvan.vpn_device.42"));
        QVERIFY(c.hasAccess());
    }

    // refreshVpnDevices disconnects and reloads access with one more request. A failing stop makes
    // it fail with the stop text as a StateError.
    void refreshVpnDevices() {
        ConnectionRig rig;
        ConnectionController& c = connected(rig);
        const int loads = rig.service().requestCount("GET", "/me/vpn-devices");
        runFuture(c.refreshVpnDevices());
        QCOMPARE(c.status(), ConnectionStatus::Disconnected);
        QVERIFY(c.hasAccess());
        QCOMPARE(rig.service().requestCount("GET", "/me/vpn-devices"), loads + 1);

        rig.runtime().setFailStops(1);
        QCOMPARE(stateMessage(failureOf(c.refreshVpnDevices())),
                 "Не удалось остановить VPN. Повторите отключение.");
    }
};

#include "TestMain.h"
ZORVAN_TEST_GUILESS_MAIN(TestConnectionControllerConnect)
#include "tst_connection_controller_connect.moc"
