/*
 * Tests the sign-in page state end to end against the in-process demo service over HTTP. Each slot
 * builds a fresh Fixture that wires the API client, auth and profile APIs, session controller and
 * router the way the program does, restores the empty session so the router starts on /login, and
 * gives the state recording fakes for messages and link opening. Tests drive the state's
 * underscore-prefixed coroutines to completion with QCoro::waitFor. They then check the state's
 * properties, the router path, the recorded messages and the requests the service counted. The
 * data-driven slots check the validation rules directly, with no request made.
 */
#include "DemoService.h"
#include "RecordingMessageHost.h"
#include "RecordingUrlOpener.h"

#include "BuildConfig.h"
#include "app/Router.h"
#include "core/api/ApiClient.h"
#include "core/api/AuthApi.h"
#include "core/api/ProfileApi.h"
#include "core/platform/UrlOpener.h"
#include "core/session/SessionController.h"
#include "core/storage/MemorySecretStore.h"
#include "core/storage/TokenStorage.h"
#include "features/auth/presentation/LoginScreenState.h"
#include "shared/bridges/PlatformServices.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QSignalSpy>
#include <QTest>

using namespace zorvan;
using Method = LoginScreenState::AuthMethod;

namespace {

// Waits for a QFuture while the event loop runs.
QCoro::Task<> awaitFuture(QFuture<void> future) {
    co_await future;
}

// The tests count requests and inject faults by these paths, so they have to match the paths the
// auth API posts to; otherwise counts stay at zero and failNext never fires.
const QString requestCodePath = QStringLiteral("/app/auth/request-email-code");
const QString verifyCodePath = QStringLiteral("/app/auth/verify-email-code");
const QString telegramPath = QStringLiteral("/app/auth/login-by-code");

// The sign-in page's state against the demo service over real HTTP, with the session controller and
// the router listening to it as in the program.
struct Fixture {
    // Order matters here: the service must listen before the client reads its base URL, and the
    // session must exist before the router, whose lambda reads it.
    explicit Fixture(ApiTimeouts timeouts = {}) {
        QVERIFY(service.listen());
        client = std::make_unique<ApiClient>(tokens, service.baseUrl(), timeouts);
        auth = std::make_unique<AuthApi>(*client, tokens);
        profile = std::make_unique<ProfileApi>(*client);
        session = std::make_unique<SessionController>(tokens, *profile, *auth);
        // The lambda captures this and reads the session on every refresh, so the router always
        // sees the controller's current status rather than a copy.
        router = std::make_unique<Router>(Router::SessionSource([this] {
            return Router::SessionState{session->status(), session->isAdmin()};
        }));
        // Without this connection the router would stay on /login after a sign-in; the tests that
        // expect /home or a return to /login depend on it.
        QObject::connect(session.get(), &SessionController::changed, router.get(), &Router::refresh);
        // The secret store is still empty here, so the restore leaves the session unauthenticated
        // and the router on /login, as startsOnLoginWithEmail checks.
        QCoro::waitFor(session->restoreSession());

        // The platform keeps pointers to members declared above it, which are destroyed after the
        // state and the platform because members are destroyed in reverse order.
        platform.setMessages(&messages);
        platform.setUrlOpener(&opener);
        platform.setSecretStore(&secrets);
        state = std::make_unique<LoginScreenState>();
        state->setApi(auth.get());
        state->setSessionController(session.get());
        state->setPlatform(&platform);
        // A short tick makes the countdown test, which expects every second from 60 down to 0,
        // finish well inside its 5000 ms wait.
        state->setTickInterval(std::chrono::milliseconds(5));
    }

    // The default address is the demo service's client, which it accepts; waitFor returns only
    // after the request and any local validation have finished.
    void requestCode(const QString& email = demo::DemoService::clientEmail()) {
        state->setEmail(email);
        QCoro::waitFor(state->_requestEmailCode());
    }

