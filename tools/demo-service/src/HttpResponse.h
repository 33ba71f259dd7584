#pragma once

#include "JsonUtil.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace zorvan::demo {

struct HttpResponse {
    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> extraHeaders;

    static HttpResponse json(int status, const Json& value);
    static HttpResponse ok(const Json& value) { return json(200, value); }
    // {"detail": text}: the error shape every client screen reads.
    static HttpResponse error(int status, const QString& detail);
    // Schema failure in the style of a validating framework: "detail" is a list.
    static HttpResponse validation(const QString& field, const QString& message);
    static HttpResponse html(int status, const QString& page);
    static HttpResponse raw(int status, const QByteArray& body, const QByteArray& contentType);

    static QByteArray reasonPhrase(int status);
};

} // namespace zorvan::demo
