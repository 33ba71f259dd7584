#pragma once

#include "HttpRequest.h"

#include <QList>

namespace zorvan::demo {

// Every request the service received (control requests excepted), in arrival order.
class RequestLog {
public:
    void record(const HttpRequest& request) { m_requests.append(request); }
    void clear() { m_requests.clear(); }
    QList<RecordedRequest> all() const { return m_requests; }
    // An empty method matches every method.
    QList<RecordedRequest> matching(const QByteArray& method, const QString& path) const;
    int count(const QByteArray& method, const QString& path) const {
        return int(matching(method, path).size());
    }

private:
    QList<RecordedRequest> m_requests;
};

} // namespace zorvan::demo
