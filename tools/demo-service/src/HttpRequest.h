#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrlQuery>

namespace zorvan::demo {

// One parsed HTTP/1.1 request, also the record kept by the request log.
struct HttpRequest {
    QByteArray method;                            // upper case: "GET", "POST", ...
    QString path;                                 // decoded path without the query
    QString query;                                // raw query text without "?"
    QList<QPair<QByteArray, QByteArray>> headers; // in arrival order, names as sent
    QByteArray body;                              // raw bytes, exactly as sent
    QDateTime receivedAt;

    // First header of that name (case-insensitive); null when absent.
    QByteArray header(const QByteArray& name) const {
        for (const auto& [key, value] : headers) {
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        }
        return {};
    }
    bool hasHeader(const QByteArray& name) const { return !header(name).isNull(); }
    QString queryItem(const QString& key) const {
        return QUrlQuery(query).queryItemValue(key, QUrl::FullyDecoded);
    }
};

using RecordedRequest = HttpRequest;

} // namespace zorvan::demo
