#pragma once

#include "HttpRequest.h"
#include "HttpResponse.h"
#include "JsonUtil.h"

#include <QDateTime>
#include <QStringList>

#include <optional>

namespace zorvan::demo {

struct Account;

// What a handler gets: the request, the path parameters, the caller (for bearer routes) and "now".
struct RequestContext {
    const HttpRequest& request;
    QStringList params;         // the {id}/{key} segments of the route, in order
    Account* account = nullptr; // set on bearer routes
    int sessionId = 0;          // the login session of the bearer token
    QDateTime now;

    int intParam(int index) const { return params.value(index).toInt(); }

    // The body as a JSON object, or the 422 answer to give instead.
    std::optional<HttpResponse> readObject(Json& out) const;

    // Field readers for a body object: fill `out` or give the 422 answer.
    static std::optional<HttpResponse> text(const Json& body, const char* key, QString& out);
    // Absent or null gives a null QString.
    static std::optional<HttpResponse> optionalText(const Json& body, const char* key, QString& out);
    static std::optional<HttpResponse> integer(const Json& body, const char* key, qint64& out);
};

} // namespace zorvan::demo
