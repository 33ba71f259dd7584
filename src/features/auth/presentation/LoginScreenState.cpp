/*
 * Holds the sign-in form's inputs, the method choice, the e-mail code cooldown and the single
 * error text, and runs the page's network actions. Each action takes an ActionTicket for its own
 * kind from _beginAction, returns at once when the ticket is refused, and checks action.alive()
 * after its awaits before writing any state. E-mail and Telegram sign-in wrap their request in a
 * SignInCall and share _signIn. That path gets the device identity, runs the call, then marks the
 * session logged in; Google sign-in does the same steps after obtaining a token. The device
 * identity service is built lazily and dropped whenever the platform changes.
 */
#include "LoginScreenState.h"

#include "BuildConfig.h"
#include "core/api/ApiError.h"
#include "core/api/AuthApi.h"
#include "core/api/ErrorMessages.h"
#include "core/auth/GoogleSignInService.h"
#include "core/device/DeviceIdentityService.h"
#include "core/platform/MessageHost.h"
#include "core/platform/UrlOpener.h"
#include "core/storage/SecretStore.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace zorvan {

namespace {
// Fallback texts passed to _extractErrorMessage for failures that carry no message of their own.
const QString sendFailed = QStringLiteral("Не удалось отправить код");
const QString emailLoginFailed = QStringLiteral("Не удалось выполнить вход по email");
const QString telegramLoginFailed = QStringLiteral("Не удалось выполнить вход по коду из Telegram");
const QString googleLoginFailed = QStringLiteral("Не удалось войти через Google");
} // namespace

// The cooldown ticks every second unless setTickInterval changes it; each dependenciesChanged
// reruns _followPlatform, so the page follows the current platform.
LoginScreenState::LoginScreenState(QObject* parent)
    : PageState(false, parent), m_google(std::make_unique<GoogleSignInService>()) {
    m_cooldown.setInterval(std::chrono::seconds(1));
    connect(&m_cooldown, &QTimer::timeout, this, &LoginScreenState::_tick);
    connect(this, &PageState::dependenciesChanged, this, &LoginScreenState::_followPlatform);
    _loadGoogleConfig();
}

LoginScreenState::~LoginScreenState() {
    m_cooldown.stop();
}

void LoginScreenState::setSessionController(SessionController* session) {
    // Setting the same controller again emits nothing.
    if (m_session == session)
        return;
    // Removes every connection from the old controller to this page, so a replaced controller no
    // longer triggers changed.
    if (m_session)
        disconnect(m_session, nullptr, this, nullptr);
    m_session = session;
    if (session) {
        connect(session, &SessionController::changed, this, &LoginScreenState::changed);
        connect(session, &SessionController::restoringChanged, this, &LoginScreenState::changed);
    }
    // dependenciesChanged also reruns _followPlatform; changed refreshes restoreNotice and
    // restoring, which read the controller.
    emit dependenciesChanged();
    emit changed();
}

// The storage warning follows the secret store of the platform; an identity service made for another
// platform's store is dropped.
void LoginScreenState::_followPlatform() {
    PlatformServices* current = platform();
    // Unchanged platform: the existing identity service and connection are kept.
    if (m_identityPlatform == current)
        return;
    if (m_identityPlatform && m_identityPlatform->secretStore())
        disconnect(m_identityPlatform->secretStore(), nullptr, this, nullptr);
    m_identityPlatform = current;
    // Dropped here; _identityService builds a new one for the current store when it is next
    // needed.
    m_identity.reset();
    // persistentChanged re-emits dependenciesChanged, the notify signal of storageWarning; that
    // reruns this method, which returns early because the platform has not changed.
    if (current && current->secretStore())
        connect(current->secretStore(), &SecretStore::persistentChanged, this,
                &LoginScreenState::dependenciesChanged);
}

void LoginScreenState::setEmail(const QString& text) {
    // Setters emit inputsChanged only when the text really changes.
    if (m_email == text)
        return;
    m_email = text;
    emit inputsChanged();
}

void LoginScreenState::setEmailCode(const QString& text) {
    if (m_emailCode == text)
        return;
    m_emailCode = text;
    emit inputsChanged();
}

void LoginScreenState::setTelegramCode(const QString& text) {
    if (m_telegramCode == text)
        return;
    m_telegramCode = text;
    emit inputsChanged();
}

QString LoginScreenState::codeButtonText() const {
    // While sending, the button draws a progress circle instead; the text stays its accessible name.
    if (!m_codeSent)
        return QStringLiteral("Получить код");
    // Once a code has been sent, the button counts down while seconds are left (30 gives "через 30
    // сек") and offers a resend at 0.
    if (m_secondsLeft > 0)
        return QStringLiteral("Повторная отправка через %1 сек").arg(m_secondsLeft);
    return QStringLiteral("Отправить код ещё раз");
}

