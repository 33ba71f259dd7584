/*
 * Declares the settings page state for QML. The two controller properties notify
 * dependenciesChanged, and every displayed value is a read-only property that notifies changed,
 * grouped by the page's sections. Values are computed on each read rather than stored, so the only
 * fields are guarded pointers to the two controllers. The invokable switch setters and actions
 * forward requests, and navigation goes through the PageState helpers _go and _push.
 */
#pragma once

#include "core/models/ClientProfile.h"
#include "core/session/SessionController.h"
#include "features/access/application/ConnectionController.h"
#include "shared/frame/PageState.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace zorvan {

// The settings page keeps nothing of its own: every text, badge and switch value here is read from
// the session controller and the connection controller on each of their changes, and every change
// goes through their operations. Created by SettingsScreen.
class SettingsScreenState : public zorvan::PageState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zorvan::SessionController* sessionController READ sessionController WRITE setSessionController
                   NOTIFY dependenciesChanged)
    Q_PROPERTY(zorvan::ConnectionController* connectionController READ connectionController WRITE
                   setConnectionController NOTIFY dependenciesChanged)

    // The hero.
    Q_PROPERTY(bool isActive READ isActive NOTIFY changed)
    Q_PROPERTY(bool isPaid READ isPaid NOTIFY changed)
    Q_PROPERTY(QString heroReadyBadge READ heroReadyBadge NOTIFY changed)
    Q_PROPERTY(QString heroSubscriptionBadge READ heroSubscriptionBadge NOTIFY changed)
    Q_PROPERTY(bool paidOrActive READ paidOrActive NOTIFY changed)
    Q_PROPERTY(QString modeBadge READ modeBadge NOTIFY changed)

    // The switches show the controller's values.
    Q_PROPERTY(bool smartMode READ smartMode NOTIFY changed)
    Q_PROPERTY(bool autoSwitch READ autoSwitch NOTIFY changed)
    Q_PROPERTY(bool fallback READ fallback NOTIFY changed)
    Q_PROPERTY(bool detailedLogs READ detailedLogs NOTIFY changed)

    // "Текущее состояние".
    Q_PROPERTY(QString statusLabel READ statusLabel NOTIFY changed)
    Q_PROPERTY(bool statusPositive READ statusPositive NOTIFY changed)
    Q_PROPERTY(QString accessBadge READ accessBadge NOTIFY changed)
    Q_PROPERTY(bool accessPositive READ accessPositive NOTIFY changed)
    Q_PROPERTY(QString accessSubscriptionBadge READ accessSubscriptionBadge NOTIFY changed)
    Q_PROPERTY(bool accessSubscriptionPositive READ accessSubscriptionPositive NOTIFY changed)
    Q_PROPERTY(QString locationText READ locationText NOTIFY changed)
    Q_PROPERTY(QString routeText READ routeText NOTIFY changed)
    Q_PROPERTY(QString networkText READ networkText NOTIFY changed)
    Q_PROPERTY(QString portText READ portText NOTIFY changed)
    Q_PROPERTY(QString failuresText READ failuresText NOTIFY changed)

    // "Аккаунт и доступ".
    Q_PROPERTY(QString accountActiveBadge READ accountActiveBadge NOTIFY changed)
    Q_PROPERTY(QString accountPaidBadge READ accountPaidBadge NOTIFY changed)
    Q_PROPERTY(QString emailText READ emailText NOTIFY changed)
    Q_PROPERTY(QString telegramIdText READ telegramIdText NOTIFY changed)
    Q_PROPERTY(QString publicIdText READ publicIdText NOTIFY changed)
    Q_PROPERTY(QString loginText READ loginText NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(QString paidUntilText READ paidUntilText NOTIFY changed)
    Q_PROPERTY(QString languageText READ languageText NOTIFY changed)
    Q_PROPERTY(QString createdViaText READ createdViaText NOTIFY changed)
public:
    // Passes false to PageState, where the subscription page passes true.
    explicit SettingsScreenState(QObject* parent = nullptr);

    // Returns null once the controller has been destroyed, since m_session is a QPointer.
    SessionController* sessionController() const { return m_session; }
    void setSessionController(SessionController* session);
    ConnectionController* connectionController() const { return m_connection; }
    void setConnectionController(ConnectionController* controller);

    bool isActive() const;
    bool isPaid() const;
    // True when either flag holds. With no session controller both flags are false.
    bool paidOrActive() const { return isPaid() || isActive(); }
    QString heroReadyBadge() const;
    QString heroSubscriptionBadge() const;
    QString modeBadge() const;

    bool smartMode() const;
    bool autoSwitch() const;
    bool fallback() const;
    bool detailedLogs() const;

    QString statusLabel() const;
    bool statusPositive() const;
    QString accessBadge() const;
    bool accessPositive() const;
    QString accessSubscriptionBadge() const;
    bool accessSubscriptionPositive() const;
    QString locationText() const;
    QString routeText() const;
    QString networkText() const;
    QString portText() const;
    QString failuresText() const;

    QString accountActiveBadge() const;
    QString accountPaidBadge() const;
    QString emailText() const;
    QString telegramIdText() const;
    QString publicIdText() const;
    QString loginText() const;
    QString statusText() const;
    QString paidUntilText() const;
    QString languageText() const;
    QString createdViaText() const;

    // The switches: each asks the controller; the page shows the change when the controller tells of it.
    Q_INVOKABLE void setSmartMode(bool on);
    Q_INVOKABLE void setAutoSwitch(bool on);
    Q_INVOKABLE void setFallback(bool on);
    Q_INVOKABLE void setDetailedLogs(bool on);

    // Navigation wrappers that let QML call the PageState helpers.
    Q_INVOKABLE void go(const QString& path) { _go(path); }
    Q_INVOKABLE void push(const QString& path) { _push(path); }
    // Opens the support page on top of the current one, through push.
    Q_INVOKABLE void _openSupport() { push(QStringLiteral("/support")); }
    // The returned task is not kept. The body of _copyProfileSummary has no await before its
    // co_return.
    Q_INVOKABLE void copyProfileSummary() { _copyProfileSummary(); }
    // Public but not invokable, so QML reaches it only through copyProfileSummary.
    QCoro::Task<> _copyProfileSummary();
    // Asks the session to log out. Nothing on this page changes directly.
    Q_INVOKABLE void logout();

protected:
    // Always true, whether or not the controllers are set.
    bool _hasContent() const override { return true; }

private:
    // The session's current profile, or empty when no session controller is set.
    std::optional<ClientProfile> _profile() const;

    // Guarded pointers that read null once their controller is destroyed. This is why every getter
    // checks them before use.
    QPointer<SessionController> m_session;
    QPointer<ConnectionController> m_connection;
};

} // namespace zorvan
