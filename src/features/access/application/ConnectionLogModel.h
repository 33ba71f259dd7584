#pragma once

#include "core/models/ConnectionLogEntry.h"

#include <QAbstractListModel>
#include <QList>

#include <functional>
#include <vector>

namespace zorvan {

// The connection log, newest first. Entries are kept in writing order and row i shows entry n-1-i,
// so writing one entry is one row inserted at the top (no copy of the log); clearing resets the model.
// The log lives in memory only.
class ConnectionLogModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    // Roles of a row (names in brackets are the QML role names).
    enum Role {
        TimeTextRole =
            Qt::UserRole + 1, // [timeText] "2026-03-01 09:05:07.120" (+ microseconds when not zero)
        ClockTextRole,        // [clockText] "09:05:07"
        LevelRole,            // [level] ConnectionTypes::ConnectionLogLevel as int
        TagRole,              // [tag] "INF", "WRN" or "ERR"
        MessageRole,          // [message] the message text
        LineRole,             // [line] "[" + tag + "] " + message
        EntryRole,            // [entry] the ConnectionLogEntry value
    };
    Q_ENUM(Role)

    // Microseconds since the Unix epoch; replaceable so that tests can fix the moment of writing.
    using Clock = std::function<qint64()>;

    explicit ConnectionLogModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty(); }

    // Adds an entry stamped with the clock's present moment at the top.
    void write(ConnectionLogLevel level, QString message);
    void append(ConnectionLogEntry entry);
    void clear();

    // Row 0 is the newest entry.
    const ConnectionLogEntry& at(int row) const { return m_entries[m_entries.size() - 1 - size_t(row)]; }
    // In writing order (oldest first).
    const std::vector<ConnectionLogEntry>& entries() const { return m_entries; }
    // A copy, newest first.
    QList<ConnectionLogEntry> newestFirst() const;
    // "[hh:mm:ss] [TAG] message" per entry, newest first, joined with "\n" (none after the last).
    QString exportText() const;

    void setClock(Clock clock);

signals:
    void countChanged();

private:
    std::vector<ConnectionLogEntry> m_entries;
    Clock m_clock;
};

} // namespace zorvan
