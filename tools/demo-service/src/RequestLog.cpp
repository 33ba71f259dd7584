/*
 * Filters the recorded requests, comparing the path exactly and the method case-insensitively;
 * results keep arrival order.
 */
#include "RequestLog.h"

namespace zorvan::demo {

QList<RecordedRequest> RequestLog::matching(const QByteArray& method, const QString& path) const {
    QList<RecordedRequest> out;
    for (const RecordedRequest& r : m_requests) {
        if (r.path == path && (method.isEmpty() || r.method.compare(method, Qt::CaseInsensitive) == 0))
            out.append(r);
    }
    return out;
}

} // namespace zorvan::demo
