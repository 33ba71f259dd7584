/*
 * Drives a ConnectionController through a ConnectionRig (signed-in session, preferences store,
 * connectivity source and demo service) and checks its observable state after each step. The steps
 * cover preference loading and defaults, server selection, access loading and its failures, and
 * the dropping of stale answers on sign-out, account switch or disconnect. They also cover the
 * flag setters, log filtering and export, and the network label. Each slot builds its own rig and
 * controller, so no state carries from one slot to the next. Asynchronous calls are driven to an
 * end with runFuture or failureOf, and changed() is counted with QSignalSpy or a connected lambda
 * to pin down how often listeners are told.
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

// Account id of the demo service's client, used where the service is rigged per account.
constexpr qint64 kClient = DemoService::kClientId;

// Returns microseconds since the epoch (milliseconds × 1000) for a local wall-clock time, as the
// log model's clock takes them. For example, localMicros(9, 5, 7, 100) shows up in an export as
// "[09:05:07]", because the milliseconds are not printed.
qint64 localMicros(int h, int m, int s, int ms = 0) {
    return QDateTime(QDate(2026, 3, 1), QTime(h, m, s, ms), Qt::LocalTime).toMSecsSinceEpoch() * 1000;
}

// Collects line() of each entry in the order logs() gives them, which the expectations below show
// is newest first.
QStringList logLines(const ConnectionController& c) {
    QStringList lines;
    for (const ConnectionLogEntry& e : c.logs())
        lines.append(e.line());
    return lines;
}

} // namespace

// Each private slot is one test case; a slot ending in _data feeds rows to the slot of the same
// name, which reads them with QFETCH or QTEST.
class TestConnectionController : public QObject {
    Q_OBJECT
private slots:
    // With an empty preferences store, initialize supplies the defaults checked below. The rig's
    // connectivity is set to Ethernet so the label is known in advance.
    void firstStartWithoutPreferences() {
        ConnectionRig rig;
        rig.signIn();
        ConnectionController& c = rig.makeController({.connectivity = {ConnectionKind::Ethernet}});
        QVERIFY(!c.isInitialized());
        QCOMPARE(rig.preferencesObtained(), 0); // nothing is read before initialize
        QSignalSpy changed(&c, &ConnectionController::changed);
        runFuture(c.initialize());
        QVERIFY(c.isInitialized());
        QCOMPARE(changed.size(), 1);
        QCOMPARE(c.mode(), ConnectionMode::Smart);
        QVERIFY(c.autoSwitchOnNetworkChange());
        QVERIFY(c.fallbackEnabled());
        QVERIFY(c.showDetailedLogs());
        QVERIFY(!c.selectedServerCode());
        QCOMPARE(c.connectionPort(), 10807);
        QCOMPARE(c.networkLabel(), "ethernet");
        QCOMPARE(c.status(), ConnectionStatus::Idle);
        QCOMPARE(c.logCount(), 0); // the first label is taken silently
        QVERIFY(!c.hasAccess());
        runFuture(c.initialize()); // once done, it completes at once
        // Both counters stay at 1, so the second initialize neither reads the store again nor
        // queries connectivity again.
        QCOMPARE(rig.preferencesObtained(), 1);
        QCOMPARE(rig.connectivity().checks(), 1);
    }

    // mode and server are QVariant so that an invalid QVariant means "key not written". flags
    // writes all three booleans at once. The rows show that only lowercase "manual" selects manual
    // mode, that a server of spaces is treated as absent, and that any other stored server keeps
    // its surrounding spaces.
    void storedPreferences_data() {
        QTest::addColumn<QVariant>("mode");
        QTest::addColumn<QVariant>("server");
        QTest::addColumn<bool>("flags");
        QTest::addColumn<ConnectionMode>("expectedMode");
        QTest::addColumn<QString>("expectedServer"); // empty: none

        QTest::newRow("manual with a server")
            << QVariant("manual") << QVariant("nl-ams") << false << ConnectionMode::Manual << "nl-ams";
        QTest::newRow("MANUAL counts as smart")
            << QVariant("MANUAL") << QVariant() << true << ConnectionMode::Smart << "";
        QTest::newRow("server of spaces ignored")
            << QVariant("manual") << QVariant("   ") << true << ConnectionMode::Manual << "";
        QTest::newRow("server kept untrimmed")
            << QVariant("smart") << QVariant(" de ") << true << ConnectionMode::Smart << " de ";
    }
    void storedPreferences() {
        QFETCH(QVariant, mode);
        QFETCH(QVariant, server);
        QFETCH(bool, flags);
        ConnectionRig rig;
        rig.signIn();
        // Only valid values are written, so an absent key exercises the default path.
        if (mode.isValid())
            rig.preferences().setValue("zorvan.connection.mode", mode);
        if (server.isValid())
            rig.preferences().setValue("zorvan.connection.server", server);
        // The false rows prove that a stored false overrides the default of true seen in
        // firstStartWithoutPreferences.
        rig.preferences().setValue("zorvan.connection.auto_switch", flags);
        rig.preferences().setValue("zorvan.connection.fallback", flags);
        rig.preferences().setValue("zorvan.connection.detailed_logs", flags);
        ConnectionController& c = rig.makeController();
        runFuture(c.initialize());
        QTEST(c.mode(), "expectedMode");
        // value_or(QString()) maps "no selection" to an empty string, which is the
        // empty-means-none convention of the expectedServer column.
        QTEST(c.selectedServerCode().value_or(QString()), "expectedServer");
        QCOMPARE(c.autoSwitchOnNetworkChange(), flags);
        QCOMPARE(c.fallbackEnabled(), flags);
        QCOMPARE(c.showDetailedLogs(), flags);
    }

    // A blank stored server yields no selection, and the first access load fills it with the first
    // available server and writes that back.
    void blankStoredServerReplacedAfterFirstLoad() {
        ConnectionRig rig;
        rig.signIn();
        rig.preferences().setValue("zorvan.connection.server", "   ");
        ConnectionController& c = rig.makeController();
        runFuture(c.loadAccess());
        QVERIFY(c.hasAccess());
        const QList<AccessServerInfo> available = c.availableServers();
        QVERIFY(!available.isEmpty());
        QCOMPARE(c.selectedServerCode(), std::optional<QString>(available.first().code));
        // QTRY_COMPARE polls, because the write-back may land after loadAccess's future has
        // finished.
        QTRY_COMPARE(rig.preferences().value("zorvan.connection.server").toString(), available.first().code);
        // Only the access-updated line is logged, so replacing the selection adds no line of its
        // own.
        QCOMPARE(logLines(c), QStringList{"[INF] Конфигурация доступа обновлена"});
    }

    // A stored manual choice that is not among the available servers is replaced by the first one
    // on load. A valid choice is kept across the next load.
    void choiceNotAmongEnabledIsReplaced() {
        ConnectionRig rig;
        rig.signIn();
        rig.preferences().setValue("zorvan.connection.mode", "manual");
        rig.preferences().setValue("zorvan.connection.server", "gone-location");
        ConnectionController& c = rig.makeController();
        runFuture(c.loadAccess());
        const QString first = c.availableServers().first().code;
        QCOMPARE(c.selectedServerCode(), std::optional<QString>(first));
        QCOMPARE(c.currentServer()->code, first);
        QTRY_COMPARE(rig.preferences().value("zorvan.connection.server").toString(), first);

        // A valid choice survives the next load.
        const QString second = c.availableServers().last().code;
        // selectServer persists the code, so the following reload restores the second server
        // instead of falling back to the first.
        runFuture(c.selectServer(second));
        runFuture(c.loadAccess());
        QCOMPARE(c.selectedServerCode(), std::optional<QString>(second));
    }

    // loadAccess first needs initialize. While the store is unavailable, initialize fails, and the
    // failure reaches the caller as a StorageError and is also recorded as state and a single log
    // line.
    void initializeRetriedAfterFailure() {
        ConnectionRig rig;
        rig.signIn();
        ConnectionController& c = rig.makeController();
        rig.setPreferencesUnavailable(true);
        QSignalSpy changed(&c, &ConnectionController::changed);
        const std::exception_ptr failure = failureOf(c.loadAccess());
        QVERIFY(errorAs<StorageError>(failure));
        QVERIFY(!c.isInitialized());
        QCOMPARE(c.errorMessage(),
                 std::optional<QString>("Не удалось инициализировать состояние подключения"));
        QCOMPARE(logLines(c), QStringList{"[ERR] Не удалось инициализировать состояние подключения"});
        QCOMPARE(changed.size(), 1);
        QVERIFY(errorAs<StorageError>(failureOf(c.setSmartMode()))); // waits for initialize, changes nothing
        // No device request was sent, so a failed initialize stops everything before the network.
        QCOMPARE(rig.service().requestCount("GET", "/me/vpn-devices"), 0);

        rig.setPreferencesUnavailable(false);
        runFuture(c.loadAccess());
        QVERIFY(c.isInitialized());
        QVERIFY(c.hasAccess());
        // Three reads: the failed load, the failed setSmartMode and the final load each tried
        // initialize, so a failure is not remembered and a later call retries.
        QCOMPARE(rig.preferencesObtained(), 3);
    }

    // Calls made while a load is pending get the same pending load. A call made after it has ended
    // starts a new request.
    void loadsShareOneRequestPerGeneration() {
        ConnectionRig rig;
        rig.signIn();
        ConnectionController& c = rig.makeController();
        QSignalSpy changed(&c, &ConnectionController::changed);
        const QFuture<void> a = c.loadAccess();
        const QFuture<void> b = c.loadAccess();
        runFuture(a);
        runFuture(b);
        QCOMPARE(rig.service().requestCount("GET", "/me/vpn-devices"), 1);
        QVERIFY(c.hasAccess());
        // 301 is the device the demo service gives the client account.
        QCOMPARE(c.access()->deviceId, std::optional<qint64>(301));
        QVERIFY(!c.isLoadingAccess());
        QVERIFY(!c.errorMessage());
        runFuture(c.loadAccess()); // the earlier load has ended: a new one
        QCOMPARE(rig.service().requestCount("GET", "/me/vpn-devices"), 2);
    }

    // setup selects how the demo service is rigged. message is the text expected in errorMessage
    // and as the newest log line. A server detail is shown as given. A non-JSON body or a JSON
    // body of the wrong shape falls back to the generic text.
    void loadFailures_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message");
        QTest::newRow("server detail") << "detail"
                                       << "Сервис на обслуживании";
        QTest::newRow("no detail") << "no-detail"
                                   << "Не удалось загрузить данные подключения";
        QTest::newRow("device not ready")
            << "not-ready"
            << "Выбранное VPN-устройство недоступно. Проверьте вкладку «Устройства»";
        QTest::newRow("malformed answer") << "malformed"
                                          << "Не удалось загрузить данные подключения";
    }
    void loadFailures() {
        QFETCH(QString, setup);
        QFETCH(QString, message);
        ConnectionRig rig;
        rig.signIn();
        ConnectionController& c = rig.makeController();
        runFuture(c.loadAccess());
        // The first load succeeds, so the test also checks that a failed reload clears access that
        // was already held.
        QVERIFY(c.hasAccess());
        if (setup == "detail")
            rig.service().failNext("/me/vpn-devices", 1, 503, Json{{"detail", message.toStdString()}});
        else if (setup == "no-detail")
            rig.service().failNextRaw("/me/vpn-devices", 1, 502, "<html>bad gateway</html>", "text/html");
        else if (setup == "not-ready")
            rig.service().setVpnDevicesReady(kClient, false);
        else
            rig.service().failNextRaw("/me/vpn-devices", 1, 200, R"({"devices": 1})", "application/json");
        runFuture(c.loadAccess()); // the failure is reported through the state, not to the caller
        QVERIFY(!c.hasAccess());
        QCOMPARE(c.errorMessage(), std::optional<QString>(message));
        QCOMPARE(c.logs().first().line(), "[ERR] " + message);
        QVERIFY(!c.isLoadingAccess());
    }

    // A sign-out that starts while a load is pending must reset the controller at once and must
    // drop the answer that arrives later. The answer is delayed 150 ms to stay pending.
    void signOutDuringPendingLoadDropsTheAnswer() {
        ConnectionRig rig;
        rig.signIn();
        ConnectionController& c = rig.makeController();
        runFuture(c.initialize());
        rig.service().setDelay("/me/vpn-devices", 150);
        const QFuture<void> load = c.loadAccess();
        QVERIFY(c.isLoadingAccess());
        // Leaves a log line behind, so the reset can be seen emptying the log.
        ConnectionControllerProbe::logWarning(c, "before sign-out");

        QList<bool> loadingOrAccess; // at every notification after the sign-out began
        // Connected only after the warning, so the lambda sees only notifications from the
        // sign-out onward.
        QObject::connect(&c, &ConnectionController::changed, &c,
                         [&] { loadingOrAccess.append(c.isLoadingAccess() || c.hasAccess()); });
        const QFuture<void> logout = rig.session().logout();
        // The start of the sign-out resets at once.
        QCOMPARE(c.status(), ConnectionStatus::Idle);
        QCOMPARE(c.logCount(), 0);
        QVERIFY(!c.isLoadingAccess());
        runFuture(logout);
        runFuture(load);
        // One request was sent and its answer did arrive; the checks that follow show it was
        // dropped.
        QCOMPARE(rig.service().requestCount("GET", "/me/vpn-devices"), 1);
        // Gives any queued delivery of the stale answer time to show itself before the checks.
        processEventsFor(std::chrono::milliseconds(50));
        QVERIFY(!c.hasAccess());
        QVERIFY(!c.isLoadingAccess());
        QVERIFY(!c.errorMessage());
        QCOMPARE(c.logCount(), 0);
        QCOMPARE(c.status(), ConnectionStatus::Idle);
        QVERIFY(!loadingOrAccess.isEmpty());
        QVERIFY(!loadingOrAccess.contains(true));
    }

    // The new account's load starts while the old account's request is still in flight. The old
    // answer must neither apply its access nor clear the loading flag that now belongs to the new
    // load.
    void accountSwitchLeavesTheNewLoadAlone() {
        ConnectionRig rig;
        rig.signIn(kClient);
        ConnectionController& c = rig.makeController();
        runFuture(c.initialize());
        // 200 ms keeps the first request pending across the 60 ms wait and the account switch.
        rig.service().setDelay("/me/vpn-devices", 200);
        const QFuture<void> oldLoad = c.loadAccess();
        processEventsFor(std::chrono::milliseconds(60)); // the first request is on its way

        // Another account signs in: the controller starts that account's load by itself.
        rig.signIn(DemoService::kAdminId);
        QVERIFY(c.isLoadingAccess());
        QVERIFY(QTest::qWaitFor([&] { return oldLoad.isFinished(); }, 5000));
        // The first account's late answer is dropped and leaves the new load's flag set.
        QVERIFY(c.isLoadingAccess());
        QVERIFY(!c.hasAccess());
        QTRY_VERIFY_WITH_TIMEOUT(c.hasAccess(), 5000);
        QVERIFY(!c.isLoadingAccess());
        QCOMPARE(c.access()->deviceId, std::optional<qint64>(311)); // the administrator's legacy device
        // One line only, so the dropped answer logged nothing.
        QCOMPARE(logLines(c), QStringList{"[INF] Конфигурация доступа обновлена"});
    }

    // disconnect makes the pending load stale. Its late failure must not set an error, log a line
    // or clear the flag of the load that started after the disconnect.
    void disconnectDropsThePendingLoad() {
        ConnectionRig rig;
        rig.signIn();
        ConnectionController& c = rig.makeController();
        runFuture(c.initialize());
        // The first load fails late; the second one is still waiting when that failure arrives.
        rig.service().setDelay("/me/vpn-devices", 150);
        // failNext with count 1 fails only the first request; the delay applies to both, so the
        // second answer comes after the stale failure.
        rig.service().failNext("/me/vpn-devices", 1, 500, Json{{"detail", "Устаревший ответ"}});
        const QFuture<void> oldLoad = c.loadAccess();
        processEventsFor(80ms);
        runFuture(c.disconnect()); // raises the generation: the pending load's outcome is stale
        QVERIFY(!c.isLoadingAccess());
        const QFuture<void> newLoad = c.loadAccess();
        QVERIFY(c.isLoadingAccess());
        QVERIFY(QTest::qWaitFor([&] { return oldLoad.isFinished(); }, 5000));
        QVERIFY(!newLoad.isFinished());
        QVERIFY(c.isLoadingAccess());
        QVERIFY(!c.errorMessage());
        QCOMPARE(c.logCount(), 0);
        runFuture(newLoad);
        QVERIFY(c.hasAccess());
        QVERIFY(!c.isLoadingAccess());
        QCOMPARE(logLines(c), QStringList{"[INF] Конфигурация доступа обновлена"});
    }

    // A profile refresh through the session must not count as a session change: no notification,
    // no change in generation, and no reload of access.
    void profileRefreshLeavesTheControllerUntouched() {
        ConnectionRig rig;
        rig.signIn();
        ConnectionController& c = rig.makeController();
        runFuture(c.loadAccess());
        // Read through the probe, so the test can show that the generation did not change.
        const int generation = ConnectionControllerProbe::generation(c);
        const int logCount = c.logCount();
        QSignalSpy changed(&c, &ConnectionController::changed);
        runTask(rig.session().refreshMe());
        processEventsFor(std::chrono::milliseconds(20));
        QCOMPARE(changed.size(), 0);
        QCOMPARE(ConnectionControllerProbe::generation(c), generation);
        QVERIFY(c.hasAccess());
        QCOMPARE(c.logCount(), logCount);
        QCOMPARE(rig.service().requestCount("GET", "/me/vpn-devices"), 1);
    }

    // A controller created while signed out starts its own access load when a sign-in happens.
    // Loading access does not connect, so the status stays Idle.
    void signInLoadsAccessByItself() {
        ConnectionRig rig;
        ConnectionController& c = rig.makeController(); // created signed out
        rig.signIn();
        QTRY_VERIFY_WITH_TIMEOUT(c.hasAccess(), 5000);
        QCOMPARE(c.status(), ConnectionStatus::Idle);
    }

    // selectServer switches to manual mode and persists both mode and code. Smart mode keeps the
    // stored choice but reports the first available server as current, and manual mode brings the
    // choice back.
    void selectionAndModes() {
        ConnectionRig rig;
        rig.signIn();
        ConnectionController& c = rig.makeController();
        runFuture(c.loadAccess());
        const QList<AccessServerInfo> available = c.availableServers();
        QVERIFY(available.size() >= 2);
        const AccessServerInfo second = available[1];
        QCOMPARE(c.currentServer()->code, available[0].code);

        QSignalSpy changed(&c, &ConnectionController::changed);
        runFuture(c.selectServer(second.code));
        // Selecting a server gives listeners exactly one notification.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(c.mode(), ConnectionMode::Manual);
        QCOMPARE(c.currentServer()->code, second.code);
        QCOMPARE(rig.preferences().value("zorvan.connection.mode").toString(), "manual");
        QCOMPARE(rig.preferences().value("zorvan.connection.server").toString(), second.code);
        QCOMPARE(c.logs().first().line(),
                 "[INF] Выбрана локация: " + ConnectionController::_serverTitle(second));

        runFuture(c.setSmartMode());
        QCOMPARE(c.mode(), ConnectionMode::Smart);
        QCOMPARE(c.selectedServerCode(), std::optional<QString>(second.code)); // the choice stays
        QCOMPARE(c.currentServer()->code, available[0].code);
        QCOMPARE(rig.preferences().value("zorvan.connection.mode").toString(), "smart");
        QCOMPARE(c.logs().first().line(), "[INF] Включён умный режим");

        runFuture(c.setManualMode());
        QCOMPARE(c.currentServer()->code, second.code);
        QCOMPARE(c.logs().first().line(), "[INF] Включён ручной режим");

        runFuture(c.selectServer("unknown-code")); // not among the available: logged by its code
        QCOMPARE(c.logs().first().line(), "[INF] Выбрана локация: unknown-code");
        // An unknown code is stored as the choice, but the current server falls back to the first
        // available one.
        QCOMPARE(c.currentServer()->code, available[0].code);
    }

    // Manual mode with no selection picks the first available server, but only once access exists.
    // Before that there is nothing to pick, and the selection stays empty.
    void manualModeTakesTheFirstLocation() {
        ConnectionRig rig;
        rig.signIn();
        ConnectionController& c = rig.makeController();
        runFuture(c.initialize());
        runFuture(c.setManualMode()); // no access yet: nothing to choose
        QVERIFY(!c.selectedServerCode());
        rig.preferences().remove("zorvan.connection.server");
        runFuture(c.loadAccess());
        // Clears the selection the load made, so the second setManualMode is the call that must
        // choose.
        ConnectionControllerProbe::setSelectedServerCode(c, std::nullopt);
        runFuture(c.setManualMode());
        QCOMPARE(c.selectedServerCode(), std::optional<QString>(c.availableServers().first().code));
        QCOMPARE(rig.preferences().value("zorvan.connection.server").toString(),
                 c.availableServers().first().code);
    }

    // Each row gives the preference key and the log text for the on and off states of one flag.
    void flagSetters_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("onLine");
        QTest::addColumn<QString>("offLine");
        QTest::newRow("detailed logs") << "zorvan.connection.detailed_logs"
                                       << "Подробный журнал включён"
                                       << "Подробный журнал отключён";
        QTest::newRow("fallback") << "zorvan.connection.fallback"
                                  << "Резервный маршрут включён"
                                  << "Резервный маршрут отключён";
        QTest::newRow("auto switch") << "zorvan.connection.auto_switch"
                                     << "Автопереключение при смене сети включено"
                                     << "Автопереключение при смене сети отключено";
    }
    void flagSetters() {
        QFETCH(QString, key);
        QFETCH(QString, onLine);
        QFETCH(QString, offLine);
        ConnectionRig rig;
        rig.signIn();
        ConnectionController& c = rig.makeController();
        // Picks the setter by key suffix, so each row drives its own flag through the same steps;
        // get mirrors it for the getter.
        const auto set = [&](bool value) {
            if (key.endsWith("detailed_logs"))
                return c.setShowDetailedLogs(value);
            if (key.endsWith("fallback"))
                return c.setFallbackEnabled(value);
            return c.setAutoSwitchOnNetworkChange(value);
        };
        const auto get = [&] {
            if (key.endsWith("detailed_logs"))
                return c.showDetailedLogs();
            if (key.endsWith("fallback"))
                return c.fallbackEnabled();
            return c.autoSwitchOnNetworkChange();
        };
        // Every flag defaults to true, so setting false first is a real change that gets logged.
        runFuture(set(false));
        QVERIFY(!get());
        QCOMPARE(rig.preferences().value(key), QVariant(false));
        runFuture(set(true));
        QVERIFY(get());
        QCOMPARE(rig.preferences().value(key), QVariant(true));
        // Newest first: the second call's line heads the list.
        QCOMPARE(logLines(c), (QStringList{"[INF] " + onLine, "[INF] " + offLine}));

        // A failed write leaves the field changed and tells no listener.
        rig.preferences().setFailWrites(true);
        QSignalSpy changed(&c, &ConnectionController::changed);
        QVERIFY(errorAs<StorageError>(failureOf(set(false))));
        QVERIFY(!get());
        QCOMPARE(changed.size(), 0);
    }

    // With detailed logs off, the two info lines carrying the "Health monitor:" and "connect:"
    // prefixes are dropped. The warning, the error and the plain info line are kept. The network
    // line and the toggle's own line are logged too.
    void detailedLogsFilter() {
        ConnectionRig rig;
        rig.signIn();
        ConnectionController& c = rig.makeController();
        runFuture(c.setShowDetailedLogs(false));
        ConnectionControllerProbe::logInfo(c, "Health monitor: запущен");
        ConnectionControllerProbe::logInfo(c, "connect: start");
        ConnectionControllerProbe::logInfo(c, "Подключено");
        ConnectionControllerProbe::logWarning(c, "Health monitor: warning stays");
        ConnectionControllerProbe::logError(c, "connect: error stays");
        // Changes the network label, which adds an info line that the filter keeps.
        rig.connectivity().report({ConnectionKind::Ethernet});
        QCOMPARE(logLines(c), (QStringList{"[INF] Сеть: ethernet", "[ERR] connect: error stays",
                                           "[WRN] Health monitor: warning stays", "[INF] Подключено",
                                           "[INF] Подробный журнал отключён"}));
        runFuture(c.setShowDetailedLogs(true));
        ConnectionControllerProbe::logInfo(c, "Health monitor: запущен");
        // Once detailed logs are back on, the same info line that was dropped earlier is logged.
        QCOMPARE(c.logs().first().line(), "[INF] Health monitor: запущен");
    }

    // exportLogs joins the entries newest first, each as "[hh:mm:ss] " plus its line, separated by
    // newlines with none at the end, and gives an empty string for an empty log. The clock is
    // swapped before each write so every entry gets a known time.
    void exportFormatAndOrder() {
        ConnectionRig rig;
        rig.signIn();
        ConnectionController& c = rig.makeController();
        QCOMPARE(c.exportLogs(), QString());
        c.logModel()->setClock([] { return localMicros(9, 5, 7, 100); });
        runFuture(c.setFallbackEnabled(false));
        runFuture(c.setFallbackEnabled(true));
        c.logModel()->setClock([] { return localMicros(9, 5, 8); });
        ConnectionControllerProbe::logWarning(c, "Основной канал: сбой (1/2)");
        QCOMPARE(c.exportLogs(), "[09:05:08] [WRN] Основной канал: сбой (1/2)\n"
                                 "[09:05:07] [INF] Резервный маршрут включён\n"
                                 "[09:05:07] [INF] Резервный маршрут отключён");
        // recentLogLines(n) returns the n newest lines without timestamps.
        QCOMPARE(c.recentLogLines(2),
                 (QStringList{"[WRN] Основной канал: сбой (1/2)", "[INF] Резервный маршрут включён"}));
        QSignalSpy changed(&c, &ConnectionController::changed);
        c.clearLogs();
        // clearLogs notifies listeners once and empties the attached model too.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(c.exportLogs(), QString());
        QCOMPARE(c.logModel()->rowCount(), 0);
    }

    // The model inserts one row per new entry, with row 0 the newest, and a sign-out empties it
    // through a single reset rather than row removals.
    void logModelFollowsTheController() {
        ConnectionRig rig;
        rig.signIn();
        ConnectionController& c = rig.makeController();
        ConnectionLogModel* model = c.logModel();
        QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(model, &QAbstractItemModel::modelReset);
        runFuture(c.loadAccess());
        runFuture(c.setSmartMode());
        // Two insertions, one for the access-updated line and one for the smart-mode line.
        QCOMPARE(inserted.size(), 2);
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(model->data(model->index(0), ConnectionLogModel::MessageRole).toString(),
                 "Включён умный режим");
        QCOMPARE(model->data(model->index(1), ConnectionLogModel::MessageRole).toString(),
                 "Конфигурация доступа обновлена");
        runFuture(rig.session().logout()); // a sign-out empties the log
        QCOMPARE(reset.size(), 1);
        QCOMPARE(model->rowCount(), 0);
    }

    // The rig's default connectivity gives "wifi". Adding Ethernet after Wifi keeps that label, so
    // nothing happens. A None among the kinds gives the no-network label even with Wifi present,
    // and a lone Vpn gives the other-network label. Each change of label logs one line.
    void networkLabel() {
        ConnectionRig rig;
        rig.signIn();
        ConnectionController& c = rig.makeController();
        runFuture(c.initialize());
        QCOMPARE(c.networkLabel(), "wifi");
        QSignalSpy changed(&c, &ConnectionController::changed);
        rig.connectivity().report({ConnectionKind::Wifi, ConnectionKind::Ethernet}); // same label: nothing
        QCOMPARE(changed.size(), 0);
        rig.connectivity().report({ConnectionKind::Wifi, ConnectionKind::None});
        QCOMPARE(c.networkLabel(), "без сети");
        QCOMPARE(changed.size(), 1);
        rig.connectivity().report({ConnectionKind::Vpn});
        QCOMPARE(c.networkLabel(), "другая сеть");
        QCOMPARE(logLines(c), (QStringList{"[INF] Сеть: другая сеть", "[INF] Сеть: без сети"}));
    }
};

#include "TestMain.h"
ZORVAN_TEST_GUILESS_MAIN(TestConnectionController)
#include "tst_connection_controller.moc"
