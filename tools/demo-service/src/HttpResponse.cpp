/*
 * Builds the HttpResponse values handlers return: JSON answers, the {"detail"} error shapes, HTML
 * and raw bytes, plus the reason phrase used in the status line.
 */
#include "HttpResponse.h"

namespace zorvan::demo {

HttpResponse HttpResponse::json(int status, const Json& value) {
    HttpResponse r;
    r.status = status;
    r.contentType = "application/json";
    // The ordered Json keeps its key order in the dumped body.
    r.body = QByteArray::fromStdString(value.dump());
    return r;
}

HttpResponse HttpResponse::error(int status, const QString& detail) {
    // Example: error(404, "x") gives status 404 with {"detail":"x"}.
    return json(status, Json{{"detail", toStd(detail)}});
}

HttpResponse HttpResponse::validation(const QString& field, const QString& message) {
    // Example: validation("email", "bad") gives status 422 with
    // {"detail":[{"loc":["body","email"],"msg":"bad","type":"value_error"}]}.
    Json item{{"loc", Json::array({"body", toStd(field)})}, {"msg", toStd(message)}, {"type", "value_error"}};
    return json(422, Json{{"detail", Json::array({item})}});
}

HttpResponse HttpResponse::html(int status, const QString& page) {
    // The page is sent as UTF-8, matching the declared charset.
    return raw(status, page.toUtf8(), "text/html; charset=utf-8");
}

HttpResponse HttpResponse::raw(int status, const QByteArray& body, const QByteArray& contentType) {
    HttpResponse r;
    r.status = status;
    r.contentType = contentType;
    r.body = body;
    return r;
}

QByteArray HttpResponse::reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 202:
        return "Accepted";
    case 204:
        return "No Content";
    case 303:
        return "See Other";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 409:
        return "Conflict";
    case 411:
        return "Length Required";
    case 413:
        return "Payload Too Large";
    case 422:
        return "Unprocessable Entity";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    default:
        // Unlisted codes still get a phrase, so the status line keeps all three parts.
        return "Status";
    }
}

} // namespace zorvan::demo
