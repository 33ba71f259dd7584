#pragma once

#include "core/models/ClientProfile.h"
#include "core/session/SessionController.h"
#include "shared/frame/PageState.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <optional>

namespace zorvan {

// The profile page's state: the e-mail editing (text, error, busy flag) and every text and rule of
// the page, derived from the session controller's profile on each change; saving the e-mail is its
// one action (`busy` meanwhile). Created and owned by ProfileScreen; the page loads nothing itself.
class ProfileScreenState : public zorvan::PageState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zorvan::SessionController* sessionController READ sessionController WRITE setSessionController
                   NOTIFY dependenciesChanged)

    // The hero block.
    Q_PROPERTY(QString heroTitle READ heroTitle NOTIFY changed)
    Q_PROPERTY(QString heroSubtitle READ heroSubtitle NOTIFY changed)
    Q_PROPERTY(bool isActive READ isActive NOTIFY changed)
    Q_PROPERTY(bool isPaid READ isPaid NOTIFY changed)
    Q_PROPERTY(QString heroActiveBadge READ heroActiveBadge NOTIFY changed)
    Q_PROPERTY(QString heroPaidBadge READ heroPaidBadge NOTIFY changed)
    Q_PROPERTY(bool heroPaidBadgePositive READ heroPaidBadgePositive NOTIFY changed)

    // The account card.
    Q_PROPERTY(QString accountActiveBadge READ accountActiveBadge NOTIFY changed)
    Q_PROPERTY(QString accountPaidBadge READ accountPaidBadge NOTIFY changed)
    Q_PROPERTY(bool accountPaidBadgePositive READ accountPaidBadgePositive NOTIFY changed)
    Q_PROPERTY(QString nameText READ nameText NOTIFY changed)
    Q_PROPERTY(QString telegramIdText READ telegramIdText NOTIFY changed)
    Q_PROPERTY(QString loginText READ loginText NOTIFY changed)
    Q_PROPERTY(QString publicIdText READ publicIdText NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(QString paidUntilText READ paidUntilText NOTIFY changed)
    Q_PROPERTY(QString languageText READ languageText NOTIFY changed)
    Q_PROPERTY(QString createdViaText READ createdViaText NOTIFY changed)

    // The e-mail card.
    Q_PROPERTY(bool hasEmail READ hasEmail NOTIFY changed)
    Q_PROPERTY(QString currentEmailText READ currentEmailText NOTIFY changed)
    Q_PROPERTY(QString emailButtonLabel READ emailButtonLabel NOTIFY changed)
    Q_PROPERTY(bool editing READ editing NOTIFY changed)
    Q_PROPERTY(QString emailError READ emailError NOTIFY changed)
    Q_PROPERTY(QString emailInput READ emailInput WRITE setEmailInput NOTIFY emailInputChanged)
    Q_PROPERTY(QString emailHint READ emailHint CONSTANT)

    // The action grid.
    Q_PROPERTY(bool showAdminCard READ isAdmin NOTIFY changed)
public:
    static constexpr qreal gridBreakpoint = 560;

    explicit ProfileScreenState(QObject* parent = nullptr);

    SessionController* sessionController() const { return m_session; }
    void setSessionController(SessionController* session);

    bool isActive() const;
    bool isPaid() const;
    bool isAdmin() const;
    QString heroTitle() const;
    QString heroSubtitle() const;
    QString heroActiveBadge() const;
    QString heroPaidBadge() const;
    bool heroPaidBadgePositive() const { return isPaid() || isActive(); }
    QString accountActiveBadge() const;
    QString accountPaidBadge() const;
    bool accountPaidBadgePositive() const { return isPaid() || isActive(); }
    QString nameText() const;
    QString telegramIdText() const;
    QString loginText() const;
    QString publicIdText() const;
    QString statusText() const;
    QString paidUntilText() const;
    QString languageText() const;
    QString createdViaText() const;

    bool hasEmail() const;
    QString currentEmailText() const;
    QString emailButtonLabel() const;
    bool editing() const { return m_editing; }
    QString emailError() const { return m_emailError; }
    QString emailInput() const { return m_emailInput; }
    void setEmailInput(const QString& text);
    QString emailHint() const { return QStringLiteral("name@example.com"); }

    // The action grid: one column below 560 logical pixels of width (cards 2.4 times as wide as
    // high), two from 560 on (1.9).
    Q_INVOKABLE static int gridColumns(qreal width) { return width < gridBreakpoint ? 1 : 2; }
    Q_INVOKABLE static qreal cardAspectRatio(qreal width) { return width < gridBreakpoint ? 2.4 : 1.9; }

    // An empty text counts as valid (it removes the address).
    static bool _isValidEmail(const QString& text);

    Q_INVOKABLE void _startEditingEmail();
    Q_INVOKABLE void _cancelEditingEmail();
    Q_INVOKABLE void saveEmail() { _saveEmail(); }
    QCoro::Task<> _saveEmail();
    Q_INVOKABLE void _showInfoMessage();

    Q_INVOKABLE void openSubscription() { _go(QStringLiteral("/subscription")); }
    Q_INVOKABLE void openDevices() { _go(QStringLiteral("/devices")); }
    Q_INVOKABLE void openAccess() { _go(QStringLiteral("/access")); }
    Q_INVOKABLE void openAdmin() { _push(QStringLiteral("/admin")); }
    Q_INVOKABLE void _openSupport() { _push(QStringLiteral("/support")); }
    Q_INVOKABLE void openLegal(const QString& path) { _push(path); }
    Q_INVOKABLE void logout();

signals:
    void emailInputChanged();
    // The page gives the e-mail field the keyboard focus (sent one turn after editing starts, once
    // the field is shown, and when a save ends with an error under the field).
    void focusEmailField();
    // The page takes the focus from the field.
    void releaseEmailField();

protected:
    bool _hasContent() const override { return true; }

private:
    std::optional<ClientProfile> _profile() const;
    QString _currentEmail() const;

    QPointer<SessionController> m_session;
    bool m_editing = false;
    QString m_emailError;
    QString m_emailInput;
};

} // namespace zorvan
