#pragma once

#include "core/models/ConnectionTypes.h"
#include "features/access/application/ConnectionController.h"
#include "shared/frame/PageState.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace zorvan {

// The connection log page's state. The page lists the controller's own log model (newest first)
// in a virtualised view; this class adds the enabled rules, the actions and the look of each level.
// Created and owned by ConnectionLogScreen.
class ConnectionLogScreenState : public zorvan::PageState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zorvan::ConnectionController* connectionController READ connectionController WRITE
                   setConnectionController NOTIFY dependenciesChanged)
    Q_PROPERTY(QAbstractItemModel* logModel READ logModel NOTIFY dependenciesChanged)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY changed)
public:
    explicit ConnectionLogScreenState(QObject* parent = nullptr);

    ConnectionController* connectionController() const { return m_connection; }
    void setConnectionController(ConnectionController* controller);

    QAbstractItemModel* logModel() const;
    bool isEmpty() const;

    // The look of a level (ConnectionTypes::ConnectionLogLevel as int): a Material icon name and its
    // colour (info: primary, warning: orange, error: the theme's error colour).
    Q_INVOKABLE static QString levelIcon(int level);
    Q_INVOKABLE static QColor levelColor(int level);

    // Copies the whole export to the clipboard, or tells that the log is empty.
    Q_INVOKABLE void _copyLogs();
    Q_INVOKABLE void clearLogs();
    // The two test buttons: they feed the health monitor as a failed or a passed check would.
    Q_INVOKABLE void testFailure();
    Q_INVOKABLE void testRecovery();

protected:
    // The entries are the controller's; the page shows them as they are, empty or not.
    bool _hasContent() const override { return true; }
    bool _isEmpty() const override { return isEmpty(); }

private:
    QPointer<ConnectionController> m_connection;
};

} // namespace zorvan
