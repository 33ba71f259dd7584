#pragma once

#include "HttpRequest.h"

#include <QHostAddress>
#include <QObject>

class QTcpServer;

namespace zorvan::demo {

class HttpConnection;

// Accepts connections and hands every complete request on; the receiver answers (or drops) it
// through the connection, at once or later.
class HttpServer : public QObject {
    Q_OBJECT
public:
    explicit HttpServer(QObject* parent = nullptr);

    bool listen(const QHostAddress& address, quint16 port);
    void close();
    // Stops accepting connections; the open ones carry on.
    void stopListening();
    bool isListening() const;
    quint16 port() const;
    QHostAddress address() const;
    QString errorString() const;
    // With keep-alive off every answer carries "Connection: close".
    void setKeepAlive(bool on) { m_keepAlive = on; }

signals:
    void requestReceived(zorvan::demo::HttpConnection* connection, const zorvan::demo::HttpRequest& request);

private:
    QTcpServer* m_server;
    bool m_keepAlive = true;
};

} // namespace zorvan::demo
