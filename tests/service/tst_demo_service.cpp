// The demo service's own behaviour that the client tests lean on: token rotation, sign-in codes,
// login sessions and the control surface (scripted failures, drops, delays, request recording).
#include "DemoService.h"
#include "TrafficAnswer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

using zorvan::demo::DemoService;
using zorvan::demo::isoUtc;
using zorvan::demo::Json;
using zorvan::demo::TokenPair;
using zorvan::demo::trafficAnswerJson;
using zorvan::demo::trafficAnswerText;

namespace {

// Outcome of one HTTP exchange, copied out of the reply so the reply can be deleted. A transport
// failure leaves status at 0 and sets error, while an HTTP error status normally leaves the body
// readable.
struct Answer {
    int status = 0; // 0: no HTTP answer
    // Distinguishes a dropped connection (RemoteHostClosedError) from a refused one
    // (ConnectionRefusedError) when status is 0.
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
    // Parses with the trailing false so a body that is not JSON, such as an HTML page or an empty
    // body, does not throw. It yields a value that is not an object, which detail() and the
    // callers' lookups then treat as absent.
    Json json() const { return Json::parse(body.constBegin(), body.constEnd(), nullptr, false); }
    // Returns the string under "detail" only when the body is a JSON object whose "detail" is a
    // string. In every other case, including a non-string detail, it returns a null QString, so
    // the refusal checks go through isEmpty().
    QString detail() const {
        const Json j = json();
        return j.is_object() && j.contains("detail") && j["detail"].is_string()
                   ? QString::fromStdString(j["detail"].get<std::string>())
                   : QString();
    }
};

} // namespace

// Each test function starts from a fresh DemoService built in init(). It talks to that service
// over real HTTP through start/finish/call, and it also reaches into the service directly to seed
// state, read sign-in codes and script faults.
class TestDemoService : public QObject {
    Q_OBJECT

private:
    // Recreated for every test function and every data row by init() and deleted in cleanup(), so
    // no token, fault or recorded request carries over between rows.
    DemoService* svc = nullptr;
    // Deleted before the service in cleanup(), so pending replies go away before the server they
    // were talking to.
    QNetworkAccessManager* nam = nullptr;

    // Sends a request without waiting, for tests that must hold several replies at once or send
    // raw bytes that call() would re-serialise. An empty token means no Authorization header at
    // all, which the "no header" refusal case depends on.
    QNetworkReply* start(const QByteArray& method, const QString& pathAndQuery, const QByteArray& body = {},
                         const QString& token = {}) {
        QUrl url = svc->baseUrl();
        // Splits at the first '?' so the query goes through setQuery instead of being
        // percent-encoded into the path. For example, "/_demo/requests?method=GET&path=/me"
        // becomes path "/_demo/requests" and query "method=GET&path=/me".
        const qsizetype q = pathAndQuery.indexOf(QLatin1Char('?'));
        url.setPath(q < 0 ? pathAndQuery : pathAndQuery.left(q));
        if (q >= 0)
            url.setQuery(pathAndQuery.mid(q + 1));
        QNetworkRequest request(url);
        // Every request, GET included, claims a JSON body; the service is expected to ignore the
        // header when the body is empty.
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        if (!token.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + token.toLatin1());
        // sendCustomRequest carries any verb, so PATCH and the other methods all go through this
        // one path.
        return nam->sendCustomRequest(request, method, body);
    }

    // Blocks for at most five seconds until the reply finishes, then snapshots status, error and
    // body. Replies that already finished, such as those a caller waited on with its own spy, are
    // read at once.
    Answer finish(QNetworkReply* reply) {
        if (!reply->isFinished()) {
            QSignalSpy done(reply, &QNetworkReply::finished);
            // QVERIFY returns from the function it sits in, and finish() returns an Answer. The
            // void lambda gives it somewhere to return from: on timeout the failure is recorded
            // and finish() goes on to read whatever the reply holds.
            [&] { QVERIFY(done.wait(5000)); }();
        }
        Answer a;
        // The status attribute is invalid when no HTTP answer arrived, and toInt() turns that into
        // 0, which is what Answer::status documents.
        a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        a.error = reply->error();
        a.body = reply->readAll();
        // deleteLater rather than delete, because finish() can run inside the reply's own signal
        // delivery chain.
        reply->deleteLater();
        return a;
    }

    // A null Json, the default, sends an empty body. Any other value is dumped compactly, so
    // callers that need exact bytes (whitespace, a bare number, a null) use start() directly.
    Answer call(const QByteArray& method, const QString& path, const Json& body = nullptr,
                const QString& token = {}) {
        return finish(start(method, path,
                            body.is_null() ? QByteArray() : QByteArray::fromStdString(body.dump()), token));
    }

    // Signs in through the real e-mail code endpoints.
    Answer signInByEmail(const QString& email, const QString& deviceUid) {
        // Asking for a code first is required: the verify endpoint only accepts a code the service
        // issued for that address. init() sets the cooldown to 0 so a test can sign the same
        // address in twice.
        const Answer requested =
            call("POST", "/app/auth/request-email-code", Json{{"email", email.toStdString()}});
        // A refused request is handed back as is so the caller's status check reports the real
        // refusal instead of a confusing verify failure.
        if (requested.status != 200)
            return requested;
        // Reads the issued code straight from the service rather than from the HTTP answer.
        const QString code = svc->lastEmailCode(email);
        return call("POST", "/app/auth/verify-email-code",
                    Json{{"email", email.toStdString()},
                         {"code", code.toStdString()},
                         {"device_uid", deviceUid.toStdString()},
                         {"platform", "linux"},
                         {"device_name", "Debian GNU/Linux 12"},
                         {"app_version", "0.1.0"},
                         {"os_version", "Debian GNU/Linux 12"}});
    }

    // Expects a JSON string; callers use it only on fields the service sends as strings.
    static QString text(const Json& j) { return QString::fromStdString(j.get<std::string>()); }

private slots:
    void init() {
        svc = new DemoService(this);
        // A zero cooldown lets several tests request codes for the same address back to back. The
        // cooldown test raises it to 60 on its own service.
        svc->setEmailCodeCooldown(0);
        // A failed listen stops the test here, before any request could hang on a dead address.
        QVERIFY(svc->listen());
        nam = new QNetworkAccessManager(this);
    }

    void cleanup() {
        delete nam;
        delete svc;
    }

