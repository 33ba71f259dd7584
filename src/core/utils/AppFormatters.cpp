/*
 * Turns optional texts into display strings: fallback swaps blank text for a placeholder, and
 * dateTime reads an ISO 8601 text with parseIsoDateTime and writes it in local time. The parser
 * accepts only the shape its expression describes. It rejects impossible dates, times and zone
 * offsets by returning an invalid QDateTime.
 */
#include "core/utils/AppFormatters.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace zorvan {

namespace {

const QString kDash = QStringLiteral("—");

} // namespace

QString AppFormatters::fallback(const std::optional<QString>& value, const QString& empty) {
    if (!value || value->trimmed().isEmpty())
        return empty;
    return *value;
}

QDateTime AppFormatters::parseIsoDateTime(const QString& text) {
    // Calendar date, then optionally a time (after "T" or one blank) with seconds, a fraction and a
    // zone: "Z" or an offset written +HH, +HHMM or +HH:MM.
    static const QRegularExpression iso(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})"
                       "(?:[Tt ](\\d{2}):(\\d{2})(?::(\\d{2})(?:[.,](\\d+))?)?"
                       "([Zz]|[+-]\\d{2}(?::?\\d{2})?)?)?$"));
    const QRegularExpressionMatch m = iso.match(text.trimmed());
    if (!m.hasMatch())
        return {};

    // QDate is invalid when the day or month is out of range, such as month 13 or day 31 in a
    // thirty-day month, so those texts are refused here.
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid())
        return {};
    if (!m.hasCaptured(4))
        return QDateTime(date, QTime(0, 0), Qt::LocalTime);

    int msec = 0;
    if (m.hasCaptured(7))
        msec = m.captured(7).left(3).leftJustified(3, QLatin1Char('0')).toInt();
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(),
                     m.hasCaptured(6) ? m.captured(6).toInt() : 0, msec);
    if (!time.isValid())
        return {};

    const QString zone = m.captured(8);
    if (zone.isEmpty())
        return QDateTime(date, time, Qt::LocalTime);
    int offset = 0;
    if (zone.compare(QLatin1String("z"), Qt::CaseInsensitive) != 0) {
        // The sign and colon are dropped: "-03:30" becomes "0330", giving 3 h 30 min and an offset
        // of -12600 seconds; "+05" gives 18000.
        const QString digits = zone.mid(1).remove(QLatin1Char(':'));
        const int hours = digits.left(2).toInt();
        const int minutes = digits.size() > 2 ? digits.mid(2, 2).toInt() : 0;
        if (hours > 23 || minutes > 59)
            return {};
        offset = (hours * 3600 + minutes * 60) * (zone.startsWith(QLatin1Char('-')) ? -1 : 1);
    }
    return QDateTime(date, time, QTimeZone(offset));
}

QString AppFormatters::dateTime(const std::optional<QString>& value) {
    if (!value || value->isEmpty())
        return kDash;
    const QDateTime parsed = parseIsoDateTime(*value);
    if (!parsed.isValid())
        return kDash;
    return parsed.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

} // namespace zorvan
