/*
 * Implements the body and field readers; each returns the 422 response to send, or nullopt once
 * out is filled.
 */
#include "RequestContext.h"

#include <cmath>

namespace zorvan::demo {

std::optional<HttpResponse> RequestContext::readObject(Json& out) const {
    // Parsed without exceptions, so malformed input shows up as a discarded value rather than a
    // throw.
    const Json parsed = Json::parse(request.body.constBegin(), request.body.constEnd(), nullptr, false);
    if (parsed.is_discarded())
        return HttpResponse::validation(QStringLiteral("body"), QStringLiteral("Invalid JSON body"));
    if (!parsed.is_object())
        return HttpResponse::validation(QStringLiteral("body"), QStringLiteral("Expected a JSON object"));
    out = parsed;
    return std::nullopt;
}

std::optional<HttpResponse> RequestContext::text(const Json& body, const char* key, QString& out) {
    auto it = body.find(key);
    // A missing key and an explicit null are both reported as "field required".
    if (it == body.end() || it->is_null())
        return HttpResponse::validation(QString::fromLatin1(key), QStringLiteral("field required"));
    if (!it->is_string())
        return HttpResponse::validation(QString::fromLatin1(key), QStringLiteral("str type expected"));
    out = toQString(it->get<std::string>());
    return std::nullopt;
}

std::optional<HttpResponse> RequestContext::optionalText(const Json& body, const char* key, QString& out) {
    // Reset first, so an absent or null field leaves out null.
    out = QString();
    auto it = body.find(key);
    if (it == body.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string())
        return HttpResponse::validation(QString::fromLatin1(key), QStringLiteral("str type expected"));
    out = toQString(it->get<std::string>());
    // A present empty string becomes an empty but non-null QString, so callers can tell "" from an
    // absent field.
    if (out.isNull())
        out = QLatin1String("");
    return std::nullopt;
}

// Accepts JSON integers and floats with no fractional part, e.g. 3.0 gives 3; 3.5, strings and
// booleans are rejected with 422.
std::optional<HttpResponse> RequestContext::integer(const Json& body, const char* key, qint64& out) {
    auto it = body.find(key);
    if (it == body.end() || it->is_null())
        return HttpResponse::validation(QString::fromLatin1(key), QStringLiteral("field required"));
    if (it->is_number_integer()) {
        out = it->get<qint64>();
        return std::nullopt;
    }
    if (it->is_number_float()) {
        const double v = it->get<double>();
        if (std::floor(v) == v) {
            out = qint64(v);
            return std::nullopt;
        }
    }
    return HttpResponse::validation(QString::fromLatin1(key), QStringLiteral("value is not a valid integer"));
}

} // namespace zorvan::demo
