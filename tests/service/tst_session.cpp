/*
 * Tests SessionController's restore at start, token renewal, sign-out and handling of late
 * answers. The session runs against a fake service (ServiceHarness) whose faults, delays and held
 * answers each test sets up. A MemorySecretStore records what stays stored. A Router wired to the
 * session shows which page the person would see. Restart rebuilds the whole client stack over the
 * same secret store, so a test can check what the next start of the program does with whatever a
 * failure left behind.
 */
#include "AsyncTest.h"
#include "FakeConnectivityMonitor.h"
#include "ServiceHarness.h"

#include "app/Router.h"
#include "core/api/ApiError.h"
#include "core/api/ErrorMessages.h"

#include <QSignalSpy>
#include <QTest>

using namespace zorvan;
using namespace zorvan::test;
using demo::DemoService;
using Op = MemorySecretStore::Op;
using Status = SessionController::Status;

namespace {
// Qt sends a request again, twice at most, when the peer closes the connection before answering.
constexpr int qtResendAttempts = 3;
const QString refreshPath = QStringLiteral("/app/auth/refresh");
const QString logoutPath = QStringLiteral("/app/auth/logout");
// The key of the stored token pair; tests write it as JSON with "a" for the access token and "r"
// for the refresh token, and an empty "a" means only the refresh token is kept.
const QString pairKey = QStringLiteral("auth_tokens_v2");

// Adds the older separate token entries and the device id. Tests that clear the pair then expect
// only the device id to remain, so clearing must also remove the older token entries.
void seedOlderEntries(MemorySecretStore& secrets) {
    secrets.setEntry(QStringLiteral("access_token"), QStringLiteral("older-access"));
    secrets.setEntry(QStringLiteral("refresh_token"), QStringLiteral("older-refresh"));
    secrets.setEntry(QStringLiteral("zorvan_device_uid"), QStringLiteral("zorvan-linux-1"));
}

// The key list expected after a pair has been cleared: the device id survives every clearing.
const QStringList onlyDeviceId{QStringLiteral("zorvan_device_uid")};

// The Authorization header value the tests expect for a given access token.
QByteArray bearer(const QString& token) {
    return "Bearer " + token.toUtf8();
}

// A router that follows the session, as the window's does.
std::unique_ptr<Router> routerFor(SessionController& session) {
    // The lambda keeps a reference to the session, so the returned router must not outlive it.
    // Connecting with the router as receiver drops the connection when the router is destroyed.
    auto router = std::make_unique<Router>(Router::SessionSource([&session] {
        return Router::SessionState{session.status(), session.isAdmin()};
    }));
    QObject::connect(&session, &SessionController::changed, router.get(), &Router::refresh);
    return router;
}

// The program started again over the same secret store: a new client stack that restores the session.
struct Restart {
    // Members are built in declaration order, each from the ones before it; router comes last, so
    // it is destroyed first and never reads a destroyed session. restoreSession finishes inside
    // the constructor, so the router already shows the restored page.
    Restart(MemorySecretStore& secrets, const QUrl& baseUrl)
        : tokens(secrets), api(tokens, baseUrl, ServiceHarness::testTimeouts()), profileApi(api),
          authApi(api, tokens), session(tokens, profileApi, authApi), router(routerFor(session)) {
        runTask(session.restoreSession());
    }
    TokenStorage tokens;
    ApiClient api;
    ProfileApi profileApi;
    AuthApi authApi;
    SessionController session;
    std::unique_ptr<Router> router;
};

// Records (status, isLoggingOut) at every notification.
struct Observed {
    Status status;
    bool loggingOut;
    bool operator==(const Observed&) const = default;
};
} // namespace

class TestSession : public QObject {
    Q_OBJECT
private slots:
    // Only an older access token and no refresh token: restore must end unauthenticated without
    // any request, and without removing what is stored.
    void restoreWithoutTokens() {
        ServiceHarness h;
        h.secrets.setEntry(QStringLiteral("access_token"), QStringLiteral("older-access-only"));
        QSignalSpy changed(h.session.get(), &SessionController::changed);
        QCOMPARE(h.session->status(), Status::Unknown);

        runTask(h.session->restoreSession());

        QCOMPARE(h.session->status(), Status::Unauthenticated);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(h.service.requests().size(), 0);
        QVERIFY(h.secrets.keysOf(Op::Remove).isEmpty()); // tokens left as they are
    }

