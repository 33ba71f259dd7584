#pragma once

#include "core/models/ConnectionTypes.h"

#include <QDate>
#include <QDateTime>
#include <QMetaType>
#include <QString>

namespace zorvan {

// One line of the connection log: the moment it was written (local time, to the microsecond), its
// level and its text. The local date and clock are fixed when the entry is made, so formatting many
// entries never converts time zones again.
class ConnectionLogEntry {
    Q_GADGET
    Q_PROPERTY(QDateTime moment READ moment)
    Q_PROPERTY(int microsecond READ microsecond)
    Q_PROPERTY(zorvan::ConnectionTypes::ConnectionLogLevel level READ level)
    Q_PROPERTY(QString tag READ tag)
    Q_PROPERTY(QString message READ message)
    Q_PROPERTY(QString timeText READ timeText)
    Q_PROPERTY(QString line READ line)
public:
    ConnectionLogEntry() = default;
    // `epochMicroseconds` counts from the Unix epoch (UTC); the local date and clock derive from it.
    ConnectionLogEntry(qint64 epochMicroseconds, ConnectionLogLevel level, QString message);

    // An entry stamped with the present moment.
    static ConnectionLogEntry now(ConnectionLogLevel level, QString message);

    qint64 epochMicroseconds() const { return m_epochMicros; }
    // Local date-time to the millisecond; microsecond() holds the three digits beyond (0..999).
    QDateTime moment() const;
    int microsecond() const;
    QDate localDate() const { return m_localDate; }
    int localSecondOfDay() const { return m_localSecondOfDay; }
    ConnectionLogLevel level() const { return m_level; }
    QString tag() const { return ConnectionTypes::levelTag(m_level); }
    const QString& message() const { return m_message; }

    // "09:05:07": hours, minutes and seconds of the local time on a 24-hour clock.
    QString clockText() const;
    // "2026-03-01 09:05:07.120", with "450" appended when the microseconds are not all zero.
    QString timeText() const;
    // "[INF] message", as the log screens show an entry.
    QString line() const;
    // "[09:05:07] [WRN] message", one line of the text export.
    QString exportLine() const;

    // Writes the clock text (8 characters) at `out`.
    void writeClock(QChar* out) const;

    bool operator==(const ConnectionLogEntry&) const = default;

private:
    int subSecondMicros() const;

    qint64 m_epochMicros = 0;
    QDate m_localDate;
    int m_localSecondOfDay = 0;
    ConnectionLogLevel m_level = ConnectionLogLevel::Info;
    QString m_message;
};

} // namespace zorvan
