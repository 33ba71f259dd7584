/*
 * Tests the ApiClient against a local demo service run by ServiceHarness: the bearer header, one
 * shared token renewal after 401 replies, clearing of stored secrets when a renewal fails, how
 * answers and transport failures become HttpError or ParseError, and timeouts and TLS checks. Each
 * slot builds its own harness and signs in if it needs a stored pair. It scripts the service with
 * failNext, failNextRaw, dropNext, setDelay or close, then runs coroutines to the end with runTask
 * or failureOf. Finally it checks the requests the service recorded and the entries and operations
 * of the MemorySecretStore.
 */
#include "AsyncTest.h"
#include "SelfSignedTls.h"
#include "ServiceHarness.h"

#include "core/api/ApiError.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace zorvan;
using namespace zorvan::test;
using demo::DemoService;
using Op = MemorySecretStore::Op;

namespace {
// Qt sends a request again, twice at most, when the peer closes the connection before answering.
constexpr int qtResendAttempts = 3;
// Path of every renewal request; many tests count POSTs to it to prove how many renewals went out.
const QString refreshPath = QStringLiteral("/app/auth/refresh");

// Awaits the tasks one after another and records, for each, either its value or the exception it
// threw, so one failing request never stops the rest from being collected. outcomes[i] matches
// tasks[i], and a failed entry keeps a default Json. The tasks are already running when this is
// called, so awaiting them in order does not make them run one at a time.
QCoro::Task<QList<std::pair<Json, std::exception_ptr>>> settleAll(std::vector<QCoro::Task<Json>> tasks) {
    QList<std::pair<Json, std::exception_ptr>> outcomes;
    for (auto& task : tasks) {
        Json value;
        std::exception_ptr failure;
        try {
            value = co_await task;
        } catch (...) {
            failure = std::current_exception();
        }
        outcomes.append(std::pair(std::move(value), failure));
    }
    co_return outcomes;
}

// Builds the Authorization value expected on recorded requests, for comparison with what was sent.
QByteArray bearer(const QString& token) {
    return "Bearer " + token.toUtf8();
}

// Waits, with events running, until the condition holds; false after the time limit.
template <typename Condition> bool waitUntil(Condition condition, int timeoutMs = 8000) {
    return QTest::qWaitFor(condition, timeoutMs);
}
} // namespace

