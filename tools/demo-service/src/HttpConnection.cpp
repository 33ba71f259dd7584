/*
 * Reads HTTP/1.x requests from one socket into a buffer and parses them one at a time.
 * parseBuffered() emits requestReceived, then waits until respond() or drop() ends that request.
 * respond() writes the answer and queues the next parse, so pipelined requests are served in
 * order. Malformed or oversized input gets an error answer and closes the connection. The object
 * owns its socket and deletes itself on disconnect or drop.
 */
#include "HttpConnection.h"

#include <QTcpSocket>
#include <QUrl>

namespace zorvan::demo {

namespace {
// The header limit applies only while the blank line has not arrived; the body limit applies to
// the declared Content-Length.
constexpr qsizetype kMaxHeaderBytes = 64 * 1024;
constexpr qsizetype kMaxBodyBytes = 8 * 1024 * 1024;
} // namespace

HttpConnection::HttpConnection(QTcpSocket* socket, bool keepAlive, QObject* parent)
    : QObject(parent), m_socket(socket), m_keepAlive(keepAlive) {
    // Making the socket a child means it is deleted together with the connection.
    m_socket->setParent(this);
    connect(m_socket, &QTcpSocket::readyRead, this, [this] {
        m_buffer.append(m_socket->readAll());
        parseBuffered();
    });
    connect(m_socket, &QTcpSocket::disconnected, this, [this] {
        m_closed = true;
        deleteLater();
    });
}

void HttpConnection::respond(const HttpResponse& response) {
    // Only the request in flight gets an answer, and only once; late or repeated calls are
    // ignored.
    if (m_closed || !m_awaitingResponse)
        return;
    m_awaitingResponse = false;
    QByteArray out;
    out += "HTTP/1.1 " + QByteArray::number(response.status) + ' ' +
           HttpResponse::reasonPhrase(response.status) + "\r\n";
    out += "Content-Type: " + response.contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    for (const auto& [name, value] : response.extraHeaders)
        out += name + ": " + value + "\r\n";
    out += m_closeAfterResponse ? "Connection: close\r\n" : "Connection: keep-alive\r\n";
    out += "Cache-Control: no-store\r\n\r\n";
    m_socket->write(out);
    // The body on its own: a long one (megabytes of traffic answer) is not copied behind the head.
    if (!response.body.isEmpty())
        m_socket->write(response.body);
    if (m_closeAfterResponse) {
        m_closed = true;
        // disconnectFromHost() lets the written bytes go out, unlike the abort() in drop().
        m_socket->disconnectFromHost();
        return;
    }
    // Next pipelined request, outside the caller's stack.
    QMetaObject::invokeMethod(this, &HttpConnection::parseBuffered, Qt::QueuedConnection);
}

void HttpConnection::drop() {
    if (m_closed)
        return;
    m_closed = true;
    m_awaitingResponse = false;
    m_socket->abort();
    deleteLater();
}

void HttpConnection::failProtocol(int status, const QString& detail) {
    // Marks a request as in flight so that respond() accepts the error. Clearing the buffer keeps
    // the bad bytes from being parsed again.
    m_awaitingResponse = true;
    m_closeAfterResponse = true;
    m_buffer.clear();
    respond(HttpResponse::error(status, detail));
}

void HttpConnection::parseBuffered() {
    // While a request waits for its answer, the next one stays in the buffer.
    if (m_closed || m_awaitingResponse)
        return;
    const qsizetype headerEnd = m_buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0) {
        if (m_buffer.size() > kMaxHeaderBytes)
            failProtocol(431, QStringLiteral("Слишком большие заголовки запроса"));
        return;
    }
    // Splitting on '\n' and trimming each line also strips the '\r'.
    const QList<QByteArray> lines = m_buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1.")) {
        failProtocol(400, QStringLiteral("Некорректный HTTP-запрос"));
        return;
    }
    HttpRequest request;
    request.method = requestLine[0].toUpper();
    const QByteArray target = requestLine[1];
    const qsizetype q = target.indexOf('?');
    // Only the path is percent-decoded; the query stays raw for queryItem() to decode.
    request.path = QUrl::fromPercentEncoding(q < 0 ? target : target.left(q));
    request.query = q < 0 ? QString() : QString::fromUtf8(target.mid(q + 1));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        const qsizetype colon = line.indexOf(':');
        // A missing colon or an empty header name makes the header malformed.
        if (colon <= 0) {
            failProtocol(400, QStringLiteral("Некорректный заголовок запроса"));
            return;
        }
        request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    if (request.hasHeader("Transfer-Encoding")) {
        failProtocol(501, QStringLiteral("Поддерживается только Content-Length"));
        return;
    }
    qsizetype length = 0;
    if (request.hasHeader("Content-Length")) {
        bool ok = false;
        length = request.header("Content-Length").toLongLong(&ok);
        if (!ok || length < 0) {
            failProtocol(400, QStringLiteral("Некорректный Content-Length"));
            return;
        }
        if (length > kMaxBodyBytes) {
            failProtocol(413, QStringLiteral("Слишком большое тело запроса"));
            return;
        }
    }
    const qsizetype bodyStart = headerEnd + 4;
    // Nothing is consumed until the whole body has arrived; the next readyRead parses again from
    // the start.
    if (m_buffer.size() < bodyStart + length)
        return; // the rest of the body is still on its way
    request.body = m_buffer.mid(bodyStart, length);
    m_buffer.remove(0, bodyStart + length);
    request.receivedAt = QDateTime::currentDateTimeUtc();

    const QByteArray connection = request.header("Connection").toLower();
    // The connection closes after the answer when keep-alive is off, for HTTP/1.0 without
    // "keep-alive", or for HTTP/1.1 with "close". For example, HTTP/1.0 with no Connection header
    // closes.
    m_closeAfterResponse = !m_keepAlive || (requestLine[2] == "HTTP/1.0" ? !connection.contains("keep-alive")
                                                                         : connection.contains("close"));
    m_awaitingResponse = true;
    emit requestReceived(this, request);
}

} // namespace zorvan::demo