    // Declaration order is construction order: secrets comes before tokens, which is built on it,
    // and state comes last so it is destroyed before the APIs, session and platform it points at.
    demo::DemoService service;
    MemorySecretStore secrets;
    TokenStorage tokens{secrets};
    std::unique_ptr<ApiClient> client;
    std::unique_ptr<AuthApi> auth;
    std::unique_ptr<ProfileApi> profile;
    std::unique_ptr<SessionController> session;
    std::unique_ptr<Router> router;
    testing::RecordingMessageHost messages;
    testing::RecordingUrlOpener opener;
    PlatformServices platform{nullptr};
    std::unique_ptr<LoginScreenState> state;
};

} // namespace

class TestLoginScreen : public QObject {
    Q_OBJECT
private slots:
    void startsOnLoginWithEmail() {
        Fixture f;
        QCOMPARE(f.router->currentPath(), QString("/login"));
        QCOMPARE(f.state->method(), Method::Email);
        QCOMPARE(f.state->codeButtonText(), QString("Получить код"));
        QVERIFY(f.state->codeButtonEnabled());
        QVERIFY(!f.state->codeSent());
        // The desktop has no Google configuration: no section, and the action does nothing.
        QVERIFY(!f.state->googleAvailable());
        QCoro::waitFor(f.state->_signInWithGoogle());
        QVERIFY(!f.state->googleBusy());
        QCOMPARE(f.service.requestCount("POST", "/app/auth/google"), 0);
    }