    void restoreWithBothTokens_data() {
        QTest::addColumn<qint64>("clientId");
        QTest::addColumn<bool>("isAdmin");
        QTest::newRow("client") << DemoService::kClientId << false;
        QTest::newRow("administrator") << DemoService::kAdminId << true;
    }
    // With a working pair, the restore is settled by a single check of the profile, with no
    // renewal.
    void restoreWithBothTokens() {
        QFETCH(qint64, clientId);
        QFETCH(bool, isAdmin);
        ServiceHarness h;
        h.signIn(clientId);
        QSignalSpy changed(h.session.get(), &SessionController::changed);

        runTask(h.session->restoreSession());

        QCOMPARE(h.session->status(), Status::Authenticated);
        QVERIFY(h.session->isAuthenticated());
        QCOMPARE(h.session->isAdmin(), isAdmin);
        QCOMPARE(h.session->clientId(), std::optional<qint64>(clientId));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(h.service.requestCount("POST", refreshPath), 0);
    }

    void restoreWithRefreshTokenOnly_data() {
        QTest::addColumn<bool>("renewalWorks");
        QTest::newRow("renewal succeeds") << true;
        QTest::newRow("renewal refused") << false;
    }
    // The pair holds only a refresh token. When the token is one the service doesn't know, the
    // renewal is refused. Either way exactly one renewal is sent.
    void restoreWithRefreshTokenOnly() {
        QFETCH(bool, renewalWorks);
        ServiceHarness h;
        const auto pair = h.signIn();
        seedOlderEntries(h.secrets);
        const QString refresh = renewalWorks ? pair.refreshToken : QStringLiteral("unknown-refresh");
        h.secrets.setEntry(pairKey, QStringLiteral(R"({"a":"","r":"%1"})").arg(refresh));

        runTask(h.session->restoreSession());

        QCOMPARE(h.service.requestCount("POST", refreshPath), 1);
        if (renewalWorks) {
            QCOMPARE(h.session->status(), Status::Authenticated);
            const auto me = h.service.requests("GET", "/me");
            QCOMPARE(me.size(), 1);
            // The profile check uses the renewed access token, which is read back from storage
            // here.
            QCOMPARE(me[0].header("Authorization"), "Bearer " + h.storedAccessToken().toUtf8());
        } else {
            QCOMPARE(h.session->status(), Status::Unauthenticated);
            QCOMPARE(h.service.requestCount("GET", "/me"), 0);
            // The refusal cleared the pair and the older entries, leaving only the device id.
            QCOMPARE(h.secrets.entries().keys(), onlyDeviceId);
        }
    }