// Each private slot is one QTest case; a slot ending in _data supplies the rows for the slot of
// the same name.
class TestApiClient : public QObject {
    Q_OBJECT
private slots:
    // 3 and 100 concurrent requests; with 100, the 401s and the renewal interleave in many more
    // orders.
    void concurrentUnauthorizedShareOneRenewal_data() {
        QTest::addColumn<int>("count");
        QTest::newRow("three") << 3;
        QTest::newRow("a hundred") << 100;
    }
    // expireAccessTokens makes the service refuse the signed-in access token, and clearRequests
    // drops the sign-in traffic, so the later counts cover only this test.
    void concurrentUnauthorizedShareOneRenewal() {
        QFETCH(int, count);
        ServiceHarness h;
        const auto oldPair = h.signIn();
        h.service.expireAccessTokens();
        h.service.clearRequests();

        // The renewal is held where it stores the new pair until every first attempt has its 401,
        // so every request joins the one renewal however the connections are scheduled.
        h.secrets.holdWrites(true);
        // Paths alternate /me and /me/devices, and the n query makes each request unique: with
        // count 3 they are /me?n=0, /me/devices?n=1, /me?n=2. Both sends of one request then share
        // a key in bearersByRequest.
        std::vector<QCoro::Task<Json>> tasks;
        QStringList paths;
        for (int i = 0; i < count; ++i) {
            const QString path = i % 2 ? QStringLiteral("/me/devices") : QStringLiteral("/me");
            RequestOptions options;
            options.query.addQueryItem(QStringLiteral("n"), QString::number(i));
            paths << path;
            tasks.push_back(h.api->get(path, options));
        }
        // Replies finish only while events run, so this counter, connected after the tasks have
        // started, still sees every 401.
        int unauthorizedReplies = 0;
        // Listens on every QNetworkAccessManager owned by the client, so the count does not depend
        // on which manager sent a request.
        for (auto* client : h.api->findChildren<QNetworkAccessManager*>()) {
            connect(client, &QNetworkAccessManager::finished, this, [&](QNetworkReply* reply) {
                unauthorizedReplies +=
                    reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 401;
            });
        }
        // Held at the store: every first attempt has its 401 and the renewal has its answer.
        QVERIFY(waitUntil(
            [&] { return unauthorizedReplies >= count && h.secrets.keysOf(Op::Write).size() == 1; }));
        QTest::qWait(20); // the last callers reach the pending renewal
        // While the store is held, exactly one renewal has reached the service even though count
        // requests got a 401.
        QCOMPARE(h.service.requestCount("POST", refreshPath), 1);
        // Releasing the store lets the renewal save the new pair and resume every caller that
        // joined it.
        h.secrets.holdWrites(false);

        // The second count after every repeat has finished shows that no repeat started another
        // renewal.
        const auto outcomes = runTask(settleAll(std::move(tasks)));
        QCOMPARE(h.service.requestCount("POST", refreshPath), 1);
        const QString newAccess = h.storedAccessToken();
        QVERIFY(!newAccess.isEmpty());
        QVERIFY(newAccess != oldPair.accessToken);

        // Each request must succeed, and its answer must hold the key for its path: "client" for
        // /me, "devices" for /me/devices.
        for (int i = 0; i < count; ++i) {
            QVERIFY2(!outcomes[i].second, qPrintable(QString::number(i)));
            const Json& answer = outcomes[i].first;
            QVERIFY2(answer.contains(paths[i] == QLatin1String("/me") ? "client" : "devices"),
                     answer.dump().c_str());
        }
        // Each request went out twice: with the expired token, then repeated once with the new one.
        QHash<QString, QList<QByteArray>> bearersByRequest;
        // Only GETs are grouped; the renewal POST is left out.
        for (const auto& r : h.service.requests()) {
            if (r.method == "GET")
                bearersByRequest[r.path + QLatin1Char('?') + r.query].append(r.header("Authorization"));
        }
        // A key count equal to count means no request went missing and none were merged.
        QCOMPARE(bearersByRequest.size(), count);
        for (auto it = bearersByRequest.cbegin(); it != bearersByRequest.cend(); ++it) {
            // Exactly two sends per request in this order: old token, then new, so none was
            // repeated twice or sent without a token.
            const QList<QByteArray> expected{bearer(oldPair.accessToken), bearer(newAccess)};
            QVERIFY2(it.value() == expected, qPrintable(it.key()));
        }
    }

    // The first 401 causes one renewal and one repeat; the repeat's own 401 reaches the caller
    // with its body "second" instead of starting another renewal, so /me is sent twice and the
    // renewal once.
    void repeatedUnauthorizedIsNotRenewedAgain() {
        ServiceHarness h;
        h.signIn();
        h.service.failNext("/me", 1, 401, Json{{"detail", "first"}});
        h.service.failNext("/me", 1, 401, Json{{"detail", "second"}});

        const auto failure = errorAs<HttpError>(failureOf(h.api->get("/me")));
        QVERIFY(failure);
        QCOMPARE(failure->status(), 401);
        QCOMPARE(failure->body().dump(), std::string(R"({"detail":"second"})"));
        QCOMPARE(h.service.requestCount("POST", refreshPath), 1);
        QCOMPARE(h.service.requestCount("GET", "/me"), 2);
        QVERIFY(!h.storedRefreshToken().isEmpty()); // the renewal itself succeeded
    }