    // Empty and whitespace-only input both get the "enter email" text, while every malformed
    // address gets the generic format text, so blanks are trimmed before the emptiness check.
    void validation_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty") << ""
                               << "Введите email";
        QTest::newRow("blanks") << "   "
                                << "Введите email";
        QTest::newRow("no at") << "client.zorvan.example"
                               << "Введите корректный email";
        QTest::newRow("no dot after at") << "client@zorvan"
                                         << "Введите корректный email";
        QTest::newRow("two ats") << "a@b@c.d"
                                 << "Введите корректный email";
        QTest::newRow("blank inside") << "cli ent@zorvan.example"
                                      << "Введите корректный email";
        QTest::newRow("nothing before at") << "@zorvan.example"
                                           << "Введите корректный email";
    }
    // A rejected address must stop before the network: no POST is counted and no toast is posted.
    void validation() {
        QFETCH(QString, email);
        QFETCH(QString, error);
        Fixture f;
        f.requestCode(email);
        QCOMPARE(f.state->errorText(), error);
        QVERIFY(!f.state->codeSent());
        QCOMPARE(f.service.requestCount("POST", requestCodePath), 0);
        QVERIFY(f.messages.texts().isEmpty());
    }

    // The six-character rule counts characters, not digits: "abcdef" passes despite the message,
    // and " 123456 " passes, so surrounding blanks are trimmed before counting.
    void codeRules_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty") << ""
                               << "Введите код из письма";
        QTest::newRow("five") << "12345"
                              << "Код должен содержать 6 цифр";
        QTest::newRow("seven") << "1234567"
                               << "Код должен содержать 6 цифр";
        QTest::newRow("six letters") << "abcdef"
                                     << "";
        QTest::newRow("six with blanks around") << " 123456 "
                                                << "";
    }
    void codeRules() {
        QFETCH(QString, code);
        QFETCH(QString, error);
        // The second argument says a code has already been sent; otherRules shows that with false
        // even an empty code passes.
        QCOMPARE(LoginScreenState::_validateEmailCode(code, true), error);
    }

    void otherRules() {
        // Before a code was sent there is nothing to check.
        QCOMPARE(LoginScreenState::_validateEmailCode("", false), QString());
        // Whitespace-only counts as empty; three characters are too short and four pass, so four
        // is the smallest accepted length.
        QCOMPARE(LoginScreenState::_validateTelegramCode(""), QString("Введите код из Telegram"));
        QCOMPARE(LoginScreenState::_validateTelegramCode("  "), QString("Введите код из Telegram"));
        QCOMPARE(LoginScreenState::_validateTelegramCode("ABC"), QString("Код слишком короткий"));
        QCOMPARE(LoginScreenState::_validateTelegramCode("ABCD"), QString());
    }

    void countdownFromTheServiceCooldown() {
        Fixture f;
        f.service.setEmailCodeCooldown(60);
        QList<int> seen;
        QStringList labelsWhileSending;
        // Records each distinct secondsLeft value in order, plus the button text on every change
        // made while the send is in progress.
        QObject::connect(f.state.get(), &LoginScreenState::changed, [&] {
            if (seen.isEmpty() || seen.constLast() != f.state->secondsLeft())
                seen << f.state->secondsLeft();
            if (f.state->sendingEmailCode())
                labelsWhileSending << f.state->codeButtonText();
        });
        // A leftover code typed before the request; a successful request must clear it, as checked
        // below.
        f.state->setEmailCode("stale");
        f.requestCode();
        QVERIFY(f.state->codeSent());
        // The button draws a progress circle while sending; its text stays, as its accessible name.
        QVERIFY(!labelsWhileSending.isEmpty());
        QCOMPARE(labelsWhileSending.constFirst(), QString("Получить код"));
        QCOMPARE(f.state->emailCode(), QString());
        QCOMPARE(f.messages.texts(), QStringList{"Код отправлен на почту"});
        QCOMPARE(f.state->secondsLeft(), 60);
        QCOMPARE(f.state->codeButtonText(), QString("Повторная отправка через 60 сек"));
        QVERIFY(!f.state->codeButtonEnabled());

        // Asking again during the cooldown sends nothing.
        QCoro::waitFor(f.state->_requestEmailCode());
        // Still one request: the second call during the cooldown was refused locally.
        QCOMPARE(f.service.requestCount("POST", requestCodePath), 1);

        QTRY_COMPARE_WITH_TIMEOUT(f.state->secondsLeft(), 0, 5000);
        QCOMPARE(f.state->codeButtonText(), QString("Отправить код ещё раз"));
        QVERIFY(f.state->codeButtonEnabled());
        // The leading 0 is the first change, emitted before any code was sent; then come 60 down
        // to 0, so seen holds 62 values.
        QList<int> expected{0};
        for (int s = 60; s >= 0; --s)
            expected << s;
        QCOMPARE(seen, expected);
    }

    void missingCooldownLeavesTheButtonEnabled() {
        Fixture f;
        // A 200 answer whose body has no cooldown field, so secondsLeft stays 0, the button stays
        // enabled and a second request goes straight through (two POSTs counted).
        f.service.failNext(requestCodePath, 1, 200, Json{{"ok", true}});
        f.requestCode();
        QVERIFY(f.state->codeSent());
        QCOMPARE(f.state->secondsLeft(), 0);
        QVERIFY(f.state->codeButtonEnabled());
        QCOMPARE(f.state->codeButtonText(), QString("Отправить код ещё раз"));
        f.requestCode();
        QCOMPARE(f.service.requestCount("POST", requestCodePath), 2);
    }

    void requestFailureShowsDetailOrFallback() {
        Fixture f;
        // A 429 carrying a string detail: the state shows that detail as it is.
        f.service.failNext(requestCodePath, 1, 429, Json{{"detail", "Слишком много запросов"}});
        f.requestCode();
        QCOMPARE(f.state->errorText(), QString("Слишком много запросов"));
        QVERIFY(!f.state->codeSent());
        QVERIFY(!f.state->sendingEmailCode());
        // An HTML body has no JSON detail, so the generic fallback is shown; neither failure posts
        // a toast.
        f.service.failNextRaw(requestCodePath, 1, 502, "<html>bad gateway</html>", "text/html");
        f.requestCode();
        QCOMPARE(f.state->errorText(), QString("Не удалось отправить код"));
        QVERIFY(f.messages.texts().isEmpty());
    }

    // Checks that the code is sent unchanged with the e-mail address; the demo service rejects it,
    // so the error is its own text and the route stays /login.
    void sixLettersReachTheService() {
        Fixture f;
        f.requestCode();
        f.state->setEmailCode("abcdef");
        QCoro::waitFor(f.state->_verifyEmailCode());
        const auto sent = f.service.requests("POST", verifyCodePath);
        QCOMPARE(sent.size(), 1);
        const Json body = Json::parse(sent.first().body.toStdString());
        QCOMPARE(toQString(body.at("code").get<std::string>()), QString("abcdef"));
        QCOMPARE(toQString(body.at("email").get<std::string>()), demo::DemoService::clientEmail());
        // A wrong code: the service's own text.
        QVERIFY(!f.state->errorText().isEmpty());
        QVERIFY(!f.state->checkingEmailCode());
        QCOMPARE(f.router->currentPath(), QString("/login"));

        // Five characters fail local validation, so the verify count stays at 1.
        f.state->setEmailCode("12345");
        QCoro::waitFor(f.state->_verifyEmailCode());
        QCOMPARE(f.state->errorText(), QString("Код должен содержать 6 цифр"));
        QCOMPARE(f.service.requestCount("POST", verifyCodePath), 1);
    }

    // An injected 400 with a detail: the detail is shown and the session stays unauthenticated.
    void wrongCodeShowsTheDetail() {
        Fixture f;
        f.requestCode();
        f.service.failNext(verifyCodePath, 1, 400, Json{{"detail", "Неверный или просроченный код"}});
        f.state->setEmailCode("000000");
        QCoro::waitFor(f.state->_verifyEmailCode());
        QCOMPARE(f.state->errorText(), QString("Неверный или просроченный код"));
        QCOMPARE(f.session->status(), SessionController::Status::Unauthenticated);
    }

    // Every client timeout is 300 ms while the verify answer is delayed 2000 ms, so the client
    // gives up first and the generic e-mail fallback appears.
    void timeoutShowsTheFallback() {
        ApiTimeouts shortTimeouts;
        shortTimeouts.connect = std::chrono::milliseconds(300);
        shortTimeouts.send = std::chrono::milliseconds(300);
        shortTimeouts.receive = std::chrono::milliseconds(300);
        Fixture f(shortTimeouts);
        f.requestCode();
        f.service.setDelay(verifyCodePath, 2000);
        // The real issued code, so only the delay can make this attempt fail.
        f.state->setEmailCode(f.service.lastEmailCode(demo::DemoService::clientEmail()));
        QCoro::waitFor(f.state->_verifyEmailCode());
        QCOMPARE(f.state->errorText(), QString("Не удалось выполнить вход по email"));
        QVERIFY(!f.state->checkingEmailCode());
    }

    // "AB" fails the Telegram length rule locally, so no request is made; switching back clears
    // the error but keeps both typed fields.
    void switchingMethodsClearsTheErrorAndKeepsTheFields() {
        Fixture f;
        f.state->setEmail("client@zorvan.example");
        f.state->_switchAuthMethod(Method::Telegram);
        f.state->setTelegramCode("AB");
        QCoro::waitFor(f.state->_verifyTelegramCode());
        QCOMPARE(f.state->errorText(), QString("Код слишком короткий"));
        QCOMPARE(f.service.requestCount("POST", telegramPath), 0);

        f.state->_switchAuthMethod(Method::Email);
        QCOMPARE(f.state->method(), Method::Email);
        QCOMPARE(f.state->errorText(), QString());
        QCOMPARE(f.state->telegramCode(), QString("AB"));
        QCOMPARE(f.state->email(), QString("client@zorvan.example"));
        f.state->_switchAuthMethod(Method::Telegram);
        QCOMPARE(f.state->telegramCode(), QString("AB"));
    }

    // The correct code authenticates the session, the changed signal moves the router to /home,
    // and the token pair is written under this key in the memory store.
    void emailSignInMovesToHome() {
        Fixture f;
        f.requestCode();
        f.state->setEmailCode(f.service.lastEmailCode(demo::DemoService::clientEmail()));
        QCoro::waitFor(f.state->_verifyEmailCode());
        QCOMPARE(f.state->errorText(), QString());
        QCOMPARE(f.session->status(), SessionController::Status::Authenticated);
        QCOMPARE(f.router->currentPath(), QString("/home"));
        QVERIFY(f.secrets.contains("auth_tokens_v2"));
    }

    void telegramSignInMovesToHomeAndSignOutBackToLogin() {
        Fixture f;
        f.state->_switchAuthMethod(Method::Telegram);
        f.state->setTelegramCode(f.service.issueTelegramCode(demo::DemoService::kClientId));
        QCoro::waitFor(f.state->_verifyTelegramCode());
        QCOMPARE(f.state->errorText(), QString());
        QCOMPARE(f.router->currentPath(), QString("/home"));

        // Sign-out: the redirect alone replaces the page, pushed pages included.
        f.router->go("/profile");
        f.router->push("/legal/privacy");
        QCoro::waitFor(awaitFuture(f.session->logout()));
        QCOMPARE(f.router->currentPath(), QString("/login"));
        QCOMPARE(f.router->stack().size(), 1);
    }

    void telegramFailureShowsDetailOrFallback() {
        Fixture f;
        f.state->_switchAuthMethod(Method::Telegram);
        f.state->setTelegramCode("WRONG123");
        f.service.failNext(telegramPath, 1, 400, Json{{"detail", "Код не найден"}});
        QCoro::waitFor(f.state->_verifyTelegramCode());
        QCOMPARE(f.state->errorText(), QString("Код не найден"));
        // A numeric detail is not shown as text, so the Telegram fallback appears; the checking
        // flag must also be cleared after the failure.
        f.service.failNext(telegramPath, 1, 500, Json{{"detail", 5}});
        QCoro::waitFor(f.state->_verifyTelegramCode());
        QCOMPARE(f.state->errorText(), QString("Не удалось выполнить вход по коду из Telegram"));
        QVERIFY(!f.state->checkingTelegramCode());
    }

    // The recording opener keeps every URL it was asked to open; after opens is set to false it
    // reports failure, and the state answers with a toast.
    void telegramBotLink() {
        Fixture f;
        QCoro::waitFor(f.state->_openTelegramBot());
        QCOMPARE(f.opener.opened, QList<QUrl>{QUrl(QString::fromUtf8(build::telegramBotUrl))});
        QVERIFY(f.messages.texts().isEmpty());
        f.opener.opens = false;
        QCoro::waitFor(f.state->_openTelegramBot());
        QCOMPARE(f.messages.texts(), QStringList{"Не удалось открыть ссылку"});
    }

    // With the fixture's memory store installed the warning is shown; a new state on a platform
    // with no store shows none.
    void storageWarningWhenSecretsAreNotKept() {
        Fixture f;
        QCOMPARE(
            f.state->storageWarning(),
            QString("Системное хранилище ключей недоступно: вход не сохранится после закрытия приложения."));
        f.platform.setSecretStore(nullptr);
        LoginScreenState other;
        other.setPlatform(&f.platform);
        QCOMPARE(other.storageWarning(), QString());
    }

    // The 200 ms delay keeps the request pending while the state is destroyed; the spy waits until
    // the service has answered and the extra 50 ms lets the reply reach the client, after which no
    // toast may have been posted.
    void pageGoneDuringARequestChangesNothing() {
        Fixture f;
        f.service.setDelay(requestCodePath, 200);
        f.state->setEmail(demo::DemoService::clientEmail());
        QSignalSpy handled(&f.service, &demo::DemoService::requestHandled);
        f.state->requestEmailCode();
        QVERIFY(f.state->sendingEmailCode());
        f.state.reset();
        QTRY_VERIFY(handled.count() >= 1);
        QTest::qWait(50);
        QVERIFY(f.messages.texts().isEmpty());
    }
};

#include "TestMain.h"
ZORVAN_TEST_GUILESS_MAIN(TestLoginScreen)
#include "tst_login_screen.moc"
