#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace zorvan {

// The two text helpers the screens share.
class AppFormatters {
public:
    // The text unchanged when it has something besides white space, otherwise `empty`.
    static QString fallback(const std::optional<QString>& value, const QString& empty = QStringLiteral("—"));

    // The text with white space trimmed from both ends; an empty text for nothing.
    static QString trimmed(const std::optional<QString>& value) {
        return value ? value->trimmed() : QString();
    }

    // An ISO 8601 date-time as local "dd.MM.yyyy HH:mm"; "—" for nothing or an unreadable text.
    // A text with a zone (Z or an offset) is converted to local time; one without is local already;
    // a bare date is that day at 00:00.
    static QString dateTime(const std::optional<QString>& value);

    // The instant an ISO 8601 text names, or an invalid QDateTime when it cannot be read.
    static QDateTime parseIsoDateTime(const QString& text);
};

} // namespace zorvan
