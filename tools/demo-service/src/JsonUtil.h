#pragma once

#include <nlohmann/json.hpp>

#include <cstdio>

#include <QDate>
#include <QDateTime>
#include <QString>

namespace zorvan::demo {

// Ordered so that answers keep the documented key order.
using Json = nlohmann::ordered_json;

inline QString toQString(const std::string& s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}
inline std::string toStd(const QString& s) {
    return s.toUtf8().toStdString();
}

// "2026-12-16T10:05:00Z"; null for an unset moment. Written by hand: the long lists (20,000 clients
// with a moment each) spent most of their answer's time in QDateTime's format parser.
inline Json isoUtc(const QDateTime& t) {
    if (!t.isValid())
        return nullptr;
    const qint64 secs = t.toSecsSinceEpoch();
    const qint64 days = secs / 86400 - (secs % 86400 < 0 ? 1 : 0);
    const qint64 second = secs - days * 86400;
    const QDate date = QDate(1970, 1, 1).addDays(days);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", date.year(), date.month(), date.day(),
                  int(second / 3600), int(second / 60 % 60), int(second % 60));
    return std::string(text);
}

inline Json optText(const QString& s) {
    return s.isNull() ? Json(nullptr) : Json(toStd(s));
}

} // namespace zorvan::demo
