/*
 * Drives TunnelSupervisor through a scripted Host, Stand, with a test VPN runtime and in-memory
 * stores. It checks the order of steps in a connect attempt, how a stale attempt ends, refusal
 * without a signed-in client, reset, and reconnects after a network change. Stand records every
 * host call, log line and status at notification, and it can hold the access load open so a test
 * can interrupt an attempt midway. The runtime records its stop and start events along with each
 * start's URL and port, and tests report runtime states back by hand. Each Stand reads the
 * preferences and initializes the runtime in its constructor, before any test call.
 */
#include "AsyncTest.h"
#include "TestVpnRuntime.h"

#include "core/api/AccessApi.h"
#include "core/api/ApiClient.h"
#include "core/storage/MemoryPreferencesStore.h"
#include "core/storage/MemorySecretStore.h"
#include "core/storage/TokenStorage.h"
#include "features/access/application/ConnectionAccess.h"
#include "features/access/application/TunnelSupervisor.h"

#include <QTest>

using namespace zorvan;
using namespace zorvan::test;
using namespace std::chrono_literals;

namespace {

// Every scripted access load supplies this manual URL, and the runtime start must receive it
// unchanged.
const QString kLink = QStringLiteral("vless://main@a.example:443");

AccessInfo activeAccess() {
    AccessInfo a;
    a.access = true;
    a.manualUrl = kLink;
    return a;
}

// The supervisor over a scripted host: the host's access load can be held until the test releases
// it, and every call, log line and notification is recorded. No request reaches a service.
class Stand : public TunnelSupervisor::Host {
public:
    // The declaration order is the construction order: tokens needs secrets, client needs tokens,
    // and accessApi needs client and preferences.
    MemorySecretStore secrets;
    TokenStorage tokens{secrets};
    ApiClient client{tokens, QUrl("http://127.0.0.1:9")};
    MemoryPreferencesStore preferences;
    AccessApi accessApi{client, preferences};

    // The auto-switch preference is set before access reads the preferences, so networkChange can
    // turn automatic reconnects off. The raw runtime pointer is kept before ownership moves into
    // the supervisor.
    explicit Stand(bool autoSwitch = true) {
        preferences.setValue(QStringLiteral("zorvan.connection.auto_switch"), autoSwitch);
        auto runtime = std::make_unique<TestVpnRuntime>();
        this->runtime = runtime.get();
        supervisor = std::make_unique<TunnelSupervisor>(*this, state, access, accessApi, std::move(runtime),
                                                        std::chrono::hours(1), 40ms);
        runTask(access.readPreferences(preferences));
        runTask(supervisor->initializeRuntime());
    }

    bool authenticated() const override { return signedIn; }
    std::optional<qint64> clientId() const override { return 42; }
    QFuture<void> initialize() override {
        calls.append(QStringLiteral("initialize"));
        return SharedCompletion::completed();
    }
    // When holdLoads is set, access stays unset and the attempt waits on heldLoad until
    // releaseLoad; each held load replaces the previous heldLoad.
    QFuture<void> loadAccess() override {
        calls.append(QStringLiteral("loadAccess"));
        if (!holdLoads) {
            access.setAccess(activeAccess());
            return SharedCompletion::completed();
        }
        heldLoad = SharedCompletion::create();
        return heldLoad->future();
    }
    void log(ConnectionLogLevel level, const QString& message) override {
        // Prepending keeps the newest line first.
        lines.prepend(ConnectionTypes::levelTag(level) + QLatin1Char(' ') + message);
    }
    // Records the status at the moment of each notification, so tests can compare the whole
    // sequence.
    void notify() override { statuses.append(state.status); }

    // This needs a held load to exist. The access is set before completing so that the resumed
    // attempt finds it.
    void releaseLoad() {
        access.setAccess(activeAccess());
        heldLoad->complete();
    }
    // Connects until the runtime reports a started tunnel.
    void connected() {
        // The connect future ends once the runtime is started, but the status becomes Connected
        // only after the Started report.
        runFuture(supervisor->connect());
        runtime->report(ZorvanVpnRuntimeState::Started);
    }

