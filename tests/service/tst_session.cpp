#include "AsyncTest.h"
#include "ServiceHarness.h"

#include "app/Router.h"
#include "core/api/ApiError.h"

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
const QString pairKey = QStringLiteral("auth_tokens_v2");

void seedOlderEntries(MemorySecretStore& secrets) {
    secrets.setEntry(QStringLiteral("access_token"), QStringLiteral("older-access"));
    secrets.setEntry(QStringLiteral("refresh_token"), QStringLiteral("older-refresh"));
    secrets.setEntry(QStringLiteral("zorvan_device_uid"), QStringLiteral("zorvan-linux-1"));
}

const QStringList onlyDeviceId{QStringLiteral("zorvan_device_uid")};

QByteArray bearer(const QString& token) {
    return "Bearer " + token.toUtf8();
}

// A router that follows the session, as the window's does.
std::unique_ptr<Router> routerFor(SessionController& session) {
    auto router = std::make_unique<Router>(Router::SessionSource([&session] {
        return Router::SessionState{session.status(), session.isAdmin()};
    }));
    QObject::connect(&session, &SessionController::changed, router.get(), &Router::refresh);
    return router;
}

// The program started again over the same secret store: a new client stack that restores the session.
struct Restart {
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
            QCOMPARE(me[0].header("Authorization"), "Bearer " + h.storedAccessToken().toUtf8());
        } else {
            QCOMPARE(h.session->status(), Status::Unauthenticated);
            QCOMPARE(h.service.requestCount("GET", "/me"), 0);
            QCOMPARE(h.secrets.entries().keys(), onlyDeviceId);
        }
    }

    void restoreFailureSignsOutAndClears_data() {
        QTest::addColumn<QString>("fault");
        QTest::newRow("service unreachable") << "closed";
        QTest::newRow("connection dropped") << "drop";
        QTest::newRow("server error") << "500";
        QTest::newRow("401 that cannot be renewed") << "401";
        QTest::newRow("profile of the wrong shape") << "parse";
    }
    void restoreFailureSignsOutAndClears() {
        QFETCH(QString, fault);
        ServiceHarness h;
        h.signIn();
        seedOlderEntries(h.secrets);
        if (fault == QLatin1String("closed"))
            h.service.close();
        else if (fault == QLatin1String("drop"))
            h.service.dropNext("/me", qtResendAttempts);
        else if (fault == QLatin1String("500"))
            h.service.failNext("/me", 1, 500);
        else if (fault == QLatin1String("401")) {
            h.service.failNext("/me", 1, 401);
            h.service.failNext(refreshPath, 1, 401);
        } else
            h.service.failNext("/me", 1, 200, Json{{"client", {{"telegram_id", 5}}}, {"is_admin", false}});

        runTask(h.session->restoreSession());

        QCOMPARE(h.session->status(), Status::Unauthenticated);
        QVERIFY(!h.session->hasProfile());
        QCOMPARE(h.secrets.entries().keys(), onlyDeviceId);
    }

    void restoreEndsEvenWhenClearingFails() {
        ServiceHarness h;
        h.signIn();
        h.service.close();
        h.secrets.setFailing(Op::Remove, true);
        runTask(h.session->restoreSession());
        QCOMPARE(h.session->status(), Status::Unauthenticated);
    }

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
        connect(h.session.get(), &SessionController::changed, this, [&] {
            seen.append({h.session->status(), h.session->isLoggingOut()});
        });

        QFuture<void> first = h.session->logout();
        QVERIFY(h.session->isLoggingOut());
        QFuture<void> second = h.session->logout();
        runFuture(first);
        runFuture(second);

        QCOMPARE(h.service.requestCount("POST", logoutPath), 1);
        QCOMPARE(h.service.requests("POST", logoutPath).first().body,
                 QByteArray("{\"refresh_token\":\"" + pair.refreshToken.toUtf8() + "\"}"));
        QCOMPARE(h.secrets.entries().keys(), onlyDeviceId);
        const QList<Observed> expected{
            {Status::Authenticated, true}, {Status::Unauthenticated, true}, {Status::Unauthenticated, false}};
        QVERIFY(seen == expected);
        QVERIFY(!h.session->hasProfile());
        QVERIFY(!h.session->isAdmin());

        // Once finished, a new sign-out is a new one.
        runFuture(h.session->logout());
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
    void logoutWithoutNetworkStillClears() {
        QFETCH(QString, fault);
        ServiceHarness h;
        h.signIn();
        runTask(h.session->restoreSession());
        seedOlderEntries(h.secrets);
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
        QCoro::Task<bool> waiter = h.authApi->refreshTokens(); // joins the pending renewal

        runFuture(h.session->logout());
        QCOMPARE(h.session->status(), Status::Unauthenticated);
        QCOMPARE(router->currentPath(), QString("/login"));
        const int signedOutAt = int(h.service.requests().size());
        demo::TokenPair fresh;
        if (signInAgain)
            fresh = h.signIn();

        h.service.releaseAnswers();
        const auto failure = errorAs<HttpError>(failureOf(std::move(request)));
        QVERIFY(failure);
        QCOMPARE(failure->status(), 401);
        QCOMPARE(runTask(std::move(waiter)), false);
        // Later requests go out with what is stored now: nothing, or the new sign-in's pair.
        std::exception_ptr later = failureOf(h.api->get("/me"));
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
        for (int i = signedOutAt; i < requests.size(); ++i) {
            const QByteArray sent = requests[i].header("Authorization");
            QVERIFY2(sent.isEmpty() || (signInAgain && sent == bearer(fresh.accessToken)),
                     qPrintable(requests[i].path + ": " + sent));
        }

        Restart restart(h.secrets, h.service.baseUrl());
        QCOMPARE(restart.session.status(), signInAgain ? Status::Authenticated : Status::Unauthenticated);
        QCOMPARE(restart.router->currentPath(), signInAgain ? QString("/home") : QString("/login"));
    }
};

#include "TestMain.h"
ZORVAN_TEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
