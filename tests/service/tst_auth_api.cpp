/*
 * Tests AuthApi's sign-in calls against the demo service: the exact JSON bodies sent for e-mail
 * codes, login-by-code and Google credentials, trimming and lowercasing of input, reading of the
 * cooldown, checks on returned token pairs, and a renewal shared with ApiClient. Each slot builds
 * a ServiceHarness, runs one call with runTask or failureOf, and inspects the recorded request
 * body and what the MemorySecretStore saved.
 */
#include "AsyncTest.h"
#include "ServiceHarness.h"

#include "core/api/ApiError.h"

#include <QTest>

using namespace zorvan;
using namespace zorvan::test;
using demo::DemoService;
using Op = MemorySecretStore::Op;

namespace {
const QString requestCodePath = QStringLiteral("/app/auth/request-email-code");
const QString verifyPath = QStringLiteral("/app/auth/verify-email-code");
const QString telegramPath = QStringLiteral("/app/auth/login-by-code");
const QString googlePath = QStringLiteral("/app/auth/google");
const QString refreshPath = QStringLiteral("/app/auth/refresh");

// Fixed identity; deviceFields is its JSON form in the order the bodies must list it: device_uid,
// platform, device_name, app_version, os_version.
DeviceIdentity device() {
    return {QStringLiteral("zorvan-linux-1734000000000000-0123456789ab"), QStringLiteral("linux"),
            QStringLiteral("Debian GNU/Linux 12 bookworm"), QStringLiteral("0.1.0+7"),
            QStringLiteral("Debian GNU/Linux 12 bookworm")};
}
const QByteArray deviceFields =
    R"("device_uid":"zorvan-linux-1734000000000000-0123456789ab","platform":"linux",)"
    R"("device_name":"Debian GNU/Linux 12 bookworm","app_version":"0.1.0+7",)"
    R"("os_version":"Debian GNU/Linux 12 bookworm")";
} // namespace

class TestAuthApi : public QObject {
    Q_OBJECT
private slots:
    void emailSignIn() {
        ServiceHarness h;
        const auto cooldown =
            runTask(h.authApi->requestEmailCode(QStringLiteral("  Client@Zorvan.EXAMPLE \t")));
        QVERIFY(cooldown.has_value());
        QCOMPARE(h.service.requests("POST", requestCodePath).first().body,
                 QByteArray(R"({"email":"client@zorvan.example"})"));
        const QString code = h.service.lastEmailCode(DemoService::clientEmail());
        QVERIFY(!code.isEmpty());

        // The verify call trims the code of its space and newline. The body puts email, then code,
        // then the device fields.
        runTask(h.authApi->verifyEmailCode(QStringLiteral(" CLIENT@zorvan.example "),
                                           QLatin1Char(' ') + code + "\n", device()));

        QCOMPARE(h.service.requests("POST", verifyPath).first().body,
                 "{\"email\":\"client@zorvan.example\",\"code\":\"" + code.toUtf8() + "\"," + deviceFields +
                     "}");
        QVERIFY(!h.storedAccessToken().isEmpty());
        QVERIFY(!h.storedRefreshToken().isEmpty());
        // The pair is saved as a single write to auth_tokens_v2, and getMe succeeding with it
        // shows the stored access token is used.
        QCOMPARE(h.secrets.keysOf(Op::Write), QStringList{QStringLiteral("auth_tokens_v2")});
        QCOMPARE(runTask(h.profileApi->getMe()).profile.id, DemoService::kClientId);
        // Sign-in requests never carry a bearer token of an earlier session.
        QVERIFY(!h.service.requests("POST", verifyPath).first().hasHeader("Authorization"));
    }