    bool signedIn = true;
    bool holdLoads = false;
    std::optional<SharedCompletion> heldLoad;
    QStringList calls;
    QStringList lines;                // newest first
    QList<ConnectionStatus> statuses; // at every notification

    ConnectionState state;
    ConnectionAccess access;
    TestVpnRuntime* runtime = nullptr;
    std::unique_ptr<TunnelSupervisor> supervisor;
};

} // namespace

class TestTunnelSupervisor : public QObject {
    Q_OBJECT
private slots:
    // The generation rises as soon as connect is called, before its future ends. The host is
    // initialized before access is loaded, and the runtime is stopped before it starts on the
    // primary port with kLink.
    void attemptStepsInOrder() {
        Stand stand;
        TunnelSupervisor& s = *stand.supervisor;
        const int generation = stand.state.generation;
        const QFuture<void> attempt = s.connect();
        QCOMPARE(stand.state.generation, generation + 1);
        runFuture(attempt);
        QCOMPARE(stand.calls, (QStringList{"initialize", "loadAccess"}));
        QCOMPARE(stand.runtime->events(), (QStringList{"stop", "stop done", "start", "start done"}));
        QCOMPARE(stand.runtime->starts()[0].url, kLink);
        QCOMPARE(stand.runtime->starts()[0].port, TunnelSupervisor::primaryPort);
        QVERIFY(s.runtimeActive());
        QVERIFY(s.connectionRequested());
        QVERIFY(!s.hasPendingAttempt());
        // One notification when the attempt begins, one when it has ended; the runtime's report is next.
        QCOMPARE(stand.statuses,
                 (QList<ConnectionStatus>{ConnectionStatus::Connecting, ConnectionStatus::Connecting}));
        // The Started report turns Connecting into Connected and starts the health monitor.
        stand.runtime->report(ZorvanVpnRuntimeState::Started);
        QCOMPARE(stand.state.status, ConnectionStatus::Connected);
        QVERIFY(s.healthMonitorRunning());
    }

    // These are three ways an attempt goes stale while it waits for access; only the disconnect
    // changes the status.
    void staleAttemptEndsQuietly_data() {
        QTest::addColumn<QString>("interruption");
        QTest::addColumn<ConnectionStatus>("status");
        QTest::newRow("generation raised elsewhere") << "generation" << ConnectionStatus::Connecting;
        QTest::newRow("signed out") << "sign-out" << ConnectionStatus::Connecting;
        QTest::newRow("disconnect") << "disconnect" << ConnectionStatus::Disconnected;
    }
    void staleAttemptEndsQuietly() {
        QFETCH(QString, interruption);
        Stand stand;
        TunnelSupervisor& s = *stand.supervisor;
        stand.holdLoads = true;
        const QFuture<void> attempt = s.connect();
        // QTRY_VERIFY spins the event loop until the attempt has reached loadAccess and is parked
        // on the held load.
        QTRY_VERIFY(stand.heldLoad.has_value()); // the attempt waits for its access
        if (interruption == "generation")
            ++stand.state.generation;
        else if (interruption == "sign-out")
            stand.signedIn = false;
        else
            runFuture(s.disconnect());
        // Releasing after the interruption lets the attempt resume and find that it no longer
        // counts. It must end without an error, a log line or a runtime start.
        stand.releaseLoad();
        runFuture(attempt);
        QTEST(stand.state.status, "status");
        QVERIFY(!stand.state.errorMessage);
        QVERIFY(stand.lines.isEmpty());
        QVERIFY(stand.runtime->starts().isEmpty());
        QVERIFY(!s.runtimeActive());
        QVERIFY(!s.hasPendingAttempt());
    }

