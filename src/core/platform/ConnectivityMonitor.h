#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>

namespace zorvan {

enum class ConnectionKind { None, Wifi, Mobile, Ethernet, Vpn, Bluetooth, Other };

// Reports the kinds of the active network connections; an empty list when nothing is known.
class ConnectivityMonitor : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QCoro::Task<QList<ConnectionKind>> checkConnectivity() = 0;

signals:
    void connectivityChanged(const QList<zorvan::ConnectionKind>& kinds);
};

} // namespace zorvan