    // Checks that a refresh hands out a new access and refresh token, kills the old refresh token
    // and the old access token, and leaves the new refresh token usable for the next round.
    void refreshRotatesThePairAndRefusesTheOldRefreshToken() {
        const TokenPair first = svc->signIn(DemoService::kClientId);
        const Answer renewed =
            call("POST", "/app/auth/refresh", Json{{"refresh_token", first.refreshToken.toStdString()}});
        QCOMPARE(renewed.status, 200);
        const QString access = text(renewed.json()["access_token"]);
        const QString refresh = text(renewed.json()["refresh_token"]);
        QVERIFY(access != first.accessToken);
        QVERIFY(refresh != first.refreshToken);

        const Answer reused =
            call("POST", "/app/auth/refresh", Json{{"refresh_token", first.refreshToken.toStdString()}});
        QCOMPARE(reused.status, 401);
        QVERIFY(!reused.detail().isEmpty());
        // The rotated-out access token is refused too, not only the refresh token that produced
        // the rotation.
        QCOMPARE(call("GET", "/me", nullptr, first.accessToken).status, 401);
        QCOMPARE(call("GET", "/me", nullptr, access).status, 200);
        // The new refresh token is itself usable, so rotation can continue indefinitely.
        QCOMPARE(call("POST", "/app/auth/refresh", Json{{"refresh_token", refresh.toStdString()}}).status,
                 200);
    }

    // Each row names one way a bearer token must fail on /me; the body of the test turns the name
    // into the matching setup.
    void bearerAuthRefusals_data() {
        QTest::addColumn<QString>("case_");
        QTest::newRow("no header") << "none";
        QTest::newRow("unknown token") << "unknown";
        QTest::newRow("expired by control") << "expired";
        QTest::newRow("zero lifetime") << "ttl0";
        QTest::newRow("session signed out") << "logout";
    }
    void bearerAuthRefusals() {
        QFETCH(QString, case_);
        // The lifetime is set before signIn so the pair is issued already expired.
        if (case_ == "ttl0")
            svc->setAccessTokenTtl(0);
        const TokenPair pair = svc->signIn(DemoService::kClientId);
        QString token = pair.accessToken;
        if (case_ == "none")
            token.clear();
        else if (case_ == "unknown")
            token = "zat_not-a-token";
        else if (case_ == "expired")
            svc->expireAccessTokens();
        else if (case_ == "logout")
            QCOMPARE(
                call("POST", "/app/auth/logout", Json{{"refresh_token", pair.refreshToken.toStdString()}})
                    .status,
                200);
        // Every row ends at the same check: a 401 with a non-empty detail message.
        const Answer me = call("GET", "/me", nullptr, token);
        QCOMPARE(me.status, 401);
        QVERIFY(!me.detail().isEmpty());
    }

    // An access token expired through the control call is refused, but the refresh token of the
    // same pair still renews it, and the renewed token reads the same client (id 42) as a
    // non-admin.
    void expiredAccessTokenIsRenewedWithTheRefreshToken() {
        const TokenPair pair = svc->signIn(DemoService::kClientId);
        svc->expireAccessTokens();
        QCOMPARE(call("GET", "/me", nullptr, pair.accessToken).status, 401);
        const Answer renewed =
            call("POST", "/app/auth/refresh", Json{{"refresh_token", pair.refreshToken.toStdString()}});
        QCOMPARE(renewed.status, 200);
        const Answer me = call("GET", "/me", nullptr, text(renewed.json()["access_token"]));
        QCOMPARE(me.status, 200);
        QCOMPARE(me.json()["client"]["id"].get<int>(), 42);
        QVERIFY(me.json()["is_admin"] == Json(false));
    }

    // A code verifies once. A second use of the same code is a 401 with the message below, and an
    // address the service does not know gets a freshly created unpaid account rather than a
    // refusal.
    void emailCodeIsSingleUseAndUnknownAddressGetsNewAccount() {
        const Answer first = signInByEmail("client@zorvan.example", "uid-a");
        QCOMPARE(first.status, 200);
        QCOMPARE(first.json()["client"]["id"].get<int>(), 42);
        const QString code = svc->lastEmailCode("client@zorvan.example");
        // The codes issued are six characters long.
        QCOMPARE(code.size(), 6);
        const Answer again = call("POST", "/app/auth/verify-email-code",
                                  Json{{"email", "client@zorvan.example"}, {"code", code.toStdString()}});
        QCOMPARE(again.status, 401);
        QCOMPARE(again.detail(), QStringLiteral("Неверный или просроченный код"));

        const Answer fresh = signInByEmail("new.person@zorvan.example", "uid-b");
        QCOMPARE(fresh.status, 200);
        const Json client = fresh.json()["client"];
        // The new account must differ from both ids 42 and 1, which other tests in this class see
        // as existing accounts.
        QVERIFY(client["id"].get<int>() != 42 && client["id"].get<int>() != 1);
        QCOMPARE(text(client["email"]), QStringLiteral("new.person@zorvan.example"));
        QVERIFY(client["is_paid"] == Json(false));
    }

    // With a 60-second cooldown the first request reports that cooldown, and an immediate repeat
    // for the same address is a 429.
    void emailCodeCooldownRefusesARepeatedRequest() {
        svc->setEmailCodeCooldown(60);
        const Json body{{"email", "client@zorvan.example"}};
        const Answer first = call("POST", "/app/auth/request-email-code", body);
        QCOMPARE(first.status, 200);
        QCOMPARE(first.json()["cooldown_seconds"].get<int>(), 60);
        const Answer second = call("POST", "/app/auth/request-email-code", body);
        QCOMPARE(second.status, 429);
        QVERIFY(!second.detail().isEmpty());
    }

    // A code issued for the admin account is six upper-case characters, signs in once as an admin,
    // and is refused on reuse. Google sign-in always answers 400.
    void telegramCodeSignsInOnceAndGoogleIsRefused() {
        const QString code = svc->issueTelegramCode(DemoService::kAdminId);
        QCOMPARE(code.size(), 6);
        // Equality with toUpper() allows digits while ruling out lower-case letters.
        QCOMPARE(code, code.toUpper());
        const Json body{{"code", code.toStdString()}, {"device_uid", "uid-t"}, {"platform", "linux"}};
        const Answer ok = call("POST", "/app/auth/login-by-code", body);
        QCOMPARE(ok.status, 200);
        QVERIFY(ok.json()["is_admin"] == Json(true));
        QCOMPARE(call("POST", "/app/auth/login-by-code", body).status, 401);
        const Answer google = call("POST", "/app/auth/google", Json{{"credential", "x"}});
        QCOMPARE(google.status, 400);
        QCOMPARE(google.detail(), QStringLiteral("Вход через Google недоступен"));
    }

