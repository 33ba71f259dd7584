#include "AdminTrafficClientModel.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

namespace zorvan {

namespace {

// Which items of `seq` form one longest strictly increasing subsequence.
std::vector<bool> longestIncreasing(const std::vector<qsizetype>& seq) {
    std::vector<size_t> tails; // index of the smallest tail of each length
    std::vector<qsizetype> previous(seq.size(), -1);
    for (size_t i = 0; i < seq.size(); ++i) {
        const auto it = std::lower_bound(tails.begin(), tails.end(), seq[i],
                                         [&](size_t t, qsizetype value) { return seq[t] < value; });
        if (it != tails.begin())
            previous[i] = qsizetype(*(it - 1));
        if (it == tails.end())
            tails.push_back(i);
        else
            *it = i;
    }
    std::vector<bool> in(seq.size(), false);
    for (qsizetype i = tails.empty() ? -1 : qsizetype(tails.back()); i >= 0; i = previous[size_t(i)])
        in[size_t(i)] = true;
    return in;
}

} // namespace

int AdminTrafficClientModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant AdminTrafficClientModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const AdminTrafficClient& c = m_rows.at(index.row());
    switch (role) {
    case TitleRole:
        return c.title;
    case OnlineLineRole:
        return c.onlineLine();
    case ActivityLineRole:
        return c.activityLine();
    case IpLineRole:
        return c.ipLine();
    case HasClientIdRole:
        return c.clientId.has_value();
    case RowNameRole:
        return c.rowName();
    default:
        return {};
    }
}

QHash<int, QByteArray> AdminTrafficClientModel::roleNames() const {
    return {{TitleRole, "title"},   {OnlineLineRole, "onlineLine"},   {ActivityLineRole, "activityLine"},
            {IpLineRole, "ipLine"}, {HasClientIdRole, "hasClientId"}, {RowNameRole, "rowName"}};
}

void AdminTrafficClientModel::setRows(QList<AdminTrafficClient> rows) {
    const int before = count();
    if (m_rows.isEmpty() || rows.isEmpty() || !_update(rows)) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    if (count() != before)
        emit countChanged();
}

bool AdminTrafficClientModel::_update(const QList<AdminTrafficClient>& next) {
    // Where each client of the new answer goes; a client id given twice is matched once.
    QHash<qint64, qsizetype> target;
    target.reserve(next.size());
    for (qsizetype i = 0; i < next.size(); ++i) {
        if (next[i].clientId && !target.contains(*next[i].clientId))
            target.insert(*next[i].clientId, i);
    }
    // The rows kept: the first row of each client that the answer still has. A card without a number
    // for its id is never matched.
    std::vector<bool> keep(size_t(m_rows.size()), false);
    QSet<qint64> kept;
    std::vector<qsizetype> order; // the new places of the kept rows, in their present order
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const std::optional<qint64>& id = m_rows[i].clientId;
        if (!id || kept.contains(*id) || !target.contains(*id))
            continue;
        keep[size_t(i)] = true;
        kept.insert(*id);
        order.push_back(target.value(*id));
    }
    // Rows already in the new order stay where they are; the others move, once each.
    const std::vector<bool> stays = longestIncreasing(order);
    const qsizetype removed = m_rows.size() - qsizetype(order.size());
    // When most clients are new, keeping the few others is not worth the changes.
    if (removed * 2 > std::max<qsizetype>(64, m_rows.size()))
        return false;

    for (qsizetype last = m_rows.size() - 1; last >= 0;) {
        if (keep[size_t(last)]) {
            --last;
            continue;
        }
        qsizetype first = last;
        while (first > 0 && !keep[size_t(first - 1)])
            --first;
        beginRemoveRows({}, int(first), int(last));
        m_rows.remove(first, last - first + 1);
        endRemoveRows();
        last = first - 1;
    }

    // The rows in their present order: client id and place in m_rows. The moves reorder this list
    // (cheap to shift); m_rows itself is put in order once they are done.
    struct Placed {
        qint64 id;
        qsizetype row;
    };
    std::vector<Placed> placed;
    placed.reserve(size_t(m_rows.size()));
    QSet<qint64> moving;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        placed.push_back({*m_rows[i].clientId, i});
        if (!stays[size_t(i)])
            moving.insert(placed.back().id);
    }
    const auto isKept = [&](qsizetype j) {
        const std::optional<qint64>& id = next[j].clientId;
        return id && kept.contains(*id) && target.value(*id) == j;
    };
    const auto place = [&](qint64 id) {
        return qsizetype(
            std::find_if(placed.begin(), placed.end(), [id](const Placed& p) { return p.id == id; }) -
            placed.begin());
    };
    // Each moving row goes right before the staying row that follows it in the new answer (or to the
    // end); taken in the new order, moving rows with the same follower line up in that order too.
    std::vector<std::optional<qint64>> follower(size_t(next.size()));
    std::optional<qint64> nextStay;
    for (qsizetype j = next.size() - 1; j >= 0; --j) {
        follower[size_t(j)] = nextStay;
        if (isKept(j) && !moving.contains(*next[j].clientId))
            nextStay = next[j].clientId;
    }
    for (qsizetype j = 0; j < next.size() && !moving.isEmpty(); ++j) {
        if (!isKept(j) || !moving.contains(*next[j].clientId))
            continue;
        const qsizetype from = place(*next[j].clientId);
        const qsizetype before = follower[size_t(j)] ? place(*follower[size_t(j)]) : qsizetype(placed.size());
        if (from + 1 == before)
            continue;
        const qsizetype to = from < before ? before - 1 : before;
        beginMoveRows({}, int(from), int(from), {}, int(before));
        if (from < to)
            std::rotate(placed.begin() + from, placed.begin() + from + 1, placed.begin() + to + 1);
        else
            std::rotate(placed.begin() + to, placed.begin() + from, placed.begin() + from + 1);
        endMoveRows();
    }
    if (!moving.isEmpty()) {
        QList<AdminTrafficClient> ordered;
        ordered.reserve(m_rows.size());
        for (const Placed& p : placed)
            ordered.append(std::move(m_rows[p.row]));
        m_rows = std::move(ordered);
    }

    // New clients come in where the answer has them.
    for (qsizetype j = 0; j < next.size();) {
        if (isKept(j)) {
            ++j;
            continue;
        }
        qsizetype end = j;
        while (end < next.size() && !isKept(end))
            ++end;
        beginInsertRows({}, int(j), int(end - 1));
        m_rows.insert(j, end - j, AdminTrafficClient());
        std::copy(next.begin() + j, next.begin() + end, m_rows.begin() + j);
        endInsertRows();
        j = end;
    }

    // The kept rows take their new values.
    for (qsizetype j = 0; j < next.size();) {
        if (m_rows[j] == next[j]) {
            ++j;
            continue;
        }
        qsizetype end = j;
        while (end < next.size() && !(m_rows[end] == next[end])) {
            m_rows[end] = next[end];
            ++end;
        }
        emit dataChanged(index(int(j)), index(int(end - 1)));
        j = end;
    }
    return true;
}

} // namespace zorvan
