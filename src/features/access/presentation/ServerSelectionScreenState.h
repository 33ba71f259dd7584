#pragma once

#include "ServerCardModel.h"
#include "ServerDetailsState.h"
#include "features/access/application/ConnectionController.h"
#include "shared/frame/PageState.h"

#include <QCoroTask>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace zorvan {

// The location page's state: the header badges and rows, the mode, one card per location and the
// details sheet, all derived from the connection controller on each of its notifications. Created and
// owned by ServerSelectionScreen. Its loads are the controller's access loads.
class ServerSelectionScreenState : public zorvan::PageState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zorvan::ConnectionController* controller READ controller WRITE setController NOTIFY
                   dependenciesChanged)

    Q_PROPERTY(QString accessBadge READ accessBadge NOTIFY changed)
    Q_PROPERTY(bool accessBadgePositive READ accessBadgePositive NOTIFY changed)
    Q_PROPERTY(QString subscriptionBadge READ subscriptionBadge NOTIFY changed)
    Q_PROPERTY(bool subscriptionBadgePositive READ subscriptionBadgePositive NOTIFY changed)
    Q_PROPERTY(QString modeBadge READ modeBadge NOTIFY changed)
    Q_PROPERTY(QString currentText READ currentText NOTIFY changed)
    Q_PROPERTY(QString routeText READ routeText NOTIFY changed)
    Q_PROPERTY(QString expiresText READ expiresText NOTIFY changed)
    Q_PROPERTY(bool manualMode READ manualMode NOTIFY changed)
    Q_PROPERTY(QString modeDescription READ modeDescription NOTIFY changed)
    Q_PROPERTY(bool hasServers READ hasServers NOTIFY changed)
    Q_PROPERTY(zorvan::ServerCardModel* servers READ servers CONSTANT)
    Q_PROPERTY(zorvan::ServerDetailsState* details READ details NOTIFY detailsChanged)
public:
    explicit ServerSelectionScreenState(QObject* parent = nullptr);
    ~ServerSelectionScreenState() override;

    ConnectionController* controller() const { return m_controller; }
    void setController(ConnectionController* controller);

    // The controller's access load ("Обновить", F5).
    QCoro::Task<> _load() override;

    QString accessBadge() const;
    bool accessBadgePositive() const;
    QString subscriptionBadge() const;
    bool subscriptionBadgePositive() const;
    QString modeBadge() const;
    QString currentText() const;
    QString routeText() const;
    QString expiresText() const;
    bool manualMode() const;
    QString modeDescription() const;
    bool hasServers() const { return m_servers.count() > 0; }
    ServerCardModel* servers() { return &m_servers; }
    ServerDetailsState* details() const { return m_details; }

    // The page's actions; `row` is a row of `servers`.
    Q_INVOKABLE void choose(int row);
    Q_INVOKABLE void copyLink(int row);
    Q_INVOKABLE void openDetails(int row);
    Q_INVOKABLE void closeDetails();
    Q_INVOKABLE void chooseFromDetails();
    Q_INVOKABLE void copyFromDetails();
    Q_INVOKABLE void setSmartMode();
    Q_INVOKABLE void setManualMode();

    void _copyText(const QString& text);

signals:
    void detailsChanged();

private:
    // Pushed over the connection page, which has loaded the access: it loads only when asked.
    void _start() override {}
    void _controllerChanged();
    void _choose(const AccessServerInfo& server, const QString& title);
    const std::optional<AccessInfo>& _access() const;

    QPointer<ConnectionController> m_controller;
    ServerCardModel m_servers;
    QPointer<ServerDetailsState> m_details;
};

} // namespace zorvan