    // Signing in twice with one device uid keeps a single login session and replaces its token
    // pair. Revoking that session from another one ends its tokens but keeps it listed, marked
    // revoked.
    void sameDeviceUidReusesTheLoginSessionAndRevokingItEndsItsTokens() {
        const Answer a = signInByEmail("client@zorvan.example", "uid-same");
        const Answer b = signInByEmail("client@zorvan.example", "uid-same");
        QCOMPARE(b.status, 200);
        const QString tokenA = text(a.json()["tokens"]["access_token"]);
        const QString tokenB = text(b.json()["tokens"]["access_token"]);
        QCOMPARE(call("GET", "/me", nullptr, tokenA).status, 401); // the second sign-in replaced the pair

        const Answer list = call("GET", "/me/devices", nullptr, tokenB);
        QCOMPARE(list.status, 200);
        const Json listed = list.json();
        // Counts entries rather than looking one up, so a duplicate session for the same uid would
        // fail the test.
        int matching = 0;
        for (const Json& d : listed["devices"])
            matching += d["device_uid"] == Json("uid-same") ? 1 : 0;
        QCOMPARE(matching, 1);
        const int current = listed["current_device_id"].get<int>();

        // A second session with a different uid does the revoking, so revoking the current session
        // of the caller is not what is being tested here.
        const TokenPair other = svc->signIn(DemoService::kClientId, "uid-other");
        QCOMPARE(call("POST", "/me/devices/revoke", Json{{"device_id", current}}, other.accessToken).status,
                 200);
        QCOMPARE(call("GET", "/me", nullptr, tokenB).status, 401);
        const Json after = call("GET", "/me/devices", nullptr, other.accessToken).json();
        bool seen = false;
        for (const Json& d : after["devices"]) {
            if (d["id"] == Json(current)) {
                seen = true;
                QVERIFY(d["is_revoked"] == Json(true));
            }
        }
        QVERIFY(seen);
    }

    // What the login sessions page meets: this sign-in marked current, a phone, another computer, a
    // revoked one; revoking the current sign-in refuses its next renewal.
    void loginSessionsOfTheSeededClient() {
        // A uid of this form makes this session the "linux" entry that is checked below.
        const Answer signedIn = signInByEmail("client@zorvan.example", "zorvan-linux-this-installation");
        QCOMPARE(signedIn.status, 200);
        const Json tokens = signedIn.json()["tokens"];
        // A renewal keeps the sign-in: the session is known by the pair the client holds now.
        const Answer renewed =
            call("POST", "/app/auth/refresh", Json{{"refresh_token", tokens["refresh_token"]}});
        QCOMPARE(renewed.status, 200);
        const QString access = text(renewed.json()["access_token"]);
        const Json refreshToken = renewed.json()["refresh_token"];

        const Json listed = call("GET", "/me/devices", nullptr, access).json();
        const Json current = listed["current_device_id"];
        // Keyed by platform, so if two sessions share a platform, the one listed later replaces
        // the earlier. The checks below assume one session per platform.
        QMap<QString, Json> byPlatform;
        for (const Json& d : listed["devices"])
            byPlatform.insert(text(d["platform"]), d);
        QVERIFY(byPlatform.contains("linux"));
        QVERIFY(byPlatform["linux"]["id"] == current);
        QCOMPARE(text(byPlatform["linux"]["device_uid"]), QStringLiteral("zorvan-linux-this-installation"));
        QVERIFY(byPlatform["android"]["is_active"] == Json(true)); // a phone
        QVERIFY(byPlatform["macos"]["is_revoked"] == Json(false)); // another computer
        QVERIFY(byPlatform["windows"]["is_revoked"] == Json(true));
        // 3 active sessions: this sign-in, the phone and the other computer; the revoked windows
        // session is not counted.
        QVERIFY(listed["limit"]["active_devices"] == Json(3));

        // The current session revokes itself; the refresh token from the renewal above must then
        // be refused.
        QCOMPARE(call("POST", "/me/devices/revoke", Json{{"device_id", current}}, access).status, 200);
        const Answer refused = call("POST", "/app/auth/refresh", Json{{"refresh_token", refreshToken}});
        QCOMPARE(refused.status, 401);
        QVERIFY(!refused.detail().isEmpty());
    }

