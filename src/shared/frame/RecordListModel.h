#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <concepts>
#include <optional>
#include <span>
#include <vector>

namespace zorvan {

// One role of a record list: its name in QML and how a row gives its value. Roles are numbered in the
// order of their table from Qt::UserRole + 1, so a model's Role enum lists them in that order. A role
// without `read` is answered by the model (ownData): a value that is not the row's alone.
template <class Row> struct RecordRole {
    const char* name;
    QVariant (*read)(const Row& row) = nullptr;
    bool display = false; // Qt::DisplayRole reads it too
};

// A role that is a member of the row as it stands: {"name", recordField<&Row::name>}.
template <auto Member, class Row> QVariant recordField(const Row& row) {
    return QVariant::fromValue(row.*Member);
}

// What every record list shares: `count`, the role names of its table, and the update that keeps the
// rows still present (the template below gives it the rows). A model whose rows are not one list of
// records (months with their payments under them) stands on it directly, with a table over a view
// of its row.
class RecordListModelBase : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    int count() const { return rowCount(); }
    QHash<int, QByteArray> roleNames() const override { return m_roleNames; }

signals:
    void countChanged();

protected:
    explicit RecordListModelBase(QObject* parent) : QAbstractListModel(parent) {}

    template <class Row> void _setRoles(std::span<const RecordRole<Row>> roles) {
        for (size_t i = 0; i < roles.size(); ++i) {
            m_roleNames.insert(Qt::UserRole + 1 + int(i), roles[i].name);
            if (roles[i].display)
                m_displayEntry = int(i);
        }
        m_entries = int(roles.size());
    }

    // The table entry that `role` reads; -1 for none.
    int _entry(int role) const {
        if (role == Qt::DisplayRole)
            return m_displayEntry;
        const int entry = role - Qt::UserRole - 1;
        return entry >= 0 && entry < m_entries ? entry : -1;
    }

    // What an update does to the rows themselves; the base sends the signals around each step.
    struct UpdateSteps {
        virtual void removeRows(qsizetype first, qsizetype count) = 0;
        // Row i becomes the present row `from[i]`.
        virtual void reorder(const std::vector<qsizetype>& from) = 0;
        // The new rows [first, end) come in at `first`.
        virtual void insertRows(qsizetype first, qsizetype end) = 0;
        // The new value of a kept row; false when it equals the present one.
        virtual bool takeRow(qsizetype row) = 0;

    protected:
        ~UpdateSteps() = default;
    };
    // Turns the rows into the new list of `nextSize` rows in place: `match[i]` is the new place of
    // the present row i, or -1 when it goes (no two rows share a place). Rows that go are removed,
    // kept rows move where the new list has them (those already in order stay), new rows are inserted
    // and kept rows whose value changed send dataChanged. False, with nothing changed, when most rows
    // would go: a reset is cheaper then.
    bool _update(const std::vector<qsizetype>& match, qsizetype nextSize, UpdateSteps& steps);

private:
    QHash<int, QByteArray> m_roleNames;
    int m_entries = 0;
    int m_displayEntry = -1;
};

// A list of records of type Row whose roles come from one table. With a key (optional per row; a row
// without one is never matched), setRows keeps each row whose key the new list still has: a view keeps
// its delegate and its scroll position. Without a key, rows are matched by their place. Values are
// read when a view asks for them, so texts made from a row cost nothing until the row is shown.
template <class Row, class Key = qint64> class RecordListModel : public RecordListModelBase {
public:
    using Roles = std::span<const RecordRole<Row>>;
    using KeyOf = std::optional<Key> (*)(const Row& row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : int(m_rows.size());
    }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override {
        if (!index.isValid() || index.model() != this || index.row() >= m_rows.size())
            return {};
        const int entry = _entry(role);
        if (entry < 0)
            return {};
        const RecordRole<Row>& r = m_roles[size_t(entry)];
        return r.read ? r.read(m_rows.at(index.row())) : ownData(index.row(), Qt::UserRole + 1 + entry);
    }

    const QList<Row>& rows() const { return m_rows; }

    // The new rows, changed in place where that keeps rows; a reset from or to no rows, or when most
    // rows are new.
    void setRows(QList<Row> rows) {
        if (m_rows.isEmpty() && rows.isEmpty())
            return;
        const int before = count();
        if (m_rows.isEmpty() || rows.isEmpty() || !_updateTo(rows)) {
            beginResetModel();
            m_rows = std::move(rows);
            endResetModel();
        }
        if (count() != before)
            emit countChanged();
    }

    // The new rows, all made again (a list that has nothing to do with the one before).
    void resetRows(QList<Row> rows) {
        const int before = count();
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
        if (count() != before)
            emit countChanged();
    }

protected:
    RecordListModel(Roles roles, KeyOf key, QObject* parent)
        : RecordListModelBase(parent), m_roles(roles), m_key(key) {
        _setRoles(roles);
    }
    explicit RecordListModel(Roles roles, QObject* parent = nullptr)
        : RecordListModel(roles, nullptr, parent) {}

    // The value of a table role without `read`.
    virtual QVariant ownData(int row, int role) const {
        Q_UNUSED(row);
        Q_UNUSED(role);
        return {};
    }

    // For a model that changes one row in place; it says which roles changed.
    Row& _rowAt(int row) { return m_rows[row]; }

private:
    struct Steps final : UpdateSteps {
        QList<Row>& rows;
        const QList<Row>& next;
        Steps(QList<Row>& rows, const QList<Row>& next) : rows(rows), next(next) {}

        void removeRows(qsizetype first, qsizetype count) override { rows.remove(first, count); }
        void reorder(const std::vector<qsizetype>& from) override {
            QList<Row> ordered;
            ordered.reserve(rows.size());
            for (const qsizetype row : from)
                ordered.append(std::move(rows[row]));
            rows = std::move(ordered);
        }
        void insertRows(qsizetype first, qsizetype end) override {
            rows.insert(first, end - first, Row());
            std::copy(next.begin() + first, next.begin() + end, rows.begin() + first);
        }
        bool takeRow(qsizetype row) override {
            if constexpr (std::equality_comparable<Row>) {
                if (rows[row] == next[row])
                    return false;
            }
            rows[row] = next[row];
            return true;
        }
    };

    bool _updateTo(const QList<Row>& next) {
        std::vector<qsizetype> match(size_t(m_rows.size()), -1);
        if (m_key) {
            // Where each key of the new list goes; a key given twice is matched once, first to first.
            QHash<Key, qsizetype> place;
            place.reserve(next.size());
            for (qsizetype j = 0; j < next.size(); ++j) {
                if (const std::optional<Key> key = m_key(next[j]); key && !place.contains(*key))
                    place.insert(*key, j);
            }
            std::vector<bool> taken(size_t(next.size()), false);
            for (qsizetype i = 0; i < m_rows.size(); ++i) {
                const std::optional<Key> key = m_key(m_rows[i]);
                if (!key)
                    continue;
                const auto it = place.constFind(*key);
                if (it == place.constEnd() || taken[size_t(*it)])
                    continue;
                taken[size_t(*it)] = true;
                match[size_t(i)] = *it;
            }
        } else {
            for (qsizetype i = 0; i < std::min(m_rows.size(), next.size()); ++i)
                match[size_t(i)] = i;
        }
        Steps steps(m_rows, next);
        return _update(match, next.size(), steps);
    }

    Roles m_roles;
    KeyOf m_key = nullptr;
    QList<Row> m_rows;
};

} // namespace zorvan
