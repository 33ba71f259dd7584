#include "RecordListModel.h"

#include <algorithm>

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

bool RecordListModelBase::_update(const std::vector<qsizetype>& match, qsizetype nextSize,
                                  UpdateSteps& steps) {
    const qsizetype size = qsizetype(match.size());
    std::vector<qsizetype> order; // the new places of the kept rows, in their present order
    order.reserve(match.size());
    for (const qsizetype place : match) {
        if (place >= 0)
            order.push_back(place);
    }
    // When most rows are new, keeping the few others is not worth the changes.
    if ((size - qsizetype(order.size())) * 2 > std::max<qsizetype>(64, size))
        return false;

    for (qsizetype last = size - 1; last >= 0;) {
        if (match[size_t(last)] >= 0) {
            --last;
            continue;
        }
        qsizetype first = last;
        while (first > 0 && match[size_t(first - 1)] < 0)
            --first;
        beginRemoveRows({}, int(first), int(last));
        steps.removeRows(first, last - first + 1);
        endRemoveRows();
        last = first - 1;
    }

    // A kept row is known by its new place. Rows already in the new order stay where they are; the
    // others move, once each.
    const std::vector<bool> stays = longestIncreasing(order);
    std::vector<bool> kept(size_t(nextSize), false);
    std::vector<bool> moving(size_t(nextSize), false);
    bool anyMoving = false;
    for (size_t i = 0; i < order.size(); ++i) {
        kept[size_t(order[i])] = true;
        moving[size_t(order[i])] = !stays[i];
        anyMoving = anyMoving || !stays[i];
    }
    if (anyMoving) {
        // The rows in their present order: new place and row. The moves reorder this list (cheap to
        // shift); the rows themselves are put in order once they are done.
        struct Placed {
            qsizetype target;
            qsizetype row;
        };
        std::vector<Placed> placed;
        placed.reserve(order.size());
        for (size_t i = 0; i < order.size(); ++i)
            placed.push_back({order[i], qsizetype(i)});
        const auto position = [&](qsizetype target) {
            return qsizetype(std::find_if(placed.begin(), placed.end(),
                                          [target](const Placed& p) { return p.target == target; }) -
                             placed.begin());
        };
        // Each moving row goes right before the staying row that follows it in the new list (or to the
        // end); taken in the new order, moving rows with the same follower line up in that order too.
        std::vector<qsizetype> follower(size_t(nextSize), -1);
        for (qsizetype j = nextSize - 1, nextStay = -1; j >= 0; --j) {
            follower[size_t(j)] = nextStay;
            if (kept[size_t(j)] && !moving[size_t(j)])
                nextStay = j;
        }
        for (qsizetype j = 0; j < nextSize; ++j) {
            if (!moving[size_t(j)])
                continue;
            const qsizetype from = position(j);
            const qsizetype before =
                follower[size_t(j)] >= 0 ? position(follower[size_t(j)]) : qsizetype(placed.size());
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
        std::vector<qsizetype> from;
        from.reserve(placed.size());
        for (const Placed& p : placed)
            from.push_back(p.row);
        steps.reorder(from);
    }

    for (qsizetype j = 0; j < nextSize;) {
        if (kept[size_t(j)]) {
            ++j;
            continue;
        }
        qsizetype end = j;
        while (end < nextSize && !kept[size_t(end)])
            ++end;
        beginInsertRows({}, int(j), int(end - 1));
        steps.insertRows(j, end);
        endInsertRows();
        j = end;
    }

    for (qsizetype j = 0; j < nextSize;) {
        if (!kept[size_t(j)] || !steps.takeRow(j)) {
            ++j;
            continue;
        }
        qsizetype end = j + 1;
        while (end < nextSize && kept[size_t(end)] && steps.takeRow(end))
            ++end;
        emit dataChanged(index(int(j)), index(int(end - 1)));
        j = end;
    }
    return true;
}

} // namespace zorvan