    // Raw bodies let each row send exactly the JSON it names. Expected statuses: 200 for a usable
    // or null address, 400 for a malformed one, 409 for one another account holds, and 422 for a
    // non-string value.
    void profileEmailIsValidated_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("email");
        QTest::newRow("valid, normalised")
            << QByteArray(R"({"email": " Anna@Example.COM "})") << 200 << "anna@example.com";
        QTest::newRow("null clears") << QByteArray(R"({"email": null})") << 200 << QString();
        QTest::newRow("not an address") << QByteArray(R"({"email": "anna@"})") << 400 << QString();
        QTest::newRow("taken by the administrator")
            << QByteArray(R"({"email": "admin@zorvan.example"})") << 409 << QString();
        QTest::newRow("number") << QByteArray(R"({"email": 5})") << 422 << QString();
    }
    void profileEmailIsValidated() {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, email);
        const TokenPair pair = svc->signIn(DemoService::kClientId);
        // Goes through start() so the body bytes reach the service unchanged, which matters for
        // the null and number rows.
        const Answer a = finish(start("PATCH", "/me/profile", body, pair.accessToken));
        QCOMPARE(a.status, status);
        if (status == 200) {
            const Json stored = a.json()["client"]["email"];
            // A null stored address maps to a null QString, matching the "null clears" row's
            // expected value.
            QCOMPARE(stored.is_null() ? QString() : text(stored), email);
        } else {
            // Every refused row still answers with a JSON object carrying "detail".
            QVERIFY(a.json().contains("detail"));
        }
    }

    // A scripted failure answers the next N matching requests with the given status and body, then
    // the real handler runs again. Faults match on method as well as path, and a status of 200 can
    // serve an arbitrary body.
    void failNextAnswersCountedRequestsThenTheRealOne() {
        const TokenPair pair = svc->signIn(DemoService::kClientId);
        svc->failNext("/me", 2, 503, Json{{"detail", "Технические работы"}});
        svc->failNext("/me/devices", 1, 500, nullptr, "POST"); // another method: no effect on GET
        // Exactly two 503s, then the third GET /me reaches the real handler.
        for (int i = 0; i < 2; ++i) {
            const Answer a = call("GET", "/me", nullptr, pair.accessToken);
            QCOMPARE(a.status, 503);
            QCOMPARE(a.detail(), QStringLiteral("Технические работы"));
        }
        QCOMPARE(call("GET", "/me", nullptr, pair.accessToken).status, 200);
        // The POST-only fault on /me/devices is still armed but does not touch this GET.
        QCOMPARE(call("GET", "/me/devices", nullptr, pair.accessToken).status, 200);

        // The raw variant sends bytes and content type verbatim. The test reads the body directly
        // because it is not JSON.
        svc->failNextRaw("/me", 1, 502, "<html>Bad gateway</html>", "text/html");
        const Answer raw = call("GET", "/me", nullptr, pair.accessToken);
        QCOMPARE(raw.status, 502);
        QCOMPARE(raw.body, QByteArray("<html>Bad gateway</html>"));

        svc->failNext("/me", 1, 200, Json{{"client", nullptr}});
        // A scripted 200 replaces the whole body, so the client sees {"client": null} instead of
        // its profile.
        QVERIFY(call("GET", "/me", nullptr, pair.accessToken).json() == (Json{{"client", nullptr}}));
    }

    // Each row names a method and path whose next request the service drops; the POST row carries
    // a body so the drop is checked mid-upload as well.
    void dropNextClosesTheConnectionWithoutAnswer_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("GET") << QByteArray("GET") << "/me" << QByteArray();
        QTest::newRow("POST") << QByteArray("POST") << "/me/devices/revoke"
                              << QByteArray(R"({"device_id": 501})");
    }
    void dropNextClosesTheConnectionWithoutAnswer() {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        const TokenPair pair = svc->signIn(DemoService::kClientId);
        // This first exchange opens a connection that the dropped request then reuses, as the
        // trailing comment says.
        QCOMPARE(call("GET", "/me/devices", nullptr, pair.accessToken).status, 200); // a reused connection
        // Ten drops stay armed even if the request is sent more than once. That is why the count
        // below is only at least 1, and why clearFaults() is needed before the final request.
        svc->dropNext(path, 10, method);
        const Answer dropped = finish(start(method, path, body, pair.accessToken));
        QCOMPARE(dropped.status, 0);
        QCOMPARE(dropped.error, QNetworkReply::RemoteHostClosedError);
        // A dropped request is still recorded as received.
        QVERIFY(svc->requestCount(method, path) >= 1);
        svc->clearFaults();
        QCOMPARE(finish(start(method, path, body, pair.accessToken)).status, 200);
    }

    // While the service is unreachable, connections are refused with no HTTP status. Turning it
    // back on keeps the same base URL, so tokens and clients made before keep working.
    void unreachableServiceRefusesConnectionsUntilBack() {
        const TokenPair pair = svc->signIn(DemoService::kClientId);
        const QUrl before = svc->baseUrl();
        QVERIFY(svc->setUnreachable(true));
        const Answer refused = call("GET", "/me", nullptr, pair.accessToken);
        QCOMPARE(refused.status, 0);
        QCOMPARE(refused.error, QNetworkReply::ConnectionRefusedError);
        QVERIFY(svc->setUnreachable(false));
        // Same URL, port included: a client holding the old base URL reconnects without being told
        // anything new.
        QCOMPARE(svc->baseUrl(), before);
        QCOMPARE(call("GET", "/me", nullptr, pair.accessToken).status, 200);
    }

    // An answer on its way still arrives while new connections are refused.
    void refusingConnectionsKeepsTheOpenOnes() {
        // A held answer is parked inside the service until releaseAnswers(). This lets the test
        // refuse new connections while one request is already in flight.
        const TokenPair pair = svc->signIn(DemoService::kClientId);
        svc->holdAnswers("/me");
        QNetworkReply* held = start("GET", "/me", {}, pair.accessToken);
        // Waits until the request has actually reached the service. Refusing connections any
        // earlier would refuse this request too.
        QTRY_COMPARE_WITH_TIMEOUT(svc->heldAnswerCount(), 1, 5000);
        QVERIFY(svc->setRefusingConnections(true));
        // A separate manager cannot reuse the held connection, so its request must open a new one
        // and meet the refusal.
        QNetworkAccessManager other;
        QNetworkReply* fresh = other.get(QNetworkRequest(svc->baseUrl().resolved(QUrl("/me"))));
        QSignalSpy freshDone(fresh, &QNetworkReply::finished);
        QVERIFY(freshDone.wait(5000));
        QCOMPARE(fresh->error(), QNetworkReply::ConnectionRefusedError);
        // Deleted by hand because it never goes through finish(); the manager is a stack object
        // that outlives this scope.
        fresh->deleteLater();

        svc->releaseAnswers();
        // The held request completes normally over its already-open connection.
        QCOMPARE(finish(held).status, 200);
        QVERIFY(svc->setRefusingConnections(false));
        QCOMPARE(call("GET", "/me", nullptr, pair.accessToken).status, 200);
    }

    // A 300 ms delay on /me must not stall a request to another path. The quick reply finishes
    // while the slow one is still pending, and the slow one still ends in 200.
    void delayedAnswerDoesNotHoldOtherRequests() {
        const TokenPair pair = svc->signIn(DemoService::kClientId);
        svc->setDelay("/me", 300);
        QNetworkReply* slow = start("GET", "/me", {}, pair.accessToken);
        QNetworkReply* quick = start("GET", "/me/devices", {}, pair.accessToken);
        QSignalSpy quickDone(quick, &QNetworkReply::finished);
        QVERIFY(quickDone.wait(5000));
        QVERIFY(!slow->isFinished());
        QCOMPARE(finish(slow).status, 200);
        // Called only to delete the quick reply; its status was not in question.
        finish(quick);
    }

    void requestsAreRecordedVerbatim() {
        const TokenPair pair = svc->signIn(DemoService::kClientId);
        // Drops anything recorded before this point, leaving exactly the two requests below.
        svc->clearRequests();
        const QByteArray body = R"({"email":"z@zorvan.example","code":"1","device_uid":"u"})";
        // A made-up code, so the answer is a refusal, but the request must be recorded all the
        // same. No token is passed, so no Authorization header is sent.
        finish(start("POST", "/app/auth/verify-email-code", body));
        finish(
            start("GET", "/me/subscription/device-upgrade/quote?target_max_devices=4", {}, pair.accessToken));
        QCOMPARE(svc->requestCount("POST", "/app/auth/verify-email-code"), 1);
        QCOMPARE(svc->requestCount("GET", "/app/auth/verify-email-code"), 0);
        // Records are looked up by method and path; the query is kept apart from the path, as the
        // quote lookup below shows.
        const auto posts = svc->requests("POST", "/app/auth/verify-email-code");
        QCOMPARE(posts.first().body, body);
        // The header is absent, not empty: start() adds it only when a token is given.
        QVERIFY(posts.first().header("Authorization").isNull());
        const auto quote = svc->requests("GET", "/me/subscription/device-upgrade/quote");
        QCOMPARE(quote.size(), 1);
        QCOMPARE(quote.first().query, QStringLiteral("target_max_devices=4"));
        // Looked up in lower case, so the header lookup ignores case.
        QCOMPARE(quote.first().header("authorization"), "Bearer " + pair.accessToken.toLatin1());
        QCOMPARE(svc->requests().size(), 2);
    }

    // The same controls reached over HTTP under /_demo. These control requests stay out of the
    // request log.
    void controlSurfaceOverHttp() {
        const TokenPair pair = svc->signIn(DemoService::kClientId);
        QCOMPARE(call("POST", "/_demo/fail",
                      Json{{"path", "/me"}, {"count", 1}, {"status", 500}, {"body", {{"detail", "x"}}}})
                     .status,
                 200);
        const Answer failed = call("GET", "/me", nullptr, pair.accessToken);
        QCOMPARE(failed.status, 500);
        QCOMPARE(failed.detail(), QStringLiteral("x"));

        QCOMPARE(
            call("POST", "/app/auth/request-email-code", Json{{"email", "client@zorvan.example"}}).status,
            200);
        // The '@' is sent percent-encoded and must be decoded before the lookup.
        const Answer code = call("GET", "/_demo/email-code?email=client%40zorvan.example");
        QCOMPARE(text(code.json()["code"]), svc->lastEmailCode("client@zorvan.example"));

        QCOMPARE(call("POST", "/_demo/expire-tokens").status, 200);
        QCOMPARE(call("GET", "/me", nullptr, pair.accessToken).status, 401);

        const Answer log = call("GET", "/_demo/requests?method=GET&path=/me");
        // The two GET /me calls are the scripted 500 and the 401 after expiry; the /_demo calls in
        // between are not counted.
        QCOMPARE(log.json()["count"].get<int>(), 2); // control requests are not recorded
        // Asking for a code for an account that does not exist gives 404.
        QCOMPARE(call("POST", "/_demo/telegram-code", Json{{"client_id", 999}}).status, 404);
    }

    // Prices are the monthly price for a device count times the number of months. For example
    // prices["3"]["4"] = 366 × 3 = 1098 and prices["12"]["5"] = 435 × 12 = 5220.
    void pricesFollowTheDeviceTable() {
        const TokenPair pair = svc->signIn(DemoService::kClientId);
        const Json prices = call("GET", "/web/pricing", nullptr, pair.accessToken).json()["device_prices"];
        // One month's row, keyed by device count as a string.
        const Json month{{"1", 99}, {"2", 198}, {"3", 297}, {"4", 366}, {"5", 435}};
        QVERIFY(prices["1"] == month);
        QCOMPARE(prices["3"]["4"].get<int>(), 366 * 3);
        QCOMPARE(prices["12"]["5"].get<int>(), 435 * 12);
    }

    // Checkout -> payment page -> confirm, as a browser would do it.
    void paymentPageAppliesTheOrder_data() {
        // Path and body choose the order. amount is the checkout price expected, or -1 where it is
        // not checked. maxDevices, extraDays and plan are the subscription expected after payment.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("amount");
        QTest::addColumn<int>("maxDevices");
        QTest::addColumn<int>("extraDays");
        QTest::addColumn<QString>("plan");
        QTest::newRow("renewal 3 months, 2 devices")
            << "/me/subscription/checkout" << QByteArray(R"({"months": 3, "max_devices": 2})") << 594 << 2
            << 90 << "3m";
        QTest::newRow("upgrade to 5 devices")
            << "/me/subscription/device-upgrade/checkout" << QByteArray(R"({"target_max_devices": 5})") << -1
            << 5 << 0 << "1m";
    }
    void paymentPageAppliesTheOrder() {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, amount);
        QFETCH(int, maxDevices);
        QFETCH(int, extraDays);
        QFETCH(QString, plan);
        const TokenPair pair = svc->signIn(DemoService::kClientId);
        // Snapshot taken before checkout, so paid_until can be compared after payment.
        const auto before = svc->subscription(DemoService::kClientId);
        const Answer checkout = finish(start("POST", path, body, pair.accessToken));
        QCOMPARE(checkout.status, 200);
        const QUrl payment(text(checkout.json()["payment_url"]));
        // The payment page is served by the service itself on its own port, so the test can load
        // and confirm it with the same helpers.
        QCOMPARE(payment.port(), int(svc->port()));
        QVERIFY(payment.path().startsWith("/pay/"));
        if (amount > 0)
            QCOMPARE(checkout.json()["amount"].get<int>(), amount);

        const Answer page = call("GET", payment.path());
        QCOMPARE(page.status, 200);
        const QString html = QString::fromUtf8(page.body);
        // The page must show the amount the checkout reported, followed by the ruble sign, and
        // post to <payment path>/confirm.
        QVERIFY(html.contains(QStringLiteral("%1 ₽").arg(checkout.json()["amount"].get<int>())));
        QVERIFY(html.contains(QStringLiteral("action=\"%1/confirm\"").arg(payment.path())));
        QCOMPARE(svc->subscription(DemoService::kClientId).maxDevices, before.maxDevices); // nothing paid yet

        QCOMPARE(call("POST", payment.path() + "/confirm").status, 200);
        const Json after = call("GET", "/me/subscription", nullptr, pair.accessToken).json()["subscription"];
        QCOMPARE(after["max_devices"].get<int>(), maxDevices);
        QCOMPARE(text(after["plan_code"]), plan);
        // paid_until moves by exactly extraDays from its value before checkout.
        QCOMPARE(svc->subscription(DemoService::kClientId).paidUntil, before.paidUntil.addDays(extraDays));
        QCOMPARE(call("POST", payment.path() + "/confirm").status, 200); // paying twice changes nothing
        // The second confirm must not add the days again.
        QCOMPARE(svc->subscription(DemoService::kClientId).paidUntil, before.paidUntil.addDays(extraDays));
    }

    // The "paid" rows ask for 3 devices, which is not above the current limit, and for 6, which is
    // above five. The trial and expired rows ask for an otherwise valid 4.
    void upgradeIsRefused_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("target");
        QTest::newRow("not above the current limit") << "paid" << 3;
        QTest::newRow("above five") << "paid" << 6;
        QTest::newRow("trial") << "trial" << 4;
        QTest::newRow("expired") << "expired" << 4;
    }
    void upgradeIsRefused() {
        QFETCH(QString, state);
        QFETCH(int, target);
        // State is changed before signIn, so the session starts with the subscription already in
        // that state.
        if (state == "trial")
            svc->setSubscriptionActive(DemoService::kClientId, 5, false);
        else if (state == "expired")
            svc->setSubscriptionExpired(DemoService::kClientId);
        const TokenPair pair = svc->signIn(DemoService::kClientId);
        const Answer quote = call(
            "GET", QStringLiteral("/me/subscription/device-upgrade/quote?target_max_devices=%1").arg(target),
            nullptr, pair.accessToken);
        QCOMPARE(quote.status, 400);
        QVERIFY(!quote.detail().isEmpty());
        // Checkout must refuse the same target the quote refused.
        QCOMPARE(call("POST", "/me/subscription/device-upgrade/checkout",
                      Json{{"target_max_devices", target}}, pair.accessToken)
                     .status,
                 400);
    }

    void upgradeQuoteCoversTheRestOfThePeriod() {
        const TokenPair pair = svc->signIn(DemoService::kClientId);
        const Json quote = call("GET", "/me/subscription/device-upgrade/quote?target_max_devices=5", nullptr,
                                pair.accessToken)
                               .json();
        // 3 -> 5 devices costs 138 a month more; about 20 of 30 days are left.
        const int amount = quote["amount"].get<int>();
        // 138 × 20 / 30 = 92, and the range up to 94 allows for the days left not being exactly
        // 20. The amount is printed if the check fails.
        QVERIFY2(amount >= 92 && amount <= 94, qPrintable(QString::number(amount)));
        // The quote must cover the period up to the subscription's own paid_until.
        QCOMPARE(text(quote["paid_until"]), text(call("GET", "/me/subscription", nullptr, pair.accessToken)
                                                     .json()["subscription"]["paid_until"]));
    }

    // A newly added VPN device starts "pending". Its subscription data is a 409 until provisioning
    // finishes, 150 ms later here, after which it lists as "ready" and serves its import links.
    void newVpnDeviceIsPendingThenReady() {
        svc->setVpnProvisioningDelay(150);
        const TokenPair pair = svc->signIn(DemoService::kClientId);
        // Retrying device 303 finishes its stuck revocation (see vpnDeviceLimitAndRevocation),
        // which frees the slot the new device needs.
        QCOMPARE(call("POST", "/me/vpn-devices/303/retry", nullptr, pair.accessToken).status,
                 200); // a free slot
        const Answer added = call("POST", "/me/vpn-devices", Json{{"name", "Ноутбук"}, {"platform", "linux"}},
                                  pair.accessToken);
        QCOMPARE(added.status, 201);
        const Json device = added.json()["device"];
        QCOMPARE(text(device["status"]), QStringLiteral("pending"));
        const int id = device["id"].get<int>();
        const QString data = QStringLiteral("/me/vpn-devices/%1/subscription").arg(id);
        QCOMPARE(call("GET", data, nullptr, pair.accessToken).status, 409);

        // Polls the device list for this device's status; an empty string means the device is not
        // listed.
        auto statusOf = [&] {
            const Json list = call("GET", "/me/vpn-devices", nullptr, pair.accessToken).json();
            for (const Json& d : list["devices"]) {
                if (d["id"] == Json(id))
                    return text(d["status"]);
            }
            return QString();
        };
        // Polled rather than slept on, with a three-second ceiling for the 150 ms delay.
        QTRY_COMPARE_WITH_TIMEOUT(statusOf(), QStringLiteral("ready"), 3000);
        const Json links = call("GET", data, nullptr, pair.accessToken).json();
        QCOMPARE(links["device_id"].get<int>(), id);
        QVERIFY(text(links["happ_import_url"]).startsWith("happ://add/https://"));
        QCOMPARE(links["manual_urls"].size(), size_t(3));
    }

    // With the seeded devices marked not ready and no delay, they stay "pending" until a retry.
    // After one retry device 301 is ready, and a second retry has nothing to do and is refused
    // with 409.
    void stuckVpnDevicesBecomeReadyOnlyAfterRetry() {
        svc->setVpnProvisioningDelay(0);
        svc->setVpnDevicesReady(DemoService::kClientId, false);
        const TokenPair pair = svc->signIn(DemoService::kClientId);
        const Json list = call("GET", "/me/vpn-devices", nullptr, pair.accessToken).json();
        for (const Json& d : list["devices"])
            QCOMPARE(text(d["status"]), QStringLiteral("pending"));
        QCOMPARE(call("POST", "/me/vpn-devices/301/retry", nullptr, pair.accessToken).status, 200);
        // Checks only the first listed device, which this test expects to be device 301.
        QCOMPARE(
            text(call("GET", "/me/vpn-devices", nullptr, pair.accessToken).json()["devices"][0]["status"]),
            QStringLiteral("ready"));
        QCOMPARE(call("POST", "/me/vpn-devices/301/retry", nullptr, pair.accessToken).status, 409);
    }

    void vpnDeviceLimitAndRevocation() {
        // The seeded client fills 3 of 3 slots, and the third device is stuck revoking but still
        // counts against the limit.
        const TokenPair pair = svc->signIn(DemoService::kClientId); // 3 of 3 slots, one of them revoking
        Json list = call("GET", "/me/vpn-devices", nullptr, pair.accessToken).json();
        QCOMPARE(text(list["devices"][2]["status"]), QStringLiteral("revoking"));
        // Compared as a whole object, so an extra or renamed field in "limit" also fails.
        QVERIFY(list["limit"] == (Json{{"active_devices", 3}, {"max_devices", 3}, {"can_add_more", false}}));
        const Answer full = call("POST", "/me/vpn-devices",
                                 Json{{"name", "Планшет"}, {"platform", "android"}}, pair.accessToken);
        QCOMPARE(full.status, 409);
        QVERIFY(!full.detail().isEmpty());

        // Retrying the stuck revocation finishes it and frees its slot.
        QCOMPARE(call("POST", "/me/vpn-devices/303/retry", nullptr, pair.accessToken).status, 200);
        list = call("GET", "/me/vpn-devices", nullptr, pair.accessToken).json();
        QCOMPARE(text(list["devices"][2]["status"]), QStringLiteral("revoked"));
        QVERIFY(list["limit"] == (Json{{"active_devices", 2}, {"max_devices", 3}, {"can_add_more", true}}));

        // The name is sent with surrounding spaces and must be stored trimmed.
        QCOMPARE(call("POST", "/me/vpn-devices", Json{{"name", "  Планшет  "}, {"platform", "android"}},
                      pair.accessToken)
                     .status,
                 201);
        list = call("GET", "/me/vpn-devices", nullptr, pair.accessToken).json();
        // New devices are appended, so the fourth listed entry is the one just added.
        QCOMPARE(text(list["devices"][3]["name"]), QStringLiteral("Планшет"));
        QVERIFY(list["limit"] == (Json{{"active_devices", 3}, {"max_devices", 3}, {"can_add_more", false}}));
        const Answer refused =
            call("POST", "/me/vpn-devices", Json{{"name", "Ещё"}, {"platform", "ios"}}, pair.accessToken);
        QCOMPARE(refused.status, 409);
        QVERIFY(!refused.detail().isEmpty());

        // Revoking 302 frees a slot. Its subscription data then answers 409, while an id the
        // client does not have answers 404.
        QCOMPARE(call("POST", "/me/vpn-devices/302/revoke", nullptr, pair.accessToken).status, 200);
        list = call("GET", "/me/vpn-devices", nullptr, pair.accessToken).json();
        QVERIFY(list["devices"][1]["is_revoked"] == Json(true));
        QCOMPARE(list["limit"]["active_devices"].get<int>(), 2);
        QCOMPARE(call("GET", "/me/vpn-devices/302/subscription", nullptr, pair.accessToken).status, 409);
        QCOMPARE(call("GET", "/me/vpn-devices/999/subscription", nullptr, pair.accessToken).status, 404);
    }

    // Each row sets up a subscription state and states the expected access flag, active flag and
    // number of manual links.
    void accessFollowsSubscriptionAndLinks_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("access");
        QTest::addColumn<bool>("active");
        QTest::addColumn<int>("links");
        QTest::newRow("seeded") << "seeded" << true << true << 3;
        QTest::newRow("links switched off") << "no-links" << false << true << 0;
        QTest::newRow("expired") << "expired" << false << false << 0;
        QTest::newRow("inactive") << "inactive" << false << false << 0;
    }
    void accessFollowsSubscriptionAndLinks() {
        QFETCH(QString, state);
        QFETCH(bool, access);
        QFETCH(bool, active);
        QFETCH(int, links);
        // Only one adjustment per row; "seeded" leaves the account as created.
        if (state == "no-links")
            svc->setManualUrlsEmpty(DemoService::kClientId, true);
        else if (state == "expired")
            svc->setSubscriptionExpired(DemoService::kClientId);
        else if (state == "inactive")
            svc->setSubscriptionInactive(DemoService::kClientId);
        const TokenPair pair = svc->signIn(DemoService::kClientId);
        const Json a = call("GET", "/vpn/access", nullptr, pair.accessToken).json()["access"];
        QCOMPARE(a["access"].get<bool>(), access);
        QCOMPARE(a["subscription_active"].get<bool>(), active);
        // The legacy device id and the four servers do not change across the rows; only access,
        // activity and manual links do.
        QCOMPARE(a["vpn"]["device_id"].get<int>(), 301); // the legacy device
        QCOMPARE(int(a["vpn"]["manual_urls"].size()), links);
        QCOMPARE(a["vpn"]["servers"].size(), size_t(4));
        const Json sub = call("GET", "/me/subscription", nullptr, pair.accessToken).json()["subscription"];
        QCOMPARE(sub["is_active"].get<bool>(), active);
        // is_expired is set only in the expired row; the inactive row is inactive without being
        // expired.
        QCOMPARE(sub["is_expired"].get<bool>(), state == "expired");
    }

    // A new ticket has the client's message stored trimmed, lists first among the tickets, and
    // gains a support reply once the 100 ms delay passes, turning "answered". Later checks cover
    // follow-ups and refusals.
    void ticketGetsCannedAnswerAfterTheDelay() {
        svc->setSupportReplyDelay(100);
        const TokenPair pair = svc->signIn(DemoService::kClientId);
        const Answer created =
            call("POST", "/me/tickets", Json{{"subject", " Не работает "}, {"message", " Помогите "}},
                 pair.accessToken);
        QCOMPARE(created.status, 201);
        const int id = created.json()["ticket"]["id"].get<int>();
        const Json listed = call("GET", "/me/tickets", nullptr, pair.accessToken).json()["tickets"][0];
        QCOMPARE(listed["id"].get<int>(), id); // newest first
        QCOMPARE(text(listed["subject"]), QStringLiteral("Не работает"));
        const QString path = QStringLiteral("/me/tickets/%1").arg(id);
        // Fetches the ticket again on each call, so the polling below sees the reply when it
        // lands.
        auto messages = [&] {
            return int(call("GET", path, nullptr, pair.accessToken).json()["messages"].size());
        };
        QCOMPARE(messages(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(messages(), 2, 3000);
        const Json details = call("GET", path, nullptr, pair.accessToken).json();
        QCOMPARE(text(details["messages"][0]["body"]), QStringLiteral("Помогите"));
        QCOMPARE(text(details["messages"][1]["author_role"]), QStringLiteral("support"));
        QCOMPARE(text(details["status"]), QStringLiteral("answered"));

        QCOMPARE(call("POST", path + "/messages", Json{{"message", "Спасибо"}}, pair.accessToken).status,
                 201);
        // Ticket 704 must refuse new messages with 409.
        QCOMPARE(call("POST", "/me/tickets/704/messages", Json{{"message", "Ещё"}}, pair.accessToken).status,
                 409);
        // A subject of only spaces counts as empty after trimming, so the ticket is refused with
        // 400.
        QCOMPARE(
            call("POST", "/me/tickets", Json{{"subject", "  "}, {"message", "x"}}, pair.accessToken).status,
            400);
    }

    // No notice is pending until one is set. After that it is returned until the matching id is
    // acknowledged; acknowledging another id answers 404 and leaves the notice in place.
    void deviceLimitNoticeIsShownUntilAcknowledged() {
        const TokenPair pair = svc->signIn(DemoService::kClientId);
        QVERIFY(call("GET", "/me/device-limit-notice", nullptr, pair.accessToken).json() ==
                (Json{{"notice", nullptr}}));
        svc->setDeviceLimitNotice(DemoService::kClientId, 7);
        QCOMPARE(call("GET", "/me/device-limit-notice", nullptr, pair.accessToken)
                     .json()["notice"]["id"]
                     .get<int>(),
                 7);
        QCOMPARE(call("POST", "/me/device-limit-notice/8/acknowledge", nullptr, pair.accessToken).status,
                 404);
        QCOMPARE(call("POST", "/me/device-limit-notice/7/acknowledge", nullptr, pair.accessToken).status,
                 200);
        QVERIFY(call("GET", "/me/device-limit-notice", nullptr, pair.accessToken).json()["notice"].is_null());
    }

    // Moments are written by hand; they must read as QDateTime would have written them.
    void momentsAreWrittenAsUtcSeconds_data() {
        // Each row pairs a moment with the exact text isoUtc must produce for it.
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("text");
        // Builds a UTC moment; ms defaults to 0 so only the leap-day row carries milliseconds.
        const auto utc = [](int y, int mo, int d, int h, int mi, int s, int ms = 0) {
            return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
        };
        QTest::newRow("epoch") << utc(1970, 1, 1, 0, 0, 0) << "1970-01-01T00:00:00Z";
        QTest::newRow("leap day, milliseconds dropped")
            << utc(2028, 2, 29, 23, 59, 59, 999) << "2028-02-29T23:59:59Z";
        QTest::newRow("before the epoch") << utc(1969, 12, 31, 23, 59, 58) << "1969-12-31T23:59:58Z";
        QTest::newRow("another zone")
            << QDateTime(QDate(2026, 12, 17), QTime(1, 30, 0), QTimeZone(3 * 3600)) << "2026-12-16T22:30:00Z";
        // Years are zero-padded to four digits, while year 10000 is written with all five.
        QTest::newRow("year 5") << utc(5, 3, 1, 7, 8, 9) << "0005-03-01T07:08:09Z";
        QTest::newRow("year 10000") << utc(10000, 1, 1, 0, 0, 0) << "10000-01-01T00:00:00Z";
    }
    void momentsAreWrittenAsUtcSeconds() {
        QFETCH(QDateTime, moment);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(isoUtc(moment).get<std::string>()), text);
        // An invalid QDateTime becomes a JSON null, not a string.
        QVERIFY(isoUtc(QDateTime()).is_null());
    }

    void momentsAreWrittenAsQDateTimeWritesThem() {
        // Moments spread over two centuries, every field at its edges somewhere.
        qint64 secs = QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
        // Each step is 315569 to 315575 seconds, about 3.65 days. The odd remainder moves the time
        // of day around, and 20000 steps cover about 6.3 billion seconds, roughly two hundred
        // years from 1900.
        for (int i = 0; i < 20000; ++i, secs += 315569 + i % 7) {
            const QDateTime moment = QDateTime::fromSecsSinceEpoch(secs, Qt::UTC);
            // QDateTime's own formatting is the reference, so any difference in padding, day
            // rollover or leap years fails on the first moment that shows it.
            QCOMPARE(QString::fromStdString(isoUtc(moment).get<std::string>()),
                     moment.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'")));
        }
    }

    // The traffic answer is written as text for speed; it must stay byte for byte what the JSON tree
    // would dump, names that need escaping included.
    void trafficAnswerTextIsTheTreeDumped_data() {
        // Each row puts a name and address on the seeded client's traffic entry, to test the
        // hand-written traffic text against the JSON tree.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::newRow("plain") << QStringLiteral("Анна Петрова") << QStringLiteral("anna@zorvan.example");
        QTest::newRow("quotes and backslash")
            << QStringLiteral("Ann \"the\" \\ back/slash") << QStringLiteral("a\"b\\c@x");
        // Builds every code point below 0x20, plus DEL, to cover each character that the escaping
        // treats specially.
        QString controls;
        for (char16_t c = 0; c < 0x20; ++c)
            controls += QChar(c);
        controls += QChar(0x7f);
        QTest::newRow("every control character") << controls << QStringLiteral("\t\r\n@x");
        QTest::newRow("Cyrillic, emoji and controls mixed")
            << QStringLiteral("Ёжик\u0001«ёлка»\b\f 😀 \u2028") << QStringLiteral("почта@пример.рф\u001f");
        QTest::newRow("no name, no address") << QString() << QString();
        // A lone high surrogate cannot go into UTF-8 as is, so the check below compares against
        // the string as it comes back through UTF-8.
        QTest::newRow("lone surrogate")
            << QString(QChar(0xd800)) + QStringLiteral("x") << QStringLiteral("e@x");
    }
    void trafficAnswerTextIsTheTreeDumped() {
        QFETCH(QString, name);
        QFETCH(QString, email);
        // Enough generated accounts that the answer has more than 100 clients, so the text writer
        // is exercised at size.
        svc->setGeneratedClients(400);
        zorvan::demo::DemoStore& store = svc->store();
        zorvan::demo::Account* client = store.account(DemoService::kClientId);
        QVERIFY(client);
        client->fullName = name;
        client->email = email;
        client->traffic.bytes = 123456789;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // Moves the traffic forward to now before either form is written, so both see the same
        // state.
        store.advanceTraffic(now);
        // Seen, but not online since: its moment is null.
        zorvan::demo::Account* admin = store.account(DemoService::kAdminId);
        QVERIFY(admin);
        admin->traffic.bytes = 5;
        admin->traffic.onlineNow = false;
        admin->traffic.lastOnlineAt = QDateTime();
        // The text form and the tree are built from the same store at the same moment, and must
        // match byte for byte.
        const QByteArray written = trafficAnswerText(store, now);
        const Json tree = trafficAnswerJson(store, now);
        QCOMPARE(written, QByteArray::fromStdString(tree.dump()));
        QVERIFY(tree["clients"].size() > 100);
        // The compact dump has no space after the colon, and the comma shows client_id is not the
        // last field.
        QVERIFY(QByteArray::fromStdString(tree.dump()).contains(R"("client_id":1,)"));
        QVERIFY(written.contains(R"("last_online_at":null)"));
        bool found = false;
        for (const Json& c : tree["clients"]) {
            if (c["client_id"] == DemoService::kClientId) {
                found = true;
                // An empty name is written as null, not as an empty string.
                QCOMPARE(c["full_name"].is_null(), name.isEmpty());
                if (!name.isEmpty())
                    QCOMPARE(QString::fromStdString(c["full_name"].get<std::string>()),
                             QString::fromUtf8(name.toUtf8()));
            }
        }
        QVERIFY(found);

        // What goes over the wire is that text, at the moment of the request.
        const TokenPair pair = svc->signIn(DemoService::kAdminId);
        const Answer answer = call("GET", "/admin/traffic", nullptr, pair.accessToken);
        QCOMPARE(answer.status, 200);
        const Json sent = answer.json();
        QVERIFY(sent.is_object());
        // The moment the service stamped on the answer is read back; rebuilding the tree at that
        // moment must reproduce the body byte for byte.
        const QDateTime at = QDateTime::fromString(text(sent["generated_at"]), Qt::ISODate);
        QVERIFY(at.isValid());
        QCOMPARE(answer.body, QByteArray::fromStdString(trafficAnswerJson(store, at).dump()));
    }

    void jsonStringsAreEscapedAsTheTreeEscapesThem() {
        std::string all;
        // Every ASCII character from 1 to 0x7f, so each control and each escaped character
        // appears.
        for (int c = 1; c < 0x80; ++c)
            all += char(c);
        // The NUL is appended with an explicit length because a plain "\0" literal would stop at
        // the NUL; the multi-byte characters then follow.
        all += std::string("\0", 1) + "ё€😀";
        // Also covers the empty string and a run of escaped quotes and backslashes.
        for (const std::string& s : {std::string(), std::string("plain"), all, std::string("\"\\\"")}) {
            std::string out;
            zorvan::demo::appendJsonString(out, s);
            // The hand-written escaping must equal what the tree's dump produces for the same
            // string.
            QCOMPARE(out, Json(s).dump());
        }
    }

    // Reset puts the seeded data back and ends every session. The cleared address returns, and the
    // token from before reset is refused.
    void resetRestoresSeededStateAndEndsSessions() {
        const TokenPair pair = svc->signIn(DemoService::kClientId);
        // Clears the address so the reset has something to restore.
        QCOMPARE(finish(start("PATCH", "/me/profile", R"({"email": null})", pair.accessToken)).status, 200);
        svc->reset();
        // The old token is refused after reset, so sessions do not survive it.
        QCOMPARE(call("GET", "/me", nullptr, pair.accessToken).status, 401);
        const TokenPair again = svc->signIn(DemoService::kClientId);
        QCOMPARE(text(call("GET", "/me", nullptr, again.accessToken).json()["client"]["email"]),
                 QStringLiteral("client@zorvan.example"));
    }
};

#include "TestMain.h"
ZORVAN_TEST_GUILESS_MAIN(TestDemoService)
#include "tst_demo_service.moc"
