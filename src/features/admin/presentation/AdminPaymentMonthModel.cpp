/*
 * Shows payments grouped by month as one flat list. Each month has a header row, followed, when
 * expanded, by either its payments or a single progress row while they are not loaded. m_firstRows
 * holds each month's header row and m_rowCount the total, and _reindex recomputes both after every
 * change to m_months. setMonths compares new months to the current ones by key. The same keys in
 * the same order lead to per-month updates with row insert and remove signals, and any other
 * difference leads to a full reset. Payment texts are built only when a role is read, through
 * AdminPaymentsScreenState::paymentEntry.
 */
#include "AdminPaymentMonthModel.h"

#include "AdminPaymentsScreenState.h"

#include <algorithm>

namespace zorvan {

namespace {

using Month = AdminPaymentMonthModel::Month;
using RowKind = AdminPaymentMonthModel::RowKind;

// A row as its monthRoles see it: a month's header, one of its payments or its progress row.
struct MonthRow {
    // Refers into m_months and is valid only during one role read.
    const Month& month;
    int monthIndex;
    int inMonth; // 0 for the header
    RowKind kind;
    bool last;
};

QString paymentText(const MonthRow& r, QString AdminPaymentMonthModel::Payment::*text) {
    // Payment rows start at inMonth 1, so payment index inMonth - 1 is converted and the member
    // pointer picks its title or subtitle.
    return AdminPaymentsScreenState::paymentEntry(r.month.payments.at(r.inMonth - 1)).*text;
}

const RecordRole<MonthRow> monthRoles[] = {
    {"kind", [](const MonthRow& r) -> QVariant { return int(r.kind); }},
    {"title",
     [](const MonthRow& r) -> QVariant {
         if (r.kind == RowKind::Month)
             return r.month.key;
         // Progress rows have an empty title and subtitle.
         return r.kind == RowKind::Payment ? paymentText(r, &AdminPaymentMonthModel::Payment::title)
                                           : QString();
     }},
    {"subtitle",
     [](const MonthRow& r) -> QVariant {
         if (r.kind == RowKind::Month)
             return r.month.subtitle;
         return r.kind == RowKind::Payment ? paymentText(r, &AdminPaymentMonthModel::Payment::subtitle)
                                           : QString();
     }},
    {"expanded", [](const MonthRow& r) -> QVariant { return r.month.expanded; }},
    {"monthIndex", recordField<&MonthRow::monthIndex>},
    {"lastInMonth", recordField<&MonthRow::last>},
};

} // namespace

AdminPaymentMonthModel::AdminPaymentMonthModel(QObject* parent) : RecordListModelBase(parent) {
    _setRoles<MonthRow>(monthRoles);
}

int AdminPaymentMonthModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rowCount;
}

int AdminPaymentMonthModel::_bodyRows(const Month& month) {
    // A collapsed month contributes only its header.
    if (!month.expanded)
        return 0;
    // An expanded but unloaded month shows one progress row, while a loaded month with no payments
    // shows none.
    return month.loaded ? int(month.payments.size()) : 1;
}

bool AdminPaymentMonthModel::_sameBody(const Month& a, const Month& b) {
    // Two empty bodies count as the same whatever their payments hold, so no rows move.
    if (_bodyRows(a) == 0 && _bodyRows(b) == 0)
        return true;
    if (a.expanded != b.expanded || a.loaded != b.loaded || a.payments.size() != b.payments.size())
        return false;
    // Lists sharing one buffer are equal without comparing elements.
    return a.payments.constData() == b.payments.constData() || a.payments == b.payments;
}

void AdminPaymentMonthModel::_reindex() {
    m_firstRows.resize(size_t(m_months.size()));
    int row = 0;
    for (qsizetype i = 0; i < m_months.size(); ++i) {
        m_firstRows[size_t(i)] = row;
        // For example, months that are collapsed, then expanded with 3 loaded, then expanded and
        // unloaded give firstRows [0, 1, 5] and 7 rows.
        row += 1 + _bodyRows(m_months[i]);
    }
    m_rowCount = row;
}

int AdminPaymentMonthModel::monthRow(int monthIndex) const {
    // An out-of-range index gives -1.
    return monthIndex >= 0 && size_t(monthIndex) < m_firstRows.size() ? m_firstRows[size_t(monthIndex)] : -1;
}

QVariant AdminPaymentMonthModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rowCount)
        return {};
    const int entry = _entry(role);
    // A negative entry means the role is not in monthRoles.
    if (entry < 0)
        return {};
    const auto after = std::upper_bound(m_firstRows.begin(), m_firstRows.end(), index.row());
    // With firstRows [0, 1, 5], row 3 finds 5 at index 2, so month 1, inMonth 2, which is payment
    // index 1. m_firstRows[0] is 0, so m is never negative.
    const int m = int(after - m_firstRows.begin()) - 1;
    const Month& month = m_months.at(m);
    const int inMonth = index.row() - m_firstRows[size_t(m)];
    const RowKind kind = inMonth == 0 ? RowKind::Month : month.loaded ? RowKind::Payment : RowKind::Progress;
    // A row is last in its month when it is the final body row, or the header of a month with no
    // body rows.
    return monthRoles[size_t(entry)].read({month, m, inMonth, kind, inMonth == _bodyRows(month)});
}

void AdminPaymentMonthModel::_updateMonth(int i, Month month) {
    Month& old = m_months[i];
    // This is computed before the old month is overwritten.
    const bool headerChanges = old.subtitle != month.subtitle || old.expanded != month.expanded;
    bool placed = false;
    if (!_sameBody(old, month)) {
        const int header = m_firstRows[size_t(i)];
        if (const int rows = _bodyRows(old); rows > 0) {
            beginRemoveRows({}, header + 1, header + rows);
            // Collapsing the old month makes _reindex drop its body before endRemoveRows, so views
            // see counts that match each signal.
            old.expanded = false;
            _reindex();
            endRemoveRows();
        }
        if (const int rows = _bodyRows(month); rows > 0) {
            beginInsertRows({}, header + 1, header + rows);
            m_months[i] = std::move(month);
            _reindex();
            endInsertRows();
            placed = true;
        }
    }
    // When the body is unchanged or the new body is empty, the month is replaced without row
    // signals.
    if (!placed) {
        m_months[i] = std::move(month);
        _reindex();
    }
    // Only the header row is reported, since its subtitle and expanded flag are its only fields
    // that change in place.
    if (headerChanges) {
        const QModelIndex header = index(m_firstRows[size_t(i)]);
        emit dataChanged(header, header);
    }
}

void AdminPaymentMonthModel::setMonths(QList<Month> months) {
    const int before = m_rowCount;
    bool sameKeys = months.size() == m_months.size();
    // Keys are compared in order, so any reorder, addition or removal leads to a reset.
    for (qsizetype i = 0; sameKeys && i < months.size(); ++i)
        sameKeys = months[i].key == m_months[i].key;
    if (sameKeys) {
        for (qsizetype i = 0; i < months.size(); ++i) {
            // Equal months are skipped, and only changed ones emit signals.
            if (!(months[i] == m_months[i]))
                _updateMonth(int(i), std::move(months[i]));
        }
    } else {
        beginResetModel();
        m_months = std::move(months);
        _reindex();
        endResetModel();
    }
    // countChanged fires only when the total row count differs from before.
    if (m_rowCount != before)
        emit countChanged();
}

} // namespace zorvan