    // Both calls return already finished futures, without notifying, raising the generation or
    // calling the host.
    void refusedWithoutASignedInClient() {
        Stand stand;
        stand.signedIn = false;
        TunnelSupervisor& s = *stand.supervisor;
        QVERIFY(s.connect().isFinished());
        QVERIFY(s.reconnect().isFinished());
        QVERIFY(stand.statuses.isEmpty());
        QVERIFY(!s.connectionRequested());
        QCOMPARE(stand.state.generation, 0);
        QVERIFY(stand.calls.isEmpty());
    }

    // Builds up every kind of state: a first health failure, then a second one that switches to
    // the fallback port and starts a reconnect held on its access load, then a scheduled network
    // reconnect. Reset must undo all of it.
    void resetPutsEverythingBack() {
        Stand stand;
        TunnelSupervisor& s = *stand.supervisor;
        stand.connected();
        runFuture(s.registerHealthFailure(QStringLiteral("probe")));
        stand.holdLoads = true; // the fallback reconnect stays under way
        const QFuture<void> fallback = s.registerHealthFailure(QStringLiteral("probe"));
        QCOMPARE(s.connectionPort(), TunnelSupervisor::fallbackPort);
        QCOMPARE(s.healthFailures(), 2);
        QVERIFY(s.hasPendingAttempt());
        s.scheduleNetworkReconnect(QStringLiteral("wifi"));
        QVERIFY(s.networkReconnectScheduled());

        s.reset();
        QCOMPARE(s.connectionPort(), TunnelSupervisor::primaryPort);
        QCOMPARE(s.healthFailures(), 0);
        QVERIFY(!s.hasPendingAttempt());
        QVERIFY(!s.connectionRequested());
        QVERIFY(!s.runtimeActive());
        QVERIFY(!s.healthMonitorRunning());
        QVERIFY(!s.networkReconnectScheduled());
        const int notifications = stand.statuses.size();
        stand.runtime->report(ZorvanVpnRuntimeState::Started); // no attempt any more: ignored
        QCOMPARE(stand.statuses.size(), notifications);
        // The held fallback attempt resumes after the reset and must not start the runtime, so
        // only the start from connected() remains.
        stand.releaseLoad();
        runFuture(fallback);
        QCOMPARE(stand.runtime->starts().size(), 1);
    }

    // A reconnect is scheduled only for a real network label with auto switch on; per the row
    // names, the other two labels mean no network and an unknown network.
    void networkChange_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("autoSwitch");
        QTest::addColumn<bool>("reconnects");
        QTest::newRow("new network") << "ethernet" << true << true;
        QTest::newRow("no network") << "без сети" << true << false;
        QTest::newRow("unknown network") << "не определена" << true << false;
        QTest::newRow("automatic switch off") << "ethernet" << false << false;
    }
    void networkChange() {
        QFETCH(QString, label);
        QFETCH(bool, autoSwitch);
        QFETCH(bool, reconnects);
        Stand stand(autoSwitch);
        TunnelSupervisor& s = *stand.supervisor;
        stand.connected();
        s.scheduleNetworkReconnect(label);
        QCOMPARE(s.networkReconnectScheduled(), reconnects);
        if (reconnects) {
            // Waits for the scheduled reconnect to start the runtime a second time, and the last
            // notified status must be Reconnecting.
            QTRY_COMPARE(stand.runtime->starts().size(), 2);
            QCOMPARE(stand.statuses.last(), ConnectionStatus::Reconnecting);
        } else {
            // Runs the event loop for 100 ms so that a wrongly scheduled reconnect would have had
            // time to start.
            processEventsFor(100ms);
            QCOMPARE(stand.runtime->starts().size(), 1);
            QCOMPARE(stand.state.status, ConnectionStatus::Connected);
        }
    }
};

#include "TestMain.h"
ZORVAN_TEST_GUILESS_MAIN(TestTunnelSupervisor)
#include "tst_tunnel_supervisor.moc"
