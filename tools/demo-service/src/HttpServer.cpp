/*
 * Accepts TCP connections, wraps each one in an HttpConnection owned by the server, and forwards
 * its requestReceived signal unchanged.
 */
#include "HttpServer.h"

#include "HttpConnection.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace zorvan::demo {

HttpServer::HttpServer(QObject* parent) : QObject(parent), m_server(new QTcpServer(this)) {
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        // Drains every pending socket. Each connection copies the keep-alive setting at its
        // creation, so setKeepAlive() affects only later connections.
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            auto* connection = new HttpConnection(socket, m_keepAlive, this);
            connect(connection, &HttpConnection::requestReceived, this, &HttpServer::requestReceived);
        }
    });
}

bool HttpServer::listen(const QHostAddress& address, quint16 port) {
    return m_server->listen(address, port);
}

void HttpServer::close() {
    stopListening();
    // Dropping aborts each open connection, which then deletes itself.
    for (HttpConnection* connection : findChildren<HttpConnection*>(Qt::FindDirectChildrenOnly))
        connection->drop();
}

void HttpServer::stopListening() {
    m_server->close();
}

bool HttpServer::isListening() const {
    return m_server->isListening();
}
quint16 HttpServer::port() const {
    // QTcpServer reports 0 while it is not listening.
    return m_server->serverPort();
}
QHostAddress HttpServer::address() const {
    return m_server->serverAddress();
}
QString HttpServer::errorString() const {
    return m_server->errorString();
}

} // namespace zorvan::demo
