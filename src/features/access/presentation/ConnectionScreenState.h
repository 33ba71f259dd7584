#pragma once

#include "TextListModel.h"
#include "features/access/application/ConnectionController.h"
#include "shared/frame/PageState.h"

#include <QCoroTask>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace zorvan {

class VpnAppLauncher;

// The connection page's state: every label, badge and enabled rule the page shows, derived from the
// connection controller on each of its notifications, and the page's actions. Created and owned by
// ConnectionScreen; whatever runs after a wait checks that this object still exists. The loads are
// the controller's: the page's look and error text are those of the controller's access load.
class ConnectionScreenState : public zorvan::PageState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zorvan::ConnectionController* controller READ controller WRITE setController NOTIFY
                   dependenciesChanged)

    Q_PROPERTY(QString loadErrorText READ errorText NOTIFY changed)

    // Hero.
    Q_PROPERTY(QString statusLabel READ statusLabel NOTIFY changed)
    Q_PROPERTY(bool statusPositive READ statusPositive NOTIFY changed)
    Q_PROPERTY(QString accessBadge READ accessBadge NOTIFY changed)
    Q_PROPERTY(bool accessBadgePositive READ accessBadgePositive NOTIFY changed)
    Q_PROPERTY(QString subscriptionBadge READ subscriptionBadge NOTIFY changed)
    Q_PROPERTY(bool subscriptionBadgePositive READ subscriptionBadgePositive NOTIFY changed)
    Q_PROPERTY(QString mainButtonLabel READ mainButtonLabel NOTIFY changed)
    Q_PROPERTY(QString mainButtonIcon READ mainButtonIcon NOTIFY changed)
    Q_PROPERTY(bool mainButtonEnabled READ controlsEnabled NOTIFY changed)
    Q_PROPERTY(bool reconnectEnabled READ controlsEnabled NOTIFY changed)
    Q_PROPERTY(bool locationsEnabled READ locationsEnabled NOTIFY changed)

    // The state card.
    Q_PROPERTY(QString modeBadge READ modeBadge NOTIFY changed)
    Q_PROPERTY(QString locationText READ locationText NOTIFY changed)
    Q_PROPERTY(QString routeText READ routeText NOTIFY changed)
    Q_PROPERTY(QString networkText READ networkText NOTIFY changed)
    Q_PROPERTY(QString expiresText READ expiresText NOTIFY changed)
    Q_PROPERTY(QString typeText READ typeText NOTIFY changed)
    Q_PROPERTY(QString platformsText READ platformsText NOTIFY changed)
    Q_PROPERTY(QString failuresText READ failuresText NOTIFY changed)

    // Mode and the three switches.
    Q_PROPERTY(bool manualMode READ manualMode NOTIFY changed)
    Q_PROPERTY(QString modeDescription READ modeDescription NOTIFY changed)
    Q_PROPERTY(bool autoSwitch READ autoSwitch NOTIFY changed)
    Q_PROPERTY(bool fallback READ fallback NOTIFY changed)
    Q_PROPERTY(bool detailedLogs READ detailedLogs NOTIFY changed)

    // The newest log lines.
    Q_PROPERTY(zorvan::TextListModel* recentLog READ recentLog CONSTANT)
    Q_PROPERTY(bool logEmpty READ logEmpty NOTIFY changed)

    // The technical links section.
    Q_PROPERTY(bool linksExpanded READ linksExpanded NOTIFY changed)
    Q_PROPERTY(bool hasHappLink READ hasHappLink NOTIFY changed)
    Q_PROPERTY(QString happHeading READ happHeading NOTIFY changed)
    Q_PROPERTY(QString happLink READ happLink NOTIFY changed)
    Q_PROPERTY(bool hiddifyVisible READ hiddifyVisible NOTIFY changed)
    Q_PROPERTY(QString happCopyLabel READ happCopyLabel NOTIFY changed)
    Q_PROPERTY(bool encryptedNoteVisible READ encryptedNoteVisible NOTIFY changed)
    Q_PROPERTY(bool hasManualLink READ hasManualLink NOTIFY changed)
    Q_PROPERTY(QString manualLink READ manualLink NOTIFY changed)
    Q_PROPERTY(zorvan::TextListModel* additionalLinks READ additionalLinks CONSTANT)
    Q_PROPERTY(bool noTechnicalData READ noTechnicalData NOTIFY changed)
