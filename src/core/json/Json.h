#pragma once

#include <nlohmann/json.hpp>

#include <QString>

namespace zorvan {

// Wire JSON: ordered_json keeps the key order of request bodies and tells 299 from 299.0.
using Json = nlohmann::ordered_json;

inline QString toQString(const std::string& s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}
inline std::string toStd(const QString& s) {
    return s.toUtf8().toStdString();
}

} // namespace zorvan
