#pragma once

#include "core/models/ClientProfile.h"
#include "core/session/SessionController.h"
#include "features/access/application/ConnectionController.h"
#include "shared/frame/PageState.h"

#include <QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace zorvan {

// The home page's state: every text, badge and enabled rule of the page, derived from the signed-in
// profile and the connection controller. It rebuilds (emits `changed`) whenever either of them
// notifies. Created and owned by HomeScreen.
class HomeScreenState : public zorvan::PageState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zorvan::SessionController* sessionController READ sessionController WRITE setSessionController
                   NOTIFY dependenciesChanged)
    Q_PROPERTY(zorvan::ConnectionController* connectionController READ connectionController WRITE
                   setConnectionController NOTIFY dependenciesChanged)

    // The subscription notice above the hero card.
    Q_PROPERTY(NoticeKind noticeKind READ noticeKind NOTIFY changed)
    Q_PROPERTY(QString noticeTitle READ noticeTitle NOTIFY changed)
    Q_PROPERTY(QString noticeText READ noticeText NOTIFY changed)
    Q_PROPERTY(QString noticeIcon READ noticeIcon NOTIFY changed)
    Q_PROPERTY(QString noticeButtonLabel READ noticeButtonLabel NOTIFY changed)

    // The hero card.
    Q_PROPERTY(QString heroTitle READ heroTitle NOTIFY changed)
    Q_PROPERTY(QString heroSubtitle READ heroSubtitle NOTIFY changed)
    Q_PROPERTY(QString accessBadgeLabel READ accessBadgeLabel NOTIFY changed)
    Q_PROPERTY(bool accessBadgePositive READ isActive NOTIFY changed)
    Q_PROPERTY(QString paymentBadgeLabel READ paymentBadgeLabel NOTIFY changed)
    Q_PROPERTY(bool paymentBadgePositive READ paymentBadgePositive NOTIFY changed)
    Q_PROPERTY(QString statusLabel READ statusLabel NOTIFY changed)
    Q_PROPERTY(bool statusPositive READ statusPositive NOTIFY changed)
    Q_PROPERTY(QString connectLabel READ connectLabel NOTIFY changed)
    Q_PROPERTY(QString connectIcon READ connectIcon NOTIFY changed)
    Q_PROPERTY(bool connectEnabled READ connectEnabled NOTIFY changed)

    // The "Сейчас" card.
    Q_PROPERTY(QString accountBadgeLabel READ accountBadgeLabel NOTIFY changed)
    Q_PROPERTY(bool accountBadgePositive READ paymentBadgePositive NOTIFY changed)
    Q_PROPERTY(QString modeBadgeLabel READ modeBadgeLabel NOTIFY changed)
    Q_PROPERTY(QString locationTitle READ locationTitle NOTIFY changed)
    Q_PROPERTY(QString locationSubtitle READ locationSubtitle NOTIFY changed)
    Q_PROPERTY(QString networkLabel READ networkLabel NOTIFY changed)
    Q_PROPERTY(QString paidUntilText READ paidUntilText NOTIFY changed)

    // The mode card.
    Q_PROPERTY(QString modeTitle READ modeTitle NOTIFY changed)
    Q_PROPERTY(QString modeDescription READ modeDescription NOTIFY changed)
    Q_PROPERTY(QString modeIcon READ modeIcon NOTIFY changed)
    Q_PROPERTY(QString modeActionLabel READ modeActionLabel NOTIFY changed)
public:
    enum class NoticeKind { None, Ending, Inactive };
    Q_ENUM(NoticeKind)

    struct SubscriptionNotice {
        NoticeKind kind = NoticeKind::None;
        QString title;
        QString text;
        QString icon;
        QString buttonLabel;
    };

    // The present moment; replaceable so that tests can fix it.
    using Clock = std::function<QDateTime()>;

    static constexpr qint64 expiringWindowSeconds = 7 * 24 * 60 * 60;

    explicit HomeScreenState(QObject* parent = nullptr);
    ~HomeScreenState() override;

    SessionController* sessionController() const { return m_session; }
    void setSessionController(SessionController* session);
    ConnectionController* connectionController() const { return m_connection; }
    void setConnectionController(ConnectionController* controller);
    void setClock(Clock clock);

    // True when `paidUntil` reads as a moment after `now` and at most seven days after it.
    static bool _isExpiringSoon(const std::optional<QString>& paidUntil, const QDateTime& now);
    static SubscriptionNotice _subscriptionNotice(const std::optional<ClientProfile>& profile,
                                                  const QDateTime& now);

    NoticeKind noticeKind() const { return _notice().kind; }
    QString noticeTitle() const { return _notice().title; }
    QString noticeText() const { return _notice().text; }
    QString noticeIcon() const { return _notice().icon; }
    QString noticeButtonLabel() const { return _notice().buttonLabel; }

    bool isActive() const;
    bool isPaid() const;
    QString heroTitle() const;
    QString heroSubtitle() const;
    QString accessBadgeLabel() const;
    QString paymentBadgeLabel() const;
    bool paymentBadgePositive() const { return isActive() || isPaid(); }
    QString statusLabel() const;
    bool statusPositive() const;
    QString connectLabel() const;
    QString connectIcon() const;
    bool connectEnabled() const;

    QString accountBadgeLabel() const;
    QString modeBadgeLabel() const;
    QString locationTitle() const;
    QString locationSubtitle() const;
    QString networkLabel() const;
    QString paidUntilText() const;

    QString modeTitle() const;
    QString modeDescription() const;
    QString modeIcon() const;
    QString modeActionLabel() const;

    // Page actions.
    Q_INVOKABLE void toggleConnection();
    Q_INVOKABLE void switchMode();
    Q_INVOKABLE void openAccess() { _go(QStringLiteral("/access")); }
    Q_INVOKABLE void openProfile() { _go(QStringLiteral("/profile")); }
    Q_INVOKABLE void openSubscription() { _go(QStringLiteral("/subscription")); }

    // The controller's access load; the page shows its outcome through the controller.
    QCoro::Task<> _load() override;

private:
    // The page is shown: loads the access once when the controller has none and is not loading it.
    void _start() override { _maybeLoadAccess(); }
    std::optional<ClientProfile> _profile() const;
    bool _isManual() const;
    SubscriptionNotice _notice() const;
    void _maybeLoadAccess();

    QPointer<SessionController> m_session;
    QPointer<ConnectionController> m_connection;
    Clock m_clock;
    bool m_firstShowHandled = false;
};

} // namespace zorvan
