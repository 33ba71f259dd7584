#pragma once

#include "HttpRequest.h"
#include "HttpResponse.h"

#include <QByteArray>
#include <QObject>

class QTcpSocket;

namespace zorvan::demo {

// One client connection speaking HTTP/1.1: Content-Length bodies, keep-alive unless the client asks
// for "Connection: close" (or speaks HTTP/1.0), one request at a time (pipelined requests wait).
class HttpConnection : public QObject {
    Q_OBJECT
public:
    // keepAlive false: every answer carries "Connection: close".
    HttpConnection(QTcpSocket* socket, bool keepAlive, QObject* parent = nullptr);

    // Answers the request in flight, then goes on with the next buffered one.
    void respond(const HttpResponse& response);
    // Closes the socket without an answer (simulates a broken connection).
    void drop();

signals:
    void requestReceived(zorvan::demo::HttpConnection* connection, const zorvan::demo::HttpRequest& request);

private:
    void parseBuffered();
    void failProtocol(int status, const QString& detail);

    QTcpSocket* m_socket;
    bool m_keepAlive;
    QByteArray m_buffer;
    bool m_awaitingResponse = false;
    bool m_closeAfterResponse = false;
    bool m_closed = false;
};

} // namespace zorvan::demo