    // When the repeat fails with a status other than 401, that failure (503 here) reaches the
    // caller instead of the first 401.
    void repetitionFailureReachesTheCaller() {
        ServiceHarness h;
        h.signIn();
        h.service.failNext("/me", 1, 401);
        h.service.failNext("/me", 1, 503, Json{{"detail", "Сервис на обслуживании"}});
        const auto failure = errorAs<HttpError>(failureOf(h.api->get("/me")));
        QVERIFY(failure);
        QCOMPARE(failure->status(), 503);
    }

    // When the repeat's answer is a 200 that is not JSON, a parse failure rather than a failed
    // request, the caller gets the original 401 with its body "first".
    void repetitionThatIsNotAFailedRequestGivesTheFirst401() {
        ServiceHarness h;
        h.signIn();
        h.service.failNext("/me", 1, 401, Json{{"detail", "first"}});
        h.service.failNextRaw("/me", 1, 200, "<html>not json</html>", "text/html");
        const auto failure = errorAs<HttpError>(failureOf(h.api->get("/me")));
        QVERIFY(failure);
        QCOMPARE(failure->status(), 401);
        QCOMPARE(failure->body().dump(), std::string(R"({"detail":"first"})"));
    }

    // Four cases where a failed call must not start a renewal: an AuthApi call, the
    // skipAuthRefresh option, a request to the renewal path itself, and a 403.
    void noRenewalFor_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("AuthApi call") << "auth";
        QTest::newRow("skipAuthRefresh extra") << "skip";
        QTest::newRow("the renewal path itself") << "refresh";
        QTest::newRow("not a 401") << "403";
    }
    // In each case the stored access token stays the same and nothing is removed from the secret
    // store.
    void noRenewalFor() {
        QFETCH(QString, kind);
        ServiceHarness h;
        const auto pair = h.signIn();
        std::exception_ptr failure;
        if (kind == QLatin1String("auth")) {
            h.service.failNext("/app/auth/verify-email-code", 1, 401, Json{{"detail", "Неверный код"}});
            const DeviceIdentity device{"uid", "linux", "PC", "1.0", "Linux"};
            failure = failureOf(h.authApi->verifyEmailCode(DemoService::clientEmail(), "000000", device));
        } else if (kind == QLatin1String("skip")) {
            h.service.failNext("/me", 1, 401);
            failure = failureOf(h.api->get("/me", RequestOptions::skipAuthRefresh()));
        } else if (kind == QLatin1String("refresh")) {
            h.service.failNext(refreshPath, 1, 401);
            failure = failureOf(h.api->post(refreshPath, Json{{"refresh_token", "x"}}));
        } else {
            h.service.failNext("/me", 1, 403);
            failure = failureOf(h.api->get("/me"));
        }
        const auto http = errorAs<HttpError>(failure);
        QVERIFY(http);
        // Only the 403 row expects 403; every other row scripted a 401.
        QCOMPARE(http->status(), kind == QLatin1String("403") ? 403 : 401);
        // The refresh row counts one POST: the caller's own request, not a renewal.
        QCOMPARE(h.service.requestCount("POST", refreshPath), kind == QLatin1String("refresh") ? 1 : 0);
        QCOMPARE(h.storedAccessToken(), pair.accessToken);
        QVERIFY(h.secrets.keysOf(Op::Remove).isEmpty());
    }

    // Every way a renewal can fail that must clear the stored tokens: refusing statuses, 200
    // answers of the wrong shape, and a stored pair with nothing to renew with.
    void failedRenewalClearsTheStorage_data() {
        QTest::addColumn<QString>("renewal");
        QTest::newRow("refused") << "401";
        QTest::newRow("bad request") << "400";
        QTest::newRow("forbidden") << "403";
        QTest::newRow("answer without refresh_token") << "no-refresh";
        QTest::newRow("answer with an empty access_token") << "empty-access";
        QTest::newRow("token of another type") << "wrong-type";
        QTest::newRow("answer not an object") << "array";
        QTest::newRow("answer not JSON") << "not-json";
        QTest::newRow("no stored refresh token") << "no-token";
    }
    // The separate access_token and refresh_token entries are seeded next to the pair, so the
    // final key check proves clearing removes all of them and keeps only the device uid.
    void failedRenewalClearsTheStorage() {
        QFETCH(QString, renewal);
        ServiceHarness h;
        h.signIn();
        h.secrets.setEntry(QStringLiteral("access_token"), QStringLiteral("older-access"));
        h.secrets.setEntry(QStringLiteral("refresh_token"), QStringLiteral("older-refresh"));
        h.secrets.setEntry(QStringLiteral("zorvan_device_uid"), QStringLiteral("zorvan-linux-1"));
        h.service.expireAccessTokens();
        // Rows starting with a digit are statuses for the renewal to fail with; the named rows
        // script 200 answers of the wrong shape.
        if (renewal.front().isDigit())
            h.service.failNext(refreshPath, 1, renewal.toInt());
        else if (renewal == QLatin1String("no-refresh"))
            h.service.failNext(refreshPath, 1, 200, Json{{"access_token", "new-access"}});
        else if (renewal == QLatin1String("empty-access"))
            h.service.failNext(refreshPath, 1, 200, Json{{"access_token", ""}, {"refresh_token", "r"}});
        else if (renewal == QLatin1String("wrong-type"))
            h.service.failNext(refreshPath, 1, 200, Json{{"access_token", 5}, {"refresh_token", "r"}});
        else if (renewal == QLatin1String("array"))
            h.service.failNext(refreshPath, 1, 200, Json::array({"a", "r"}));
        else if (renewal == QLatin1String("not-json"))
            h.service.failNextRaw(refreshPath, 1, 200, "<html>Bad gateway</html>", "text/html");
        else
            h.secrets.setEntry(QString::fromLatin1(TokenStorage::pairKey), R"({"a":"expired","r":""})");

        // A failed renewal means no repeat, so /me is sent once and its 401 reaches the caller.
        const auto failure = errorAs<HttpError>(failureOf(h.api->get("/me")));
        QVERIFY(failure);
        QCOMPARE(failure->status(), 401);
        QCOMPARE(h.service.requestCount("GET", "/me"), 1);
        const int renewals = h.service.requestCount("POST", refreshPath);
        // The no-token row stores a pair whose r field is empty, and the test expects no renewal
        // request for it.
        QCOMPARE(renewals, renewal == QLatin1String("no-token") ? 0 : 1);
        QVERIFY(!failure->isPassing());
        // Of the four seeded and signed-in entries, only the device uid survives.
        QCOMPARE(h.secrets.entries().keys(), QStringList{QStringLiteral("zorvan_device_uid")});

        // Later requests go out without a bearer token.
        h.service.clearRequests();
        // The store is now empty of tokens, so the next request must go out with no Authorization
        // header.
        QVERIFY(failureOf(h.api->get("/me")));
        QVERIFY(!h.service.requests("GET", "/me").first().hasHeader("Authorization"));
    }

    // How a renewal ended, as every caller that waited for it sees it.
    void renewalOutcomes_data() {
        QTest::addColumn<QString>("fault");
        // The Renewal value that both the caller who started the renewal and a caller who joined
        // it must receive.
        QTest::addColumn<ApiClient::Renewal>("outcome");
        // Server errors and transport failures give Unanswered; a refusal or an answer that cannot
        // be read gives Refused.
        QTest::newRow("none") << "" << ApiClient::Renewal::Renewed;
        QTest::newRow("server error") << "503" << ApiClient::Renewal::Unanswered;
        QTest::newRow("connection dropped") << "drop" << ApiClient::Renewal::Unanswered;
        QTest::newRow("nothing listening") << "closed" << ApiClient::Renewal::Unanswered;
        QTest::newRow("refused") << "401" << ApiClient::Renewal::Refused;
        QTest::newRow("answer not JSON") << "not-json" << ApiClient::Renewal::Refused;
    }
    void renewalOutcomes() {
        QFETCH(QString, fault);
        QFETCH(ApiClient::Renewal, outcome);
        ServiceHarness h;
        const auto pair = h.signIn();
        // dropNext drops 10 sends, more than Qt's resends (qtResendAttempts), so the renewal fails
        // at the transport level.
        if (fault == QLatin1String("drop"))
            h.service.dropNext(refreshPath, 10);
        else if (fault == QLatin1String("closed"))
            h.service.close();
        else if (fault == QLatin1String("not-json"))
            h.service.failNextRaw(refreshPath, 1, 200, "<html>Bad gateway</html>", "text/html");
        else if (!fault.isEmpty())
            h.service.failNext(refreshPath, 1, fault.toInt());

        // Both renewals start before either is awaited, so the one from authApi joins the one from
        // api and must report the same outcome.
        auto initiator = h.api->renewTokens();
        auto waiter = h.authApi->renewTokens();
        QCOMPARE(runTask(std::move(initiator)), outcome);
        QCOMPARE(runTask(std::move(waiter)), outcome);
        // Unanswered keeps the refresh token, Refused clears it, and Renewed stores a different
        // one.
        if (outcome == ApiClient::Renewal::Unanswered)
            QCOMPARE(h.storedRefreshToken(), pair.refreshToken); // kept for a later attempt
        else if (outcome == ApiClient::Renewal::Refused)
            QCOMPARE(h.storedRefreshToken(), QString());
        else
            QVERIFY(!h.storedRefreshToken().isEmpty() && h.storedRefreshToken() != pair.refreshToken);
    }

    // The 50 ms delay lets the authApi call join the pending renewal. The refusal makes the client
    // clear the pair, and Remove is set to fail.
    void clearingFailureReachesOnlyTheInitiator() {
        ServiceHarness h;
        h.signIn();
        h.service.setDelay(refreshPath, 50);
        h.service.failNext(refreshPath, 1, 401); // a refusal: the pair is to be cleared
        h.secrets.setFailing(Op::Remove, true);

        auto initiator = h.api->refreshTokens();
        auto waiter = h.authApi->refreshTokens();
        // Only the initiator receives the StorageError from clearing; the waiter just gets false,
        // and one POST went out.
        QVERIFY(errorAs<StorageError>(failureOf(std::move(initiator))));
        QCOMPARE(runTask(std::move(waiter)), false);
        QCOMPARE(h.service.requestCount("POST", refreshPath), 1);

        // The pending mark is gone: the next renewal is a fresh one, and it succeeds.
        h.secrets.setFailing(Op::Remove, false);
        // With removal working again, a new call starts a second renewal instead of waiting on the
        // failed one.
        QCOMPARE(runTask(h.api->refreshTokens()), true);
        QCOMPARE(h.service.requestCount("POST", refreshPath), 2);
    }

    // The renewal POST has no Authorization header, and its body is exactly {"refresh_token":"…"}
    // with the stored refresh token. A new access token is stored afterwards.
    void renewalRequestCarriesNoBearer() {
        ServiceHarness h;
        const auto pair = h.signIn();
        QVERIFY(runTask(h.api->refreshTokens()));
        const auto sent = h.service.requests("POST", refreshPath);
        QCOMPARE(sent.size(), 1);
        QVERIFY(!sent[0].hasHeader("Authorization"));
        QCOMPARE(sent[0].body, QByteArray("{\"refresh_token\":\"" + pair.refreshToken.toUtf8() + "\"}"));
        QVERIFY(h.storedAccessToken() != pair.accessToken);
    }

    void requestShape() {
        ServiceHarness h;
        // Before sign-in the store is empty, so the request fails and carries no Authorization
        // header.
        QVERIFY(failureOf(h.api->get("/me"))); // no stored token: no header
        QVERIFY(!h.service.requests("GET", "/me").first().hasHeader("Authorization"));

        const auto pair = h.signIn();
        // Keys are added as email, alpha, beta; the expected body keeps that order rather than
        // sorting them.
        Json body = Json::object();
        body["email"] = "z@zorvan.example";
        body["alpha"] = 1;
        body["beta"] = Json::array({true, nullptr, 2.5});
        RequestOptions options;
        // A query value with Cyrillic letters and a space must reach the service and decode back
        // to the same text.
        options.query.addQueryItem(QStringLiteral("search"), QStringLiteral("анна смирнова"));
        // failNext also scripts successful answers; the 200 here gives the PATCH a reply to finish
        // with.
        h.service.failNext("/me/profile", 1, 200, Json{{"client", {{"id", 42}}}});
        runTask(h.api->patch("/me/profile", body, options));

        const auto sent = h.service.requests("PATCH", "/me/profile").first();
        QCOMPARE(sent.body, QByteArray(R"({"email":"z@zorvan.example","alpha":1,"beta":[true,null,2.5]})"));
        QCOMPARE(sent.header("Authorization"), bearer(pair.accessToken));
        QCOMPARE(sent.header("Accept"), QByteArray("application/json"));
        QCOMPARE(sent.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(sent.queryItem(QStringLiteral("search")), QStringLiteral("анна смирнова"));
    }

    // Rows cover 2xx success (201 and 204 included), an empty success body read as null, non-JSON
    // success as ParseError, and error statuses whose body is kept only when it is JSON. 302
    // counts as a failure.
    void answers_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome");    // "ok", "status", "parse"
        QTest::addColumn<QByteArray>("decoded"); // JSON text of the value or error body; "null" for none

        QTest::newRow("200 object") << 200 << QByteArray(R"({"a":1})") << "ok" << QByteArray(R"({"a":1})");
        QTest::newRow("201 is success") << 201 << QByteArray(R"([1,2])") << "ok" << QByteArray("[1,2]");
        QTest::newRow("200 empty body is null") << 200 << QByteArray() << "ok" << QByteArray("null");
        QTest::newRow("204") << 204 << QByteArray() << "ok" << QByteArray("null");
        QTest::newRow("200 not JSON") << 200 << QByteArray("<html/>") << "parse" << QByteArray();
        QTest::newRow("400 with detail")
            << 400 << QByteArray(R"({"detail":"Плохо"})") << "status" << QByteArray(R"({"detail":"Плохо"})");
        QTest::newRow("502 not JSON has no body")
            << 502 << QByteArray("<html>bad gateway</html>") << "status" << QByteArray("null");
        QTest::newRow("500 empty") << 500 << QByteArray() << "status" << QByteArray("null");
        QTest::newRow("302 is not success") << 302 << QByteArray() << "status" << QByteArray("null");
    }
    void answers() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);
        QFETCH(QByteArray, decoded);
        ServiceHarness h;
        h.signIn();
        // A body starting with '<' is sent as HTML; anything else, including an empty body, as
        // JSON.
        h.service.failNextRaw("/me", 1, status, body,
                              body.startsWith('<') ? "text/html" : "application/json");
        Json value;
        std::exception_ptr failure;
        try {
            value = runTask(h.api->get("/me"));
        } catch (...) {
            failure = std::current_exception();
        }
        if (outcome == QLatin1String("ok")) {
            QVERIFY(!failure);
            QCOMPARE(QByteArray::fromStdString(value.dump()), decoded);
        } else if (outcome == QLatin1String("parse")) {
            QVERIFY(errorAs<ParseError>(failure));
        } else {
            const auto http = errorAs<HttpError>(failure);
            QVERIFY(http);
            QCOMPARE(http->kind(), HttpError::Kind::Status);
            QCOMPARE(http->status(), status);
            QCOMPARE(QByteArray::fromStdString(http->body().dump()), decoded);
        }
    }

    // Only the second and third timeouts are short (150 ms) while /me is delayed 1500 ms, so the
    // failure is a Timeout with no response.
    void receiveTimeout() {
        ApiTimeouts timeouts{std::chrono::seconds(5), std::chrono::milliseconds(150),
                             std::chrono::milliseconds(150)};
        ServiceHarness h(timeouts);
        h.signIn();
        h.service.setDelay("/me", 1500);
        const auto failure = errorAs<HttpError>(failureOf(h.api->get("/me")));
        QVERIFY(failure);
        QCOMPARE(failure->kind(), HttpError::Kind::Timeout);
        QVERIFY(!failure->hasResponse());
    }

    // The first timeout is 150 ms and the others are 30 s, so a Timeout here can only come from
    // the first.
    void connectTimeout() {
        // A peer that accepts the connection and never completes the TLS handshake.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        QList<QTcpSocket*> peers;
        connect(&silent, &QTcpServer::newConnection, this, [&] { peers << silent.nextPendingConnection(); });
        MemorySecretStore secrets;
        TokenStorage tokens(secrets);
        // A bare client on an empty store sends no token and has no harness service in the way.
        ApiClient client(
            tokens, QUrl(QStringLiteral("https://127.0.0.1:%1").arg(silent.serverPort())),
            {std::chrono::milliseconds(150), std::chrono::seconds(30), std::chrono::seconds(30)});
        const auto failure = errorAs<HttpError>(failureOf(client.get("/me")));
        QVERIFY(failure);
        QCOMPARE(failure->kind(), HttpError::Kind::Timeout);
    }

    void transportFailures_data() {
        QTest::addColumn<bool>("closed");
        QTest::newRow("connection dropped") << false;
        QTest::newRow("nothing listening") << true;
    }
    // Either nothing is listening or every send of /me is dropped. dropNext covers
    // qtResendAttempts sends, so Qt's own resends cannot recover.
    void transportFailures() {
        QFETCH(bool, closed);
        ServiceHarness h;
        h.signIn();
        if (closed)
            h.service.close();
        else
            h.service.dropNext("/me", qtResendAttempts);
        const auto failure = errorAs<HttpError>(failureOf(h.api->get("/me")));
        QVERIFY(failure);
        // Transport failures are Network errors with status 0 and never start a renewal.
        QCOMPARE(failure->kind(), HttpError::Kind::Network);
        QCOMPARE(failure->status(), 0);
        QCOMPARE(h.service.requestCount("POST", refreshPath), 0);
    }

    // The client must fail the handshake with a Network error; handshakeDone staying false proves
    // no request was answered.
    void tlsErrorsAreNotIgnored() {
        // A TLS peer with a certificate nobody trusts that would answer every request with 200 {}.
        QSslServer server;
        server.setSslConfiguration(selfSignedServerConfiguration());
        QVERIFY(server.listen(QHostAddress::LocalHost));
        bool handshakeDone = false;
        connect(&server, &QSslServer::pendingConnectionAvailable, this, [&] {
            // QSslServer hands out QSslSocket objects, which the cast relies on.
            auto* socket = static_cast<QSslSocket*>(server.nextPendingConnection());
            connect(socket, &QSslSocket::encrypted, this, [&] { handshakeDone = true; });
            // This reply, with Content-Length 2 for "{}", would make the request succeed if the
            // certificate were ever accepted.
            connect(socket, &QSslSocket::readyRead, socket, [socket] {
                socket->readAll();
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\n"
                              "Connection: close\r\n\r\n{}");
            });
        });
        MemorySecretStore secrets;
        TokenStorage tokens(secrets);
        ApiClient client(tokens, QUrl(QStringLiteral("https://127.0.0.1:%1").arg(server.serverPort())),
                         ServiceHarness::testTimeouts());
        const auto failure = errorAs<HttpError>(failureOf(client.get("/me")));
        QVERIFY(failure);
        QCOMPARE(failure->kind(), HttpError::Kind::Network);
        QVERIFY(!handshakeDone);
    }
};

#include "TestMain.h"
ZORVAN_TEST_GUILESS_MAIN(TestApiClient)
#include "tst_api_client.moc"