QString LoginScreenState::storageWarning() const {
    // Empty when there is no platform or store; the warning appears only when a store exists and
    // reports it is not persistent.
    if (platform() && platform()->secretStore() && !platform()->secretStore()->isPersistent())
        return QStringLiteral(
            "Системное хранилище ключей недоступно: вход не сохранится после закрытия приложения.");
    return {};
}

QString LoginScreenState::restoreNotice() const {
    if (m_session && m_session->restoreInterrupted())
        return QStringLiteral("Не удалось проверить сохранённый вход: нет связи с сервисом Zorvan");
    return {};
}

bool LoginScreenState::restoring() const {
    return m_session && m_session->isRestoring();
}

QString LoginScreenState::_validateEmail(const QString& email) {
    static const QRegularExpression pattern(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    const QString value = email.trimmed();
    if (value.isEmpty())
        return QStringLiteral("Введите email");
    if (!pattern.match(value).hasMatch())
        return QStringLiteral("Введите корректный email");
    return {};
}

QString LoginScreenState::_validateEmailCode(const QString& code, bool codeSent) {
    // Before any code has been sent there is nothing to check, so the code counts as acceptable.
    if (!codeSent)
        return {};
    const QString value = code.trimmed();
    if (value.isEmpty())
        return QStringLiteral("Введите код из письма");
    // Only the trimmed length is checked.
    if (value.size() != 6)
        return QStringLiteral("Код должен содержать 6 цифр");
    return {};
}

QString LoginScreenState::_validateTelegramCode(const QString& code) {
    const QString value = code.trimmed();
    if (value.isEmpty())
        return QStringLiteral("Введите код из Telegram");
    // Any trimmed code of 4 or more characters passes; "123" is too short.
    if (value.size() < 4)
        return QStringLiteral("Код слишком короткий");
    return {};
}

QString LoginScreenState::_extractErrorMessage(const std::exception_ptr& failure, const QString& fallback) {
    return detailOrFallback(failure, fallback);
}

void LoginScreenState::_switchAuthMethod(AuthMethod method) {
    // The error is cleared on a switch because it may belong to the other method; the inputs are
    // kept.
    m_method = method;
    _setErrorText({});
    emit changed();
}

// Clears the Google configuration when the service reports none; googleAvailable, a constant
// property, reads it.
void LoginScreenState::_loadGoogleConfig() {
    // The desktop edition has no Google client configuration, so the Google section stays hidden.
    if (!m_google->isConfigured())
        m_googleConfig.reset();
}

DeviceIdentityService* LoginScreenState::_identityService() {
    PlatformServices* current = platform();
    // Built on first use, and only when the platform has a secret store; otherwise this returns
    // null and sign-in fails with its fallback text.
    if (!m_identity && current && current->secretStore())
        m_identity = std::make_unique<DeviceIdentityService>(*current->secretStore(), current->preferences());
    return m_identity.get();
}

void LoginScreenState::_startCooldown(qint64 seconds) {
    m_cooldown.stop();
    // Clamped into int: a negative cooldown becomes 0 and starts no timer, and a huge one becomes
    // the largest int.
    m_secondsLeft = int(std::clamp<qint64>(seconds, 0, std::numeric_limits<int>::max()));
    if (m_secondsLeft > 0)
        m_cooldown.start();
    emit changed();
}

void LoginScreenState::_tick() {
    // Starting from 2, one tick gives 1; the next tick stops the timer at 0, so the count never
    // drops below zero.
    if (m_secondsLeft > 1) {
        --m_secondsLeft;
    } else {
        m_cooldown.stop();
        m_secondsLeft = 0;
    }
    emit changed();
}

QCoro::Task<> LoginScreenState::_requestEmailCode() {
    if (const QString error = _validateEmail(m_email); !error.isEmpty()) {
        _setErrorText(error);
        co_return;
    }
    // Validation comes first, so a bad e-mail shows its error even during the cooldown; a valid
    // request during the cooldown is ignored silently.
    if (m_secondsLeft > 0)
        co_return;
    ActionTicket action = _beginAction(SendingEmailCode);
    if (!action)
        co_return;
    _setErrorText({});

    AuthApi* api = _api<AuthApi>();
    std::optional<qint64> cooldown;
    std::exception_ptr failure;
    try {
        // A missing API is turned into an ordinary failure, shown with the send fallback text.
        if (!api)
            throw StateError(sendFailed);
        cooldown = co_await api->requestEmailCode(m_email.trimmed());
    } catch (...) {
        failure = std::current_exception();
    }
    // Once the ticket is no longer alive, the page state is left untouched.
    if (!action.alive())
        co_return;
    if (failure) {
        _setErrorText(_extractErrorMessage(failure, sendFailed));
    } else {
        m_codeSent = true;
        // A new code empties the old code input; a cooldown the service did not give counts as 0,
        // so no countdown starts.
        setEmailCode(QString());
        _startCooldown(cooldown.value_or(0));
        _showMessage(QStringLiteral("Код отправлен на почту"));
    }
}

QCoro::Task<> LoginScreenState::_verifyEmailCode() {
    const QString emailError = _validateEmail(m_email);
    const QString codeError = _validateEmailCode(m_emailCode, m_codeSent);
    if (!emailError.isEmpty() || !codeError.isEmpty()) {
        // An e-mail error wins over a code error, so only one text is shown.
        _setErrorText(emailError.isEmpty() ? codeError : emailError);
        co_return;
    }
    const QString email = m_email.trimmed();
    const QString code = m_emailCode.trimmed();
    // A named call: GCC 12 destroys a closure made inside a co_await expression twice.
    const SignInCall call = [email, code](AuthApi& api, DeviceIdentity identity) -> QCoro::Task<> {
        co_await api.verifyEmailCode(email, code, identity);
    };
    co_await _signIn(CheckingEmailCode, emailLoginFailed, call);
}

QCoro::Task<> LoginScreenState::_verifyTelegramCode() {
    if (const QString error = _validateTelegramCode(m_telegramCode); !error.isEmpty()) {
        _setErrorText(error);
        co_return;
    }
    const QString code = m_telegramCode.trimmed();
    // The trimmed code is captured by value, so later edits to the input do not change the
    // request.
    const SignInCall call = [code](AuthApi& api, DeviceIdentity identity) -> QCoro::Task<> {
        co_await api.loginByCode(code, identity);
    };
    co_await _signIn(CheckingTelegramCode, telegramLoginFailed, call);
}

QCoro::Task<> LoginScreenState::_signIn(ActionKind kind, const QString& fallback, const SignInCall& call) {
    ActionTicket action = _beginAction(kind);
    if (!action)
        co_return;
    _setErrorText({});

    // Kept as a QPointer so a controller destroyed during the awaits is noticed before
    // markLoggedIn.
    QPointer<SessionController> session = m_session;
    AuthApi* api = _api<AuthApi>();
    DeviceIdentityService* identityService = _identityService();
    std::exception_ptr failure;
    try {
        if (!api || !session || !identityService)
            throw StateError(fallback);
        const DeviceIdentity identity = co_await identityService->getIdentity();
        co_await call(*api, identity);
        // Checked again after the request, because the controller may have been destroyed while it
        // ran.
        if (!session)
            throw StateError(fallback);
        co_await session->markLoggedIn();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!action.alive())
        co_return;
    // On success the page's own state is left as is; only a failure writes the error text.
    if (failure)
        _setErrorText(_extractErrorMessage(failure, fallback));
}

QCoro::Task<> LoginScreenState::_signInWithGoogle() {
    if (!m_googleConfig)
        co_return;
    ActionTicket action = _beginAction(SigningInWithGoogle);
    if (!action)
        co_return;
    _setErrorText({});

    QPointer<SessionController> session = m_session;
    AuthApi* api = _api<AuthApi>();
    DeviceIdentityService* identityService = _identityService();
    // Taken before the first await, so the later steps use these values rather than reading
    // members again.
    GoogleSignInService* google = m_google.get();
    const QString config = *m_googleConfig;
    std::exception_ptr failure;
    try {
        const std::optional<QString> token = co_await google->obtainIdToken(config);
        // Checked right after the token, so a dead action stops before any sign-in request.
        if (!action.alive())
            co_return;
        // An empty token ends the action without an error text.
        if (token) {
            if (!api || !session || !identityService)
                throw StateError(googleLoginFailed);
            const DeviceIdentity identity = co_await identityService->getIdentity();
            co_await api->loginWithGoogle(*token, identity);
            if (!session)
                throw StateError(googleLoginFailed);
            co_await session->markLoggedIn();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!action.alive())
        co_return;
    if (failure)
        _setErrorText(_extractErrorMessage(failure, googleLoginFailed));
}

QCoro::Task<> LoginScreenState::_retryRestore() {
    // The session outlives the page; what it decides reaches the page (and the router) through it.
    if (QPointer<SessionController> session = m_session)
        co_await session->retryRestore();
}

QCoro::Task<> LoginScreenState::_openTelegramBot() {
    // Guards the message after the awaits in case the page state is destroyed while the link
    // opens.
    QPointer<LoginScreenState> self(this);
    UrlOpener* opener = platform() ? platform()->urlOpener() : nullptr;
    const QUrl url(QString::fromUtf8(build::telegramBotUrl));
    bool opened = false;
    try {
        // open is tried only when canOpen says yes; any exception counts as not opened.
        if (opener && co_await opener->canOpen(url))
            opened = co_await opener->open(url);
    } catch (...) {
        opened = false;
    }
    if (!self)
        co_return;
    // No opener, a refusal and a failure all end in the same message.
    if (!opened)
        _showMessage(QStringLiteral("Не удалось открыть ссылку"));
}

} // namespace zorvan
