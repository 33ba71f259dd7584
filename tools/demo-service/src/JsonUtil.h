#pragma once

#include <nlohmann/json.hpp>

#include <algorithm>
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

// "2026-12-16T10:05:00Z" written into `text`, with its length; 0 for an unset moment. Written by
// hand: the long lists (20,000 clients with a moment each) spent most of their answer's time in
// QDateTime's format parser.
inline int isoUtcText(const QDateTime& t, char (&text)[32]) {
    if (!t.isValid())
        return 0;
    const qint64 secs = t.toSecsSinceEpoch();
    const qint64 days = secs / 86400 - (secs % 86400 < 0 ? 1 : 0);
    const qint64 second = secs - days * 86400;
    const QDate date = QDate(1970, 1, 1).addDays(days);
    const int year = date.year();
    if (year < 0 || year > 9999) {
        const int n = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", year, date.month(),
                                    date.day(), int(second / 3600), int(second / 60 % 60), int(second % 60));
        return n < 0 ? 0 : std::min(n, int(sizeof text) - 1);
    }
    // What the format above writes, digit by digit (the answers of many clients call this often).
    const auto two = [](char* at, int value) {
        at[0] = char('0' + value / 10);
        at[1] = char('0' + value % 10);
    };
    two(text, year / 100);
    two(text + 2, year % 100);
    text[4] = '-';
    two(text + 5, date.month());
    text[7] = '-';
    two(text + 8, date.day());
    text[10] = 'T';
    two(text + 11, int(second / 3600));
    text[13] = ':';
    two(text + 14, int(second / 60 % 60));
    text[16] = ':';
    two(text + 17, int(second % 60));
    text[19] = 'Z';
    text[20] = '\0';
    return 20;
}

// "2026-12-16T10:05:00Z"; null for an unset moment.
inline Json isoUtc(const QDateTime& t) {
    char text[32];
    const int n = isoUtcText(t, text);
    if (n == 0)
        return nullptr;
    return std::string(text, size_t(n));
}

inline Json optText(const QString& s) {
    return s.isNull() ? Json(nullptr) : Json(toStd(s));
}

} // namespace zorvan::demo
