#pragma once

#include "core/models/AdminMonthPayment.h"
#include "shared/frame/RecordListModel.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace zorvan {

// The rows of the payments page: each month is a row, and an open month's payments (or, while they
// are on the way, a progress row) are rows under it. Opening or closing a month inserts or removes
// only its rows, and a payment's texts are made when its row is shown, so a month of thousands costs
// no more to open than a small one.
class AdminPaymentMonthModel : public RecordListModelBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by a screen state")
public:
    enum class RowKind { Month, Payment, Progress };
    Q_ENUM(RowKind)

    enum Role {
        KindRole = Qt::UserRole + 1, // [kind] RowKind
        TitleRole,                   // [title] the month key as received; a payment's amount line
        SubtitleRole,    // [subtitle] "3 платеж(ей) · 897 ₽"; a payment's client and time
        ExpandedRole,    // [expanded] the month of the row is open
        MonthIndexRole,  // [monthIndex] which month the row belongs to
        LastInMonthRole, // [lastInMonth] the last row of its month's card
    };
    Q_ENUM(Role)

    struct Payment {
        QString title;
        QString subtitle;
        bool operator==(const Payment&) const = default;
    };
    struct Month {
        QString key;
        QString subtitle;
        bool expanded = false;
        bool loaded = false;
        QList<AdminMonthPayment> payments; // shared with the page's cache, not copied
        bool operator==(const Month&) const = default;
    };

    explicit AdminPaymentMonthModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    const QList<Month>& months() const { return m_months; }
    // The same months as before: only the rows of the months that changed are touched.
    void setMonths(QList<Month> months);
    // The row of the month at `monthIndex`.
    int monthRow(int monthIndex) const;

private:
    static int _bodyRows(const Month& month);
    static bool _sameBody(const Month& a, const Month& b);
    void _reindex();
    void _updateMonth(int i, Month month);

    QList<Month> m_months;
    std::vector<int> m_firstRows; // the row of each month
    int m_rowCount = 0;
};

} // namespace zorvan