public:
    static constexpr int recentLogSize = 5;

    explicit ConnectionScreenState(QObject* parent = nullptr);
    ~ConnectionScreenState() override;

    static QUrl locationScreenUrl();

    ConnectionController* controller() const { return m_controller; }
    void setController(ConnectionController* controller);

    // The controller's access load (a retry, F5).
    QCoro::Task<> _load() override;

    QString statusLabel() const;
    bool statusPositive() const;
    QString accessBadge() const;
    bool accessBadgePositive() const;
    QString subscriptionBadge() const;
    bool subscriptionBadgePositive() const;
    QString mainButtonLabel() const;
    QString mainButtonIcon() const;
    bool controlsEnabled() const;
    bool locationsEnabled() const;

    QString modeBadge() const;
    QString locationText() const;
    QString routeText() const;
    QString networkText() const;
    QString expiresText() const;
    QString typeText() const;
    QString platformsText() const;
    QString failuresText() const;

    bool manualMode() const;
    QString modeDescription() const;
    bool autoSwitch() const;
    bool fallback() const;
    bool detailedLogs() const;

    TextListModel* recentLog() { return &m_recentLog; }
    bool logEmpty() const;

    bool linksExpanded() const { return m_linksExpanded; }
    bool hasHappLink() const;
    QString happHeading() const;
    QString happLink() const;
    bool hiddifyVisible() const;
    QString happCopyLabel() const;
    bool encryptedNoteVisible() const;
    bool hasManualLink() const;
    QString manualLink() const;
    TextListModel* additionalLinks() { return &m_additionalLinks; }
    bool noTechnicalData() const;

    // The page's actions.
    Q_INVOKABLE void pressMainButton();
    Q_INVOKABLE void reconnect();
    Q_INVOKABLE void openLocations();
    Q_INVOKABLE void setSmartMode();
    Q_INVOKABLE void setManualMode();
    Q_INVOKABLE void setAutoSwitch(bool value);
    Q_INVOKABLE void setFallback(bool value);
    Q_INVOKABLE void setDetailedLogs(bool value);
    Q_INVOKABLE void openLogs();
    Q_INVOKABLE void toggleLinks();
    Q_INVOKABLE void openInHapp() { _openInHapp(); }
    Q_INVOKABLE void openInHiddify() { _openInHiddify(); }
    Q_INVOKABLE void copyHappLink();
    Q_INVOKABLE void copyManualLink();
    Q_INVOKABLE void copyAdditionalLink(int row);

    // Awaitable forms for tests.
    QCoro::Task<> _showRenewDialog();
    QCoro::Task<> _openInHapp();
    QCoro::Task<> _openInHiddify();
    void _copyText(const QString& text, const QString& label);

protected:
    // Without access the body shows the progress, the failure, or (Empty) the main content with the
    // empty forms.
    bool _hasContent() const override { return !m_controller || m_controller->hasAccess(); }

private:
    // The page is shown: starts loading the access when there is none and none is loading.
    void _start() override;
    void _controllerChanged();
    const std::optional<AccessInfo>& _access() const;
    bool _happImportGiven() const;
    std::shared_ptr<VpnAppLauncher> _launcher();
    QCoro::Task<> _launch(QString appName, std::optional<QString> page, QString importLink);

    QPointer<ConnectionController> m_controller;
    // Built for the platform it was made with; a running launch keeps its own.
    std::shared_ptr<VpnAppLauncher> m_launcher;
    QPointer<PlatformServices> m_launcherPlatform;
    TextListModel m_recentLog;
    TextListModel m_additionalLinks;
    bool m_linksExpanded = false;
    bool m_firstShowDone = false;
};

} // namespace zorvan
