#pragma once

#include "core/models/ConnectionTypes.h"
#include "features/access/application/ConnectionController.h"
#include "shared/bridges/PlatformServices.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace zorvan {

// The connection log page's state. The page lists the controller's own log model (newest first)
// in a virtualised view; this class adds the enabled rules, the actions and the look of each level.
// Created and owned by ConnectionLogScreen.
class ConnectionLogScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("shared/bridges/PlatformServices.h")
    Q_PROPERTY(zorvan::ConnectionController* connectionController READ connectionController WRITE
                   setConnectionController NOTIFY dependenciesChanged)
    Q_PROPERTY(zorvan::PlatformServices* platform READ platform WRITE setPlatform NOTIFY dependenciesChanged)
    Q_PROPERTY(QAbstractItemModel* logModel READ logModel NOTIFY dependenciesChanged)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY changed)
public:
    explicit ConnectionLogScreenState(QObject* parent = nullptr);

    ConnectionController* connectionController() const { return m_connection; }
    void setConnectionController(ConnectionController* controller);
    PlatformServices* platform() const { return m_platform; }
    void setPlatform(PlatformServices* platform);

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

signals:
    void dependenciesChanged();
    void changed();

private:
    void _showMessage(const QString& text);

    QPointer<ConnectionController> m_connection;
    QPointer<PlatformServices> m_platform;
};

} // namespace zorvan
