/*
 * Keeps each log entry's UTC microsecond stamp together with its local date and second of day. The
 * local values are worked out once in the constructor through a one-second cache. The clock, time
 * and line texts are then formatted from those stored fields alone, so formatting never converts
 * time zones again.
 */
#include "core/models/ConnectionLogEntry.h"

#include <QTime>

#include <chrono>
#include <limits>

namespace zorvan {

namespace {

// Divides rounding toward negative infinity, where C++ / truncates. For example,
// floorDiv(-1500000, 1000000) is -2, not -1, so a stamp before the epoch still maps to the second
// that contains it.
qint64 floorDiv(qint64 a, qint64 b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

struct LocalSecond {
    qint64 epochSecond = std::numeric_limits<qint64>::min();
    QDate date;
    int secondOfDay = 0;
};

// Entries are written on the GUI thread, mostly many per second: convert each second to local time
// once.
const LocalSecond& localSecond(qint64 epochSecond) {
    // A single static cache shared by every entry, with no locking, so it relies on entries being
    // made on one thread. Its starting key of qint64 min means the first real second misses and is
    // converted.
    static LocalSecond cached;
    if (cached.epochSecond != epochSecond) {
        const QDateTime local = QDateTime::fromSecsSinceEpoch(epochSecond, Qt::LocalTime);
        cached.epochSecond = epochSecond;
        cached.date = local.date();
        cached.secondOfDay = local.time().msecsSinceStartOfDay() / 1000;
    }
    return cached;
}

// Expects a value in 0..99 and writes two digits, so 7 becomes "07".
inline void writeTwoDigits(QChar* out, int value) {
    out[0] = QChar(u'0' + value / 10);
    out[1] = QChar(u'0' + value % 10);
}

} // namespace

ConnectionLogEntry::ConnectionLogEntry(qint64 epochMicroseconds, ConnectionLogLevel level, QString message)
    : m_epochMicros(epochMicroseconds), m_level(level), m_message(std::move(message)) {
    const LocalSecond& local = localSecond(floorDiv(epochMicroseconds, 1000000));
    m_localDate = local.date;
    m_localSecondOfDay = local.secondOfDay;
}

ConnectionLogEntry ConnectionLogEntry::now(ConnectionLogLevel level, QString message) {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const qint64 micros = std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch).count();
    return ConnectionLogEntry(micros, level, std::move(message));
}

QDateTime ConnectionLogEntry::moment() const {
    return QDateTime::fromMSecsSinceEpoch(floorDiv(m_epochMicros, 1000), Qt::LocalTime);
}

int ConnectionLogEntry::microsecond() const {
    // The remainder after whole milliseconds stays in 0..999 even for negative stamps: -1 µs gives
    // -1 - (-1)*1000 = 999.
    return int(m_epochMicros - floorDiv(m_epochMicros, 1000) * 1000);
}

int ConnectionLogEntry::subSecondMicros() const {
    return int(m_epochMicros - floorDiv(m_epochMicros, 1000000) * 1000000);
}

// Splits the stored second of day, so 33907 gives "09:25:07". `out` must have room for 8
// characters.
void ConnectionLogEntry::writeClock(QChar* out) const {
    const int s = m_localSecondOfDay;
    writeTwoDigits(out, s / 3600);
    out[2] = u':';
    writeTwoDigits(out + 3, (s / 60) % 60);
    out[5] = u':';
    writeTwoDigits(out + 6, s % 60);
}

QString ConnectionLogEntry::clockText() const {
    QString text(8, Qt::Uninitialized);
    writeClock(text.data());
    return text;
}

QString ConnectionLogEntry::timeText() const {
    // sub is in 0..999999. For example, 120450 gives ".120" followed by "450", while 120000 gives
    // only ".120".
    const int sub = subSecondMicros();
    QString text = m_localDate.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + clockText() +
                   QLatin1Char('.') + QStringLiteral("%1").arg(sub / 1000, 3, 10, QLatin1Char('0'));
    if (sub % 1000 != 0)
        text += QStringLiteral("%1").arg(sub % 1000, 3, 10, QLatin1Char('0'));
    return text;
}

QString ConnectionLogEntry::line() const {
    return QLatin1Char('[') + tag() + QStringLiteral("] ") + m_message;
}

QString ConnectionLogEntry::exportLine() const {
    return QLatin1Char('[') + clockText() + QStringLiteral("] [") + tag() + QStringLiteral("] ") + m_message;
}

} // namespace zorvan
