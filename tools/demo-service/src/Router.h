#pragma once

#include "HttpResponse.h"
#include "RequestContext.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace zorvan::demo {

// Route table: method plus a path pattern whose "{id}" segments match decimal integers and whose
// "{key}" segments match any non-empty segment.
class Router {
public:
    enum class Access { Public, Bearer };
    using Handler = std::function<HttpResponse(RequestContext&)>;

    struct Route {
        QByteArray method;
        QStringList segments;
        Access access = Access::Bearer;
        Handler handler;
    };
    struct Match {
        const Route* route = nullptr;
        QStringList params;
        bool pathKnown = false; // some route has this path, maybe with another method
    };

    void add(const QByteArray& method, const QString& pattern, Access access, Handler handler);
    Match match(const QByteArray& method, const QString& path) const;

private:
    static bool matchSegments(const QStringList& pattern, const QStringList& path, QStringList* params);

    std::vector<Route> m_routes;
};

} // namespace zorvan::demo
