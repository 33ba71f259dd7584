#pragma once

#include <nlohmann/json.hpp>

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

// "2026-12-16T10:05:00Z"; null for an unset moment.
inline Json isoUtc(const QDateTime& t) {
    if (!t.isValid())
        return nullptr;
    return toStd(t.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char('Z'));
}

inline Json optText(const QString& s) {
    return s.isNull() ? Json(nullptr) : Json(toStd(s));
}

} // namespace zorvan::demo
