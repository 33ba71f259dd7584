#pragma once

#include "core/device/DeviceIdentity.h"
#include "core/session/SessionController.h"
#include "shared/frame/PageState.h"

#include <QCoroTask>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace zorvan {

class AuthApi;
class DeviceIdentityService;
class GoogleSignInService;

// The sign-in page's state: the method shown, the three inputs, the e-mail code cooldown, the one
// error text under the form, and its actions: asking for a code and the three ways to sign in, each
// with a flag of its own (they may run side by side; the same one twice may not). Created and owned
// by LoginScreen; it loads nothing.
class LoginScreenState : public zorvan::PageState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zorvan::ServiceHandle* authApi READ apiHandle WRITE setApiHandle NOTIFY dependenciesChanged)
    Q_PROPERTY(zorvan::SessionController* sessionController READ sessionController WRITE setSessionController
                   NOTIFY dependenciesChanged)

    Q_PROPERTY(AuthMethod method READ method NOTIFY changed)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY inputsChanged)
    Q_PROPERTY(QString emailCode READ emailCode WRITE setEmailCode NOTIFY inputsChanged)
    Q_PROPERTY(QString telegramCode READ telegramCode WRITE setTelegramCode NOTIFY inputsChanged)
    Q_PROPERTY(bool sendingEmailCode READ sendingEmailCode NOTIFY changed)
    Q_PROPERTY(bool codeSent READ codeSent NOTIFY changed)
    Q_PROPERTY(int secondsLeft READ secondsLeft NOTIFY changed)
    Q_PROPERTY(bool checkingEmailCode READ checkingEmailCode NOTIFY changed)
    Q_PROPERTY(bool checkingTelegramCode READ checkingTelegramCode NOTIFY changed)
    Q_PROPERTY(bool googleBusy READ googleBusy NOTIFY changed)
    Q_PROPERTY(bool googleAvailable READ googleAvailable CONSTANT)
    Q_PROPERTY(QString codeButtonText READ codeButtonText NOTIFY changed)
    Q_PROPERTY(bool codeButtonEnabled READ codeButtonEnabled NOTIFY changed)
    Q_PROPERTY(QString emailHint READ emailHint CONSTANT)
    Q_PROPERTY(QString storageWarning READ storageWarning NOTIFY dependenciesChanged)
    Q_PROPERTY(QString restoreNotice READ restoreNotice NOTIFY changed)
    Q_PROPERTY(bool restoring READ restoring NOTIFY changed)
public:
    enum class AuthMethod { Email, Telegram };
    Q_ENUM(AuthMethod)

    explicit LoginScreenState(QObject* parent = nullptr);
    ~LoginScreenState() override;

    SessionController* sessionController() const { return m_session; }
    void setSessionController(SessionController* session);
    // The cooldown ticks once per `interval` (a second; tests use less).
    void setTickInterval(std::chrono::milliseconds interval) { m_cooldown.setInterval(interval); }

    AuthMethod method() const { return m_method; }
    QString email() const { return m_email; }
    void setEmail(const QString& text);
    QString emailCode() const { return m_emailCode; }
    void setEmailCode(const QString& text);
    QString telegramCode() const { return m_telegramCode; }
    void setTelegramCode(const QString& text);
    bool sendingEmailCode() const { return _actionRunning(SendingEmailCode); }
    bool codeSent() const { return m_codeSent; }
    int secondsLeft() const { return m_secondsLeft; }
    bool checkingEmailCode() const { return _actionRunning(CheckingEmailCode); }
    bool checkingTelegramCode() const { return _actionRunning(CheckingTelegramCode); }
    bool googleBusy() const { return _actionRunning(SigningInWithGoogle); }
    bool googleAvailable() const { return m_googleConfig.has_value(); }
    QString codeButtonText() const;
    bool codeButtonEnabled() const { return !sendingEmailCode() && m_secondsLeft <= 0; }
    static QString emailHint() { return QStringLiteral("Например: name@example.com"); }
    QString storageWarning() const;
    // Why the stored sign-in was not used: the service could not be reached to check it (it is kept);
    // empty otherwise.
    QString restoreNotice() const;
    // The stored sign-in is being checked again.
    bool restoring() const;

    // Validation: an error text, or an empty text when the input is acceptable.
    static QString _validateEmail(const QString& email);
    static QString _validateEmailCode(const QString& code, bool codeSent);
    static QString _validateTelegramCode(const QString& code);
    static QString _extractErrorMessage(const std::exception_ptr& failure, const QString& fallback);

    // The page's actions; QML starts them, tests await them.
    Q_INVOKABLE void _switchAuthMethod(zorvan::LoginScreenState::AuthMethod method);
    QCoro::Task<> _requestEmailCode();
    QCoro::Task<> _verifyEmailCode();
    QCoro::Task<> _verifyTelegramCode();
    QCoro::Task<> _signInWithGoogle();
    QCoro::Task<> _openTelegramBot();
    // Checks the kept sign-in again; the router leaves the page when it is accepted.
    QCoro::Task<> _retryRestore();

    Q_INVOKABLE void requestEmailCode() { _requestEmailCode(); }
    Q_INVOKABLE void verifyEmailCode() { _verifyEmailCode(); }
    Q_INVOKABLE void verifyTelegramCode() { _verifyTelegramCode(); }
    Q_INVOKABLE void signInWithGoogle() { _signInWithGoogle(); }
    Q_INVOKABLE void openTelegramBot() { _openTelegramBot(); }
    Q_INVOKABLE void retryRestore() { _retryRestore(); }

signals:
    void inputsChanged();

protected:
    bool _hasContent() const override { return true; }

private:
    // The page's kinds of action.
    enum ActionKind { SendingEmailCode, CheckingEmailCode, CheckingTelegramCode, SigningInWithGoogle };

    void _followPlatform();
    void _loadGoogleConfig();
    void _startCooldown(qint64 seconds);
    void _tick();
    DeviceIdentityService* _identityService();
    // The sign-in step both methods share: the device identity, the method's own request (`call`),
    // then the session; `kind` is the method's action and `fallback` its message for unknown failures.
    // Both references must outlive the task (the callers keep them in their own frames).
    using SignInCall = std::function<QCoro::Task<>(AuthApi&, DeviceIdentity)>;
    QCoro::Task<> _signIn(ActionKind kind, const QString& fallback, const SignInCall& call);

    QPointer<SessionController> m_session;
    // The platform whose secret store the page follows and its identity service was made for.
    QPointer<PlatformServices> m_identityPlatform;
    std::unique_ptr<DeviceIdentityService> m_identity;
    std::unique_ptr<GoogleSignInService> m_google;
    std::optional<QString> m_googleConfig;

    AuthMethod m_method = AuthMethod::Email;
    QString m_email;
    QString m_emailCode;
    QString m_telegramCode;
    bool m_codeSent = false;
    int m_secondsLeft = 0;
    QTimer m_cooldown;
};

} // namespace zorvan
