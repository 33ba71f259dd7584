/*
 * Keeps connection log entries in writing order while showing them to views newest first: row 0
 * maps to the last stored entry, so each write is one row inserted at the top. Entries are stamped
 * by a replaceable microsecond clock and read through named roles, or they are copied out in
 * reverse or written into one export string whose size is worked out before any character is
 * written.
 */
#include "features/access/application/ConnectionLogModel.h"

#include <chrono>
#include <cstring>

namespace zorvan {

namespace {
qint64 systemMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Copies the characters raw and returns the position just past them, so the caller can chain
// writes into a buffer it has already sized.
inline QChar* put(QChar* out, const QString& text) {
    std::memcpy(static_cast<void*>(out), text.constData(), size_t(text.size()) * sizeof(QChar));
    return out + text.size();
}
inline QChar* put(QChar* out, char16_t c) {
    *out = c;
    return out + 1;
}
} // namespace

ConnectionLogModel::ConnectionLogModel(QObject* parent) : QAbstractListModel(parent), m_clock(systemMicros) {}

int ConnectionLogModel::rowCount(const QModelIndex& parent) const {
    // A flat list: only the invalid root index has children.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant ConnectionLogModel::data(const QModelIndex& index, int role) const {
    // The bounds check comes before at(), which turns the row into an index from the end and does
    // no checking of its own.
    if (!index.isValid() || index.row() < 0 || index.row() >= count())
        return {};
    const ConnectionLogEntry& e = at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case LineRole:
        return e.line();
    case TimeTextRole:
        return e.timeText();
    case ClockTextRole:
        return e.clockText();
    case LevelRole:
        return int(e.level());
    case TagRole:
        return e.tag();
    case MessageRole:
        return e.message();
    case EntryRole:
        return QVariant::fromValue(e);
    default:
        return {};
    }
}

QHash<int, QByteArray> ConnectionLogModel::roleNames() const {
    return {
        {TimeTextRole, "timeText"}, {ClockTextRole, "clockText"}, {LevelRole, "level"}, {TagRole, "tag"},
        {MessageRole, "message"},   {LineRole, "line"},           {EntryRole, "entry"},
    };
}

void ConnectionLogModel::write(ConnectionLogLevel level, QString message) {
    append(ConnectionLogEntry(m_clock(), level, std::move(message)));
}

void ConnectionLogModel::append(ConnectionLogEntry entry) {
    // New entries go to the back of the vector, which is row 0 in the view, so the insert is
    // always announced at row 0.
    beginInsertRows(QModelIndex(), 0, 0);
    m_entries.push_back(std::move(entry));
    endInsertRows();
    emit countChanged();
}

void ConnectionLogModel::clear() {
    // Clearing an empty log sends no reset and no countChanged.
    if (m_entries.empty())
        return;
    beginResetModel();
    m_entries.clear();
    endResetModel();
    emit countChanged();
}

QList<ConnectionLogEntry> ConnectionLogModel::newestFirst() const {
    QList<ConnectionLogEntry> list;
    list.reserve(qsizetype(m_entries.size()));
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
        list.append(*it);
    return list;
}

QString ConnectionLogModel::exportText() const {
    if (m_entries.empty())
        return QString();
    // "[" clock "] [" tag "] " message: 17 fixed characters per line, one line feed between lines.
    constexpr qsizetype fixed = 1 + 8 + 3 + 3 + 2;
    // The sizing relies on writeClock filling exactly 8 characters and on every tag being 3
    // characters; the Q_ASSERT below checks the total in debug builds. Example: two entries with
    // messages of 5 and 10 characters give 2 × 18 − 1 = 35, plus 15, so 50.
    qsizetype size = qsizetype(m_entries.size()) * (fixed + 1) - 1;
    for (const ConnectionLogEntry& e : m_entries)
        size += e.message().size();

    QString text(size, Qt::Uninitialized);
    QChar* out = text.data();
    bool first = true;
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if (!first)
            out = put(out, u'\n');
        first = false;
        out = put(out, u'[');
        it->writeClock(out);
        // writeClock does not move the pointer, so it is moved past the clock here.
        out += 8;
        out = put(out, u']');
        out = put(out, u' ');
        out = put(out, u'[');
        out = put(out, it->tag());
        out = put(out, u']');
        out = put(out, u' ');
        out = put(out, it->message());
    }
    Q_ASSERT(out == text.constData() + size);
    return text;
}

void ConnectionLogModel::setClock(Clock clock) {
    // An empty function falls back to the system clock, so m_clock can always be called.
    m_clock = clock ? std::move(clock) : Clock(systemMicros);
}

} // namespace zorvan
