/*
 * Matches request paths against the registered patterns segment by segment.
 */
#include "Router.h"

namespace zorvan::demo {

namespace {
// Empty segments are dropped, so "/me//tickets/" and "/me/tickets" split alike.
QStringList split(const QString& path) {
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// Accepts at most 9 digits, so any accepted {id} fits an int when read with intParam.
bool isDecimal(const QString& s) {
    if (s.isEmpty() || s.size() > 9)
        return false;
    for (QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}
} // namespace

void Router::add(const QByteArray& method, const QString& pattern, Access access, Handler handler) {
    m_routes.push_back(Route{method, split(pattern), access, std::move(handler)});
}

// Segment counts must be equal. params is written only on success and holds the captured segments
// in pattern order.
bool Router::matchSegments(const QStringList& pattern, const QStringList& path, QStringList* params) {
    if (pattern.size() != path.size())
        return false;
    QStringList found;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QString& p = pattern[i];
        if (p == QLatin1String("{id}")) {
            if (!isDecimal(path[i]))
                return false;
            found.append(path[i]);
        } else if (p == QLatin1String("{key}")) {
            found.append(path[i]);
        } else if (p != path[i]) {
            return false;
        }
    }
    *params = found;
    return true;
}

// Routes are tried in registration order, and the first with the same path and method wins; the
// method comparison is case-sensitive. pathKnown records that the path matched under some other
// method. The returned route points into m_routes.
Router::Match Router::match(const QByteArray& method, const QString& path) const {
    Match result;
    const QStringList segments = split(path);
    for (const Route& route : m_routes) {
        QStringList params;
        if (!matchSegments(route.segments, segments, &params))
            continue;
        result.pathKnown = true;
        if (route.method == method) {
            result.route = &route;
            result.params = params;
            return result;
        }
    }
    return result;
}

} // namespace zorvan::demo
