#pragma once

#include "features/access/application/ConnectionController.h"
#include "features/split_tunnel/application/SplitTunnelController.h"
#include "shared/frame/PageState.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace zorvan {

// The split-tunnelling page's state. On this edition the page only explains that choosing applications
// exists on Android; the state still waits for the stored settings and refreshes the (empty) list of
// installed applications, and keeps the search query that a list would filter by.
class SplitTunnelScreenState : public zorvan::PageState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zorvan::SplitTunnelController* splitTunnelController READ splitTunnelController WRITE
                   setSplitTunnelController NOTIFY dependenciesChanged)
    Q_PROPERTY(zorvan::ConnectionController* connectionController READ connectionController WRITE
                   setConnectionController NOTIFY dependenciesChanged)
    Q_PROPERTY(QString searchQuery READ searchQuery NOTIFY searchQueryChanged)
public:
    explicit SplitTunnelScreenState(QObject* parent = nullptr);

    SplitTunnelController* splitTunnelController() const { return m_splitTunnel; }
    void setSplitTunnelController(SplitTunnelController* controller);
    // Held only: this edition routes no application on its own.
    ConnectionController* connectionController() const { return m_connection; }
    void setConnectionController(ConnectionController* controller);

    // Lower-cased; changes (and rebuilds) only when the lower-cased text differs.
    QString searchQuery() const { return m_searchQuery; }
    Q_INVOKABLE void setSearchText(const QString& text);

    // The page's load, when it is shown: waits for the stored settings, then refreshes the installed
    // applications if the page is still there.
    QCoro::Task<> _load() override;

signals:
    void searchQueryChanged();

private:
    QPointer<SplitTunnelController> m_splitTunnel;
    QPointer<ConnectionController> m_connection;
    QString m_searchQuery;
};

} // namespace zorvan