    // The login-by-code path trims the tab and spaces from the code. Signing in as the admin id
    // makes getMe report isAdmin.
    void telegramSignIn() {
        ServiceHarness h;
        const QString code = h.service.issueTelegramCode(DemoService::kAdminId);
        runTask(h.authApi->loginByCode(QStringLiteral("\t") + code + QStringLiteral("  "), device()));
        QCOMPARE(h.service.requests("POST", telegramPath).first().body,
                 "{\"code\":\"" + code.toUtf8() + "\"," + deviceFields + "}");
        const auto me = runTask(h.profileApi->getMe());
        QCOMPARE(me.profile.id, DemoService::kAdminId);
        QVERIFY(me.isAdmin);
    }

    // E-mail and login-by-code codes are only trimmed, keeping "AbC-12x" as typed, while the
    // Google credential is sent unchanged, spaces included.
    void codesKeepTheirLetterCase_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("expectedBody");
        QTest::newRow("e-mail code") << "email"
                                     << QByteArray(R"({"email":"a@b.example","code":"AbC-12x",)" +
                                                   deviceFields + "}");
        QTest::newRow("telegram code")
            << "telegram" << QByteArray(R"({"code":"AbC-12x",)" + deviceFields + "}");
        QTest::newRow("google credential unchanged")
            << "google" << QByteArray(R"({"credential":" AbC-12x ",)" + deviceFields + "}");
    }
    void codesKeepTheirLetterCase() {
        QFETCH(QString, operation);
        QFETCH(QByteArray, expectedBody);
        ServiceHarness h;
        // The sign-in answer nests both tokens under "tokens"; the same answer serves all three
        // rows.
        const Json answer = {{"tokens", {{"access_token", "A"}, {"refresh_token", "R"}}}};
        const QString code = QStringLiteral(" AbC-12x ");
        QString path;
        if (operation == QLatin1String("email")) {
            path = verifyPath;
            h.service.failNext(path, 1, 200, answer);
            runTask(h.authApi->verifyEmailCode(QStringLiteral("A@B.example"), code, device()));
        } else if (operation == QLatin1String("telegram")) {
            path = telegramPath;
            h.service.failNext(path, 1, 200, answer);
            runTask(h.authApi->loginByCode(code, device()));
        } else {
            path = googlePath;
            h.service.failNext(path, 1, 200, answer);
            runTask(h.authApi->loginWithGoogle(code, device()));
        }
        QCOMPARE(h.service.requests("POST", path).first().body, expectedBody);
        QCOMPARE(h.storedAccessToken(), QStringLiteral("A"));
        QCOMPARE(h.storedRefreshToken(), QStringLiteral("R"));
    }

    // A numeric cooldown is cut toward zero (59.9 gives 59, 60.0 gives 60). A missing field, null,
    // text or an empty answer gives no cooldown.
    void cooldown_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QVariant>("expected"); // invalid: nothing
        QTest::newRow("integer") << QByteArray(R"({"cooldown_seconds":45})") << QVariant(45);
        QTest::newRow("60.0 is 60") << QByteArray(R"({"cooldown_seconds":60.0})") << QVariant(60);
        QTest::newRow("fraction cut") << QByteArray(R"({"cooldown_seconds":59.9})") << QVariant(59);
        QTest::newRow("missing") << QByteArray(R"({"ok":true})") << QVariant();
        QTest::newRow("null") << QByteArray(R"({"cooldown_seconds":null})") << QVariant();
        QTest::newRow("text") << QByteArray(R"({"cooldown_seconds":"60"})") << QVariant();
        QTest::newRow("empty answer") << QByteArray() << QVariant();
    }
    void cooldown() {
        QFETCH(QByteArray, answer);
        QFETCH(QVariant, expected);
        ServiceHarness h;
        h.service.failNextRaw(requestCodePath, 1, 200, answer, "application/json");
        const auto cooldown = runTask(h.authApi->requestEmailCode(QStringLiteral("a@b.example")));
        QCOMPARE(cooldown.has_value(), expected.isValid());
        if (cooldown)
            QCOMPARE(*cooldown, expected.toLongLong());
    }

    // When tokens is an object, a missing or null token gives a StateError naming each token as ok
    // or null; any other wrong shape gives a ParseError.
    void incompleteTokens_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("stateMessage"); // empty: a parse failure
        QTest::newRow("refresh missing") << QByteArray(R"({"tokens":{"access_token":"A"}})")
                                         << "Сервер вернул неполные токены: access=ok, refresh=null";
        QTest::newRow("access null") << QByteArray(R"({"tokens":{"access_token":null,"refresh_token":"R"}})")
                                     << "Сервер вернул неполные токены: access=null, refresh=ok";
        QTest::newRow("both missing")
            << QByteArray(R"({"tokens":{}})") << "Сервер вернул неполные токены: access=null, refresh=null";
        QTest::newRow("tokens missing")
            << QByteArray(R"({"access_token":"A","refresh_token":"R"})") << QString();
        QTest::newRow("tokens not an object") << QByteArray(R"({"tokens":["A","R"]})") << QString();
        QTest::newRow("token of another type")
            << QByteArray(R"({"tokens":{"access_token":1,"refresh_token":"R"}})") << QString();
        QTest::newRow("answer not an object") << QByteArray(R"("A")") << QString();
    }
    void incompleteTokens() {
        QFETCH(QByteArray, answer);
        QFETCH(QString, stateMessage);
        ServiceHarness h;
        h.service.failNextRaw(telegramPath, 1, 200, answer, "application/json");
        const auto failure = failureOf(h.authApi->loginByCode(QStringLiteral("123456"), device()));
        if (stateMessage.isEmpty()) {
            QVERIFY(errorAs<ParseError>(failure));
        } else {
            const auto state = errorAs<StateError>(failure);
            QVERIFY(state);
            QCOMPARE(state->message(), stateMessage);
        }
        // In every row nothing is written to the secret store.
        QVERIFY(h.secrets.keysOf(Op::Write).isEmpty());
    }

    // Empty token strings still count as present: the pair is saved to auth_tokens_v2 in its
    // {"a":…,"r":…} form.
    void emptyTokensAreStored() {
        ServiceHarness h;
        h.service.failNext(telegramPath, 1, 200,
                           Json{{"tokens", {{"access_token", ""}, {"refresh_token", ""}}}});
        runTask(h.authApi->loginByCode(QStringLiteral("123456"), device()));
        QCOMPARE(h.secrets.entry(QStringLiteral("auth_tokens_v2")),
                 std::optional<QString>(R"({"a":"","r":""})"));
    }

    // A 401 from the verify call reaches the caller directly: no renewal POST and no repeat of the
    // call.
    void unauthorizedSignInIsNotRenewed() {
        ServiceHarness h;
        h.signIn(); // a renewable pair is stored, yet a sign-in 401 must reach the caller directly
        h.service.failNext(verifyPath, 1, 401, Json{{"detail", "Неверный код"}});
        const auto failure = errorAs<HttpError>(failureOf(
            h.authApi->verifyEmailCode(QStringLiteral("a@b.example"), QStringLiteral("1"), device())));
        QVERIFY(failure);
        QCOMPARE(failure->status(), 401);
        QCOMPARE(h.service.requestCount("POST", refreshPath), 0);
        QCOMPARE(h.service.requestCount("POST", verifyPath), 1);
    }

    // While the renewal is delayed 50 ms, calls from authApi and from api both succeed, and only
    // one renewal POST reaches the service.
    void refreshSharesTheClientsRenewal() {
        ServiceHarness h;
        h.signIn();
        h.service.setDelay(refreshPath, 50);
        auto fromAuth = h.authApi->refreshTokens();
        auto fromClient = h.api->refreshTokens();
        QVERIFY(runTask(std::move(fromAuth)));
        QVERIFY(runTask(std::move(fromClient)));
        QCOMPARE(h.service.requestCount("POST", refreshPath), 1);
    }
};

#include "TestMain.h"
ZORVAN_TEST_GUILESS_MAIN(TestAuthApi)
#include "tst_auth_api.moc"