    // Every kind of failure, where the pair is checked at start ("/me"), renewed at start (only the
    // refresh token stored) and renewed during a session: the service's refusals clear the pair, a
    // service out of reach keeps it. Then the next start with the service back shows where that leads.
    void failureKinds_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("kept");
        for (const char* where : {"start", "start renewal", "session renewal"}) {
            for (const char* fault : {"dropped", "refused", "time-out", "503"})
                QTest::addRow("%s: %s", where, fault) << QString(where) << QString(fault) << true;
            for (const char* fault : {"400", "401", "403", "unreadable"})
                QTest::addRow("%s: %s", where, fault) << QString(where) << QString(fault) << false;
        }
    }
    void failureKinds() {
        QFETCH(QString, where);
        QFETCH(QString, fault);
        QFETCH(bool, kept);
        const bool timeOut = fault == QLatin1String("time-out");
        // The time-out row gets short transfer limits scaled by slowdown, and every other row uses
        // the harness defaults. With slowdown 1 the limit is 1000 ms while the answer is delayed
        // 4000 ms, so it always arrives too late.
        const std::chrono::milliseconds transfer(1000 * slowdown);
        ServiceHarness h(timeOut ? ApiTimeouts{std::chrono::seconds(8), transfer, transfer}
                                 : ServiceHarness::testTimeouts());
        const auto pair = h.signIn();
        const auto router = routerFor(*h.session);
        const bool atStart = where.startsWith(QLatin1String("start"));
        // At start the check is "/me" unless only a refresh token is stored; during a session the
        // failing request is always the renewal.
        const QString path = where == QLatin1String("start") ? QStringLiteral("/me") : refreshPath;
        if (where == QLatin1String("start renewal"))
            h.secrets.setEntry(pairKey, QStringLiteral(R"({"a":"","r":"%1"})").arg(pair.refreshToken));
        // During a session: restore succeeds first, then the service expires the access tokens, so
        // the next request gets a 401 and starts a renewal.
        if (!atStart) {
            runTask(h.session->restoreSession());
            QCOMPARE(router->currentPath(), QString("/home"));
            h.service.expireAccessTokens();
        }
        // Seeded after the restore, so storedBefore includes the older entries and a kept outcome
        // must leave them untouched as well.
        seedOlderEntries(h.secrets);
        const auto storedBefore = h.secrets.entries();

        // Exactly one fault per row. "dropped" drops 10 times, more than the resends the Qt
        // comment allows, so every attempt fails. "refused" during a session holds the page's
        // answer, and the remaining codes come from the row name, e.g. "503" becomes
        // failNext(path, 1, 503).
        if (fault == QLatin1String("dropped"))
            h.service.dropNext(path, 10); // Qt sends a request again when its connection breaks
        else if (fault == QLatin1String("refused") && atStart)
            h.service.setUnreachable(true);
        else if (timeOut) {
            // An answer that would have been taken, had it come in time.
            const Json late = path == QLatin1String("/me")
                                  ? Json{{"client", {{"id", 42}}}, {"is_admin", false}}
                                  : Json{{"access_token", "late-access"}, {"refresh_token", "late-refresh"}};
            h.service.failNext(path, 1, 200, late);
            h.service.setDelay(path, int(transfer.count()) * 4);
        } else if (fault == QLatin1String("unreadable"))
            h.service.failNextRaw(path, 1, 200, "<html><body>Bad gateway</body></html>", "text/html");
        else if (fault == QLatin1String("401") && path == QLatin1String("/me"))
            h.service.failNext(path, 2, 401); // the renewal works, the repetition is refused again
        else if (fault != QLatin1String("refused"))
            h.service.failNext(path, 1, fault.toInt());
        else
            h.service.holdAnswers("/me/devices"); // the 401 comes on an open connection, see below

        if (atStart) {
            // The restore gets up to 20 s scaled by slowdown, since the time-out and dropped rows
            // take several round trips.
            runTask(h.session->restoreSession(), std::chrono::seconds(20 * slowdown));
            QCOMPARE(h.session->status(), Status::Unauthenticated);
            QCOMPARE(router->currentPath(), QString("/login"));
            // restoreInterrupted tells kept from cleared: it is set only when the pair survived
            // and can be checked again.
            QCOMPARE(h.session->restoreInterrupted(), kept);
        } else {
            // A page's request meets the 401 that starts the renewal.
            QCoro::Task<Json> request = h.api->get("/me/devices");
            if (fault == QLatin1String("refused")) {
                // Its 401 is on its way when the service stops taking connections: the renewal's
                // new connection is refused.
                QTRY_COMPARE_WITH_TIMEOUT(h.service.heldAnswerCount(), 1, 8000 * slowdown);
                QVERIFY(h.service.setRefusingConnections(true));
                h.service.releaseAnswers();
            }
            const auto failure =
                errorAs<HttpError>(failureOf(std::move(request), std::chrono::seconds(20 * slowdown)));
            QVERIFY(failure);
            // A refusal hands on the 401; no answer hands on the renewal's own failure, for which the
            // page shows its message for a service out of reach.
            QCOMPARE(failure->isPassing(), kept);
            // Refusals hand on a 401. For kept faults other than 503 the fallback text comes back,
            // so the failure carries no message of its own from the service.
            if (!kept)
                QCOMPARE(failure->status(), 401);
            else if (fault != QLatin1String("503"))
                QCOMPARE(detailOrFallback(std::make_exception_ptr(*failure), QStringLiteral("x")),
                         QStringLiteral("x"));
            // The API client never ends a session by itself.
            QCOMPARE(h.session->status(), Status::Authenticated);
            QCOMPARE(router->currentPath(), QString("/home"));
        }
        // Kept means byte-for-byte the same entries; cleared means only the device id.
        if (kept)
            QCOMPARE(h.secrets.entries(), storedBefore);
        else
            QCOMPARE(h.secrets.entries().keys(), onlyDeviceId);

        // All faults are removed before the follow-up checks, so what follows shows only the state
        // the fault left behind.
        h.service.clearFaults();
        h.service.setDelay(path, 0);
        QVERIFY(h.service.setUnreachable(false));
        if (!atStart) {
            // The next request renews again: no network blip ends the session.
            std::exception_ptr next = failureOf(h.api->get("/me/devices"));
            // The renewal succeeds exactly when the pair was kept.
            QCOMPARE(!next, kept);
        }
        // The next start over the same store lands on the home page only if the pair was kept, and
        // never asks the service for a new e-mail code.
        Restart restart(h.secrets, h.service.baseUrl());
        QCOMPARE(restart.router->currentPath(), kept ? QString("/home") : QString("/login"));
        QCOMPARE(h.service.requestCount("POST", "/app/auth/request-email-code"), 0);
    }

    // Start without the service, then the service comes back: the kept pair signs the person in
    // without a new code, through "Повторить" (retryRestore), a change of connectivity, or a new start.
    void wayBackAfterAStartWithoutTheService_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("retry") << "retry";
        QTest::newRow("connectivity back") << "connectivity";
        QTest::newRow("next start") << "restart";
    }
    void wayBackAfterAStartWithoutTheService() {
        QFETCH(QString, way);
        ServiceHarness h;
        const auto pair = h.signIn();
        // Starts with no connection, so the session has no reason to try again until the monitor
        // reports a change.
        FakeConnectivityMonitor connectivity({ConnectionKind::None});
        h.session->setConnectivityMonitor(&connectivity);
        const auto router = routerFor(*h.session);
        QSignalSpy restoring(h.session.get(), &SessionController::restoringChanged);
        // With the service out of reach, the restore keeps the pair and marks itself interrupted.
        QVERIFY(h.service.setUnreachable(true));

        runTask(h.session->restoreSession());
        QCOMPARE(router->currentPath(), QString("/login"));
        QVERIFY(h.session->restoreInterrupted());
        QVERIFY(!h.session->isRestoring());
        // Two signals: one when restoring starts and one when it ends.
        QCOMPARE(restoring.size(), 2);
        QCOMPARE(h.storedAccessToken(), pair.accessToken);
        QVERIFY(connectivity.checks() > 0); // asked, so that it announces changes from now on

        // Still no network: nothing is tried.
        connectivity.report({ConnectionKind::None});
        processEventsFor(std::chrono::milliseconds(50));
        QVERIFY(!h.session->isRestoring());

        QVERIFY(h.service.setUnreachable(false));
        h.service.clearRequests();
        // Each row brings the service back by its own route; all three must end on the home page
        // with the same pair.
        if (way == QLatin1String("retry")) {
            runTask(h.session->retryRestore());
        } else if (way == QLatin1String("connectivity")) {
            connectivity.report({ConnectionKind::Wifi});
            QTRY_COMPARE_WITH_TIMEOUT(router->currentPath(), QString("/home"), 8000 * slowdown);
        } else {
            Restart restart(h.secrets, h.service.baseUrl());
            QCOMPARE(restart.router->currentPath(), QString("/home"));
        }
        if (way != QLatin1String("restart")) {
            QCOMPARE(router->currentPath(), QString("/home"));
            QVERIFY(!h.session->restoreInterrupted());
            QCOMPARE(h.session->clientId(), std::optional<qint64>(DemoService::kClientId));
        }
        // The same pair, and no code asked for.
        QCOMPARE(h.service.requests("GET", "/me").first().header("Authorization"), bearer(pair.accessToken));
        QCOMPARE(h.storedAccessToken(), pair.accessToken);
        QCOMPARE(h.storedRefreshToken(), pair.refreshToken);
        QCOMPARE(h.service.requestCount("POST", "/app/auth/request-email-code"), 0);

        if (way == QLatin1String("restart"))
            return;
        // Once decided, neither a retry nor a change of connectivity checks again.
        h.service.clearRequests();
        runTask(h.session->retryRestore());
        connectivity.report({ConnectionKind::Ethernet});
        processEventsFor(std::chrono::milliseconds(50));
        // After a successful restore, neither retryRestore nor a new connection reaches "/me".
        QCOMPARE(h.service.requestCount("GET", "/me"), 0);
    }

    // A retry that still finds no service keeps the pair, and one the service refuses clears it.
    void retryOutcomes_data() {
        QTest::addColumn<bool>("refused");
        QTest::newRow("still out of reach") << false;
        QTest::newRow("refused now") << true;
    }
    // The first restore meets a 503 and keeps the pair. The retry then meets either another server
    // error or a refusal.
    void retryOutcomes() {
        QFETCH(bool, refused);
        ServiceHarness h;
        h.signIn();
        seedOlderEntries(h.secrets);
        const auto router = routerFor(*h.session);
        h.service.failNext("/me", 1, 503);
        runTask(h.session->restoreSession());
        QVERIFY(h.session->restoreInterrupted());
        const auto storedBefore = h.secrets.entries();

        h.service.failNext("/me", 1, refused ? 403 : 502);
        runTask(h.session->retryRestore());

        QCOMPARE(h.session->status(), Status::Unauthenticated);
        QCOMPARE(router->currentPath(), QString("/login"));
        // A 502 keeps the pair and the interrupted state; a 403 clears both.
        QCOMPARE(h.session->restoreInterrupted(), !refused);
        if (refused)
            QCOMPARE(h.secrets.entries().keys(), onlyDeviceId);
        else
            QCOMPARE(h.secrets.entries(), storedBefore);
        // One check per attempt: the failed restore and the retry.
        QCOMPARE(h.service.requestCount("GET", "/me"), 2);
    }

    // A fresh sign-in on the sign-in page while a check of the kept pair waits for the service: the
    // check's late answer neither signs in the kept account nor clears the new pair.
    void freshSignInWinsOverALateCheck_data() {
        QTest::addColumn<int>("lateStatus");
        QTest::newRow("kept pair accepted late") << 200;
        QTest::newRow("kept pair refused late") << 403;
    }
    // The kept pair belongs to the client account and the fresh sign-in to the administrator, so
    // the final profile shows which one won.
    void freshSignInWinsOverALateCheck() {
        QFETCH(int, lateStatus);
        ServiceHarness h;
        h.signIn(DemoService::kClientId);
        const auto router = routerFor(*h.session);
        h.service.failNext("/me", 1, 503);
        runTask(h.session->restoreSession());
        QVERIFY(h.session->restoreInterrupted());

        // For the refusal row the fault is set before holding; for the 200 row the held answer is
        // the normal profile of the kept account.
        if (lateStatus != 200)
            h.service.failNext("/me", 1, lateStatus);
        h.service.holdAnswers("/me");
        QCoro::Task<> check = h.session->retryRestore();
        // The retry's check has reached the service and is held, so the restore is still running.
        QTRY_COMPARE_WITH_TIMEOUT(h.service.heldAnswerCount(), 1, 8000 * slowdown);
        QVERIFY(h.session->isRestoring());

        // The sign-in call has stored its pair; the page has yet to take the profile.
        const auto fresh = h.signIn(DemoService::kAdminId);
        h.service.releaseAnswers();
        runTask(std::move(check));
        QCOMPARE(h.session->status(), Status::Unauthenticated);
        QCOMPARE(router->currentPath(), QString("/login"));
        // The late answer must not touch the new pair: status stays unauthenticated and nothing is
        // left to retry.
        QVERIFY(!h.session->restoreInterrupted()); // the kept pair is gone: nothing left to check
        QCOMPARE(h.storedAccessToken(), fresh.accessToken);

        // The new pair is taken into use only by markLoggedIn, which loads the administrator's
        // profile.
        runTask(h.session->markLoggedIn());
        QCOMPARE(h.session->status(), Status::Authenticated);
        QCOMPARE(h.session->clientId(), std::optional<qint64>(DemoService::kAdminId));
        QVERIFY(h.session->isAdmin());
        QVERIFY(!h.session->restoreInterrupted());
        QCOMPARE(router->currentPath(), QString("/home"));
        QCOMPARE(h.storedAccessToken(), fresh.accessToken);
        QCOMPARE(h.storedRefreshToken(), fresh.refreshToken);
    }

    // The profile's answer comes late (the e-mail save, or a reload of "/me"); meanwhile the person
    // signed out, and maybe in again as someone else. The answer must not bring the old session back.
    void lateProfileAnswerAfterSignOut_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("signInAgain");
        QTest::newRow("e-mail save, signed out") << "updateEmail" << false;
        QTest::newRow("e-mail save, signed in again") << "updateEmail" << true;
        QTest::newRow("profile reload, signed out") << "refreshMe" << false;
        QTest::newRow("profile reload, signed in again") << "refreshMe" << true;
    }
    // Holds the answer to the e-mail save or the profile reload, signs out while it waits, and
    // optionally signs in as the administrator, all before releasing it.
    void lateProfileAnswerAfterSignOut() {
        QFETCH(QString, operation);
        QFETCH(bool, signInAgain);
        ServiceHarness h;
        h.signIn(DemoService::kClientId);
        const auto router = routerFor(*h.session);
        runTask(h.session->restoreSession());
        QCOMPARE(router->currentPath(), QString("/home"));

        const bool emailSave = operation == QLatin1String("updateEmail");
        const QString heldPath = emailSave ? QStringLiteral("/me/profile") : QStringLiteral("/me");
        // The answer is held on the path that the chosen operation calls.
        h.service.holdAnswers(heldPath);
        QCoro::Task<> late = emailSave ? h.session->updateEmail(QStringLiteral("late@zorvan.example"))
                                       : h.session->refreshMe();
        QTRY_COMPARE_WITH_TIMEOUT(h.service.heldAnswerCount(), 1, 8000 * slowdown);

        runFuture(h.session->logout());
        QCOMPARE(router->currentPath(), QString("/login"));
        demo::TokenPair fresh;
        // Signed in again: done before the answer arrives where it has a path of its own, else the
        // new pair is stored and its profile is taken after.
        if (signInAgain) {
            fresh = h.signIn(DemoService::kAdminId);
            if (emailSave)
                runTask(h.session->markLoggedIn());
        }
        // Created after sign-out and any new sign-in, so it counts only notifications caused by
        // the late answer, which must be none.
        QSignalSpy changed(h.session.get(), &SessionController::changed);
        h.service.releaseAnswers();
        runTask(std::move(late)); // the service did its part: no failure for the caller
        QCOMPARE(changed.size(), 0);
        if (signInAgain && !emailSave)
            runTask(h.session->markLoggedIn());

        if (signInAgain) {
            QCOMPARE(h.session->status(), Status::Authenticated);
            QCOMPARE(h.session->clientId(), std::optional<qint64>(DemoService::kAdminId));
            // The profile is the administrator's, with its own e-mail, not the late answer's
            // address.
            QCOMPARE(h.session->profile()->email, std::optional<QString>(DemoService::adminEmail()));
            QCOMPARE(router->currentPath(), QString("/home"));
            QCOMPARE(h.storedAccessToken(), fresh.accessToken);
        } else {
            QCOMPARE(h.session->status(), Status::Unauthenticated);
            QVERIFY(!h.session->hasProfile());
            QCOMPARE(router->currentPath(), QString("/login"));
            // After a plain sign-out nothing is left in the store, not even the device id, because
            // this test seeded none.
            QVERIFY(h.secrets.entries().isEmpty());
        }
    }

    // The service is closed and every removal fails, yet restore must still leave the Unknown
    // status and end unauthenticated.
    void restoreEndsEvenWhenClearingFails() {
        ServiceHarness h;
        h.signIn();
        h.service.close();
        h.secrets.setFailing(Op::Remove, true);
        runTask(h.session->restoreSession());
        QCOMPARE(h.session->status(), Status::Unauthenticated);
    }

    // The administrator flag must be set only by a JSON boolean true. The string "true", the
    // number 1, null and an absent key all give false.
    void administratorFlagOnlyForJsonTrue_data() {
        QTest::addColumn<QByteArray>("isAdmin");
        QTest::addColumn<bool>("expected");
        QTest::newRow("true") << QByteArray("true") << true;
        QTest::newRow("string true") << QByteArray(R"("true")") << false;
        QTest::newRow("one") << QByteArray("1") << false;
        QTest::newRow("null") << QByteArray("null") << false;
        QTest::newRow("absent") << QByteArray() << false;
    }
    void administratorFlagOnlyForJsonTrue() {
        QFETCH(QByteArray, isAdmin);
        QFETCH(bool, expected);
        ServiceHarness h;
        h.signIn();
        // The id is sent as 12.0 and must still be read as the integer 12. No telegram id is sent,
        // so it must come back empty.
        Json answer = {{"client", {{"id", 12.0}, {"email", "client@zorvan.example"}}}};
        if (!isAdmin.isEmpty())
            answer["is_admin"] = Json::parse(isAdmin.toStdString());
        h.service.failNext("/me", 1, 200, answer);

        runTask(h.session->markLoggedIn());

        QCOMPARE(h.session->status(), Status::Authenticated);
        QCOMPARE(h.session->isAdmin(), expected);
        QCOMPARE(h.session->profile()->id, 12);
        QCOMPARE(h.session->profile()->telegramId, QString());
    }

    // A 500 from a profile reload reaches the caller as an HttpError. It leaves the profile, the
    // status and the administrator flag as they were, without a notification.
    void refreshMeFailureChangesNothing() {
        ServiceHarness h;
        h.signIn(DemoService::kAdminId);
        runTask(h.session->restoreSession());
        const auto before = h.session->profile();
        QSignalSpy changed(h.session.get(), &SessionController::changed);
        h.service.failNext("/me", 1, 500, Json{{"detail", "Сбой"}});

        QVERIFY(errorAs<HttpError>(failureOf(h.session->refreshMe())));
        QCOMPARE(h.session->status(), Status::Authenticated);
        QCOMPARE(h.session->profile(), before);
        QVERIFY(h.session->isAdmin());
        QCOMPARE(changed.size(), 0);
    }

    // The PATCH answer carries the client's new e-mail; the administrator flag must survive the
    // profile update, with exactly one notification.
    void updateEmailKeepsTheAdministratorFlag() {
        ServiceHarness h;
        h.signIn(DemoService::kAdminId);
        runTask(h.session->restoreSession());
        QSignalSpy changed(h.session.get(), &SessionController::changed);

        runTask(h.session->updateEmail(QStringLiteral("new-admin@zorvan.example")));

        QCOMPARE(changed.size(), 1);
        QVERIFY(h.session->isAdmin());
        QCOMPARE(h.session->profile()->email,
                 std::optional<QString>(QStringLiteral("new-admin@zorvan.example")));
        QCOMPARE(h.service.requests("PATCH", "/me/profile").first().body,
                 QByteArray(R"({"email":"new-admin@zorvan.example"})"));
    }

    // std::nullopt is sent as JSON null, not as a missing key, and the answer's null e-mail leaves
    // the profile without one.
    void updateEmailWithNothingSendsNull() {
        ServiceHarness h;
        h.signIn();
        runTask(h.session->restoreSession());
        h.service.failNext("/me/profile", 1, 200, Json{{"client", {{"id", 42}, {"email", nullptr}}}});
        runTask(h.session->updateEmail(std::nullopt));
        QCOMPARE(h.service.requests("PATCH", "/me/profile").first().body, QByteArray(R"({"email":null})"));
        QVERIFY(!h.session->profile()->hasEmail());
    }

    void twoLogoutsShareOneSignOut() {
        ServiceHarness h;
        const auto pair = h.signIn();
        seedOlderEntries(h.secrets);
        runTask(h.session->restoreSession());
        QList<Observed> seen;
        // Records the status and the logging-out flag at every notification, to check their order
        // below.
        connect(h.session.get(), &SessionController::changed, this, [&] {
            seen.append({h.session->status(), h.session->isLoggingOut()});
        });

        QFuture<void> first = h.session->logout();
        QVERIFY(h.session->isLoggingOut());
        // A second logout while the first is running joins it: one POST is sent, carrying the
        // stored refresh token.
        QFuture<void> second = h.session->logout();
        runFuture(first);
        runFuture(second);

        QCOMPARE(h.service.requestCount("POST", logoutPath), 1);
        QCOMPARE(h.service.requests("POST", logoutPath).first().body,
                 QByteArray("{\"refresh_token\":\"" + pair.refreshToken.toUtf8() + "\"}"));
        QCOMPARE(h.secrets.entries().keys(), onlyDeviceId);
        // Three notifications: logging out starts, the session ends while logging out is still on,
        // and then logging out ends.
        const QList<Observed> expected{
            {Status::Authenticated, true}, {Status::Unauthenticated, true}, {Status::Unauthenticated, false}};
        QVERIFY(seen == expected);
        QVERIFY(!h.session->hasProfile());
        QVERIFY(!h.session->isAdmin());

        // Once finished, a new sign-out is a new one.
        runFuture(h.session->logout());
        // A new sign-out after the first one finished produces three more notifications but no
        // request, since no refresh token is left to send.
        QCOMPARE(seen.size(), 6);
        QCOMPARE(h.service.requestCount("POST", logoutPath), 1); // no refresh token left to send
    }

    void logoutWithoutNetworkStillClears_data() {
        QTest::addColumn<QString>("fault");
        QTest::newRow("service unreachable") << "closed";
        QTest::newRow("connection dropped") << "drop";
        QTest::newRow("error answer") << "500";
        QTest::newRow("no stored refresh token") << "no-token";
    }
    // Whatever happens to the sign-out request, the local pair and the older entries are removed,
    // and only the device id stays.
    void logoutWithoutNetworkStillClears() {
        QFETCH(QString, fault);
        ServiceHarness h;
        h.signIn();
        runTask(h.session->restoreSession());
        seedOlderEntries(h.secrets);
        // "drop" drops as many sends as Qt makes, so the request never gets through. "no-token"
        // stores a pair with an empty refresh token, so no request is sent at all.
        if (fault == QLatin1String("closed"))
            h.service.close();
        else if (fault == QLatin1String("drop"))
            h.service.dropNext(logoutPath, qtResendAttempts);
        else if (fault == QLatin1String("500"))
            h.service.failNext(logoutPath, 1, 500);
        else
            h.secrets.setEntry(pairKey, QStringLiteral(R"({"a":"x","r":""})"));

        runFuture(h.session->logout());

        QCOMPARE(h.session->status(), Status::Unauthenticated);
        QVERIFY(!h.session->isLoggingOut());
        QCOMPARE(h.secrets.entries().keys(), onlyDeviceId);
        if (fault == QLatin1String("no-token"))
            QCOMPARE(h.service.requestCount("POST", logoutPath), 0);
    }

    // A failed removal makes logout fail with a StorageError and resets the logging-out flag, so
    // the next logout starts over.
    void logoutFailsWhenClearingFails() {
        ServiceHarness h;
        h.signIn();
        runTask(h.session->restoreSession());
        h.secrets.setFailing(Op::Remove, true);

        QVERIFY(errorAs<StorageError>(failureOf(h.session->logout())));
        QVERIFY(!h.session->isLoggingOut());
        // A later attempt is a new sign-out and may succeed.
        h.secrets.setFailing(Op::Remove, false);
        runFuture(h.session->logout());
        QCOMPARE(h.session->status(), Status::Unauthenticated);
    }

    // A renewal that was waiting for the service when the person signed out must not bring the
    // session back, nor touch a pair stored by a sign-in since.
    void lateRenewalAfterSignOut_data() {
        QTest::addColumn<bool>("signInAgain");
        QTest::addColumn<bool>("renewalRefused");
        QTest::newRow("renewed pair arrives") << false << false;
        QTest::newRow("refusal arrives") << false << true;
        QTest::newRow("renewed pair arrives after a new sign-in") << true << false;
        QTest::newRow("refusal arrives after a new sign-in") << true << true;
    }
    // A page's 401 starts a renewal whose answer, a new pair or a refusal, is held. The person
    // signs out, and maybe in again, before the answer is released.
    void lateRenewalAfterSignOut() {
        QFETCH(bool, signInAgain);
        QFETCH(bool, renewalRefused);
        ServiceHarness h;
        h.signIn();
        const auto router = routerFor(*h.session);
        runTask(h.session->restoreSession());
        QCOMPARE(router->currentPath(), QString("/home"));

        // A page's request gets its 401; the service renews at once but its answer is held back.
        h.service.expireAccessTokens();
        if (renewalRefused)
            h.service.failNext(refreshPath, 1, 401);
        h.service.holdAnswers(refreshPath);
        QCoro::Task<Json> request = h.api->get("/me/devices");
        QVERIFY(QTest::qWaitFor([&] { return h.service.heldAnswerCount() == 1; }, 8000));
        // Called while the renewal is pending, so it waits for that same renewal instead of
        // sending another.
        QCoro::Task<bool> waiter = h.authApi->refreshTokens(); // joins the pending renewal

        runFuture(h.session->logout());
        QCOMPARE(h.session->status(), Status::Unauthenticated);
        QCOMPARE(router->currentPath(), QString("/login"));
        // The index of the first request after sign-out; the request just before it must be the
        // logout POST.
        const int signedOutAt = int(h.service.requests().size());
        // Stays default-constructed without a new sign-in, and the stored tokens are then compared
        // against that empty pair.
        demo::TokenPair fresh;
        if (signInAgain)
            fresh = h.signIn();

        h.service.releaseAnswers();
        // The page's request fails with its 401 and the waiting renewal reports false, even when
        // the service sent a new pair.
        const auto failure = errorAs<HttpError>(failureOf(std::move(request)));
        QVERIFY(failure);
        QCOMPARE(failure->status(), 401);
        QCOMPARE(runTask(std::move(waiter)), false);
        // Later requests go out with what is stored now: nothing, or the new sign-in's pair.
        std::exception_ptr later = failureOf(h.api->get("/me"));
        // Without a new sign-in a later request has nothing to send and fails; with one it goes
        // out with the new pair and succeeds.
        QCOMPARE(bool(later), !signInAgain);

        QCOMPARE(h.session->status(), Status::Unauthenticated);
        QCOMPARE(router->currentPath(), QString("/login"));
        QCOMPARE(h.storedAccessToken(), fresh.accessToken);
        QCOMPARE(h.storedRefreshToken(), fresh.refreshToken);
        if (!signInAgain) {
            for (const char* entry : {"auth_tokens_v2", "access_token", "refresh_token"})
                QVERIFY2(!h.secrets.contains(entry), entry);
        }
        const QList<demo::RecordedRequest> requests = h.service.requests();
        QCOMPARE(requests.at(signedOutAt - 1).path, logoutPath);
        // No request after sign-out may carry the old access token; each has no Authorization
        // header or the fresh pair's token.
        for (int i = signedOutAt; i < requests.size(); ++i) {
            const QByteArray sent = requests[i].header("Authorization");
            QVERIFY2(sent.isEmpty() || (signInAgain && sent == bearer(fresh.accessToken)),
                     qPrintable(requests[i].path + ": " + sent));
        }

        // A new start over the same store confirms that the late renewal left nothing behind:
        // signed in only with the fresh pair.
        Restart restart(h.secrets, h.service.baseUrl());
        QCOMPARE(restart.session.status(), signInAgain ? Status::Authenticated : Status::Unauthenticated);
        QCOMPARE(restart.router->currentPath(), signInAgain ? QString("/home") : QString("/login"));
    }
};

#include "TestMain.h"
ZORVAN_TEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
