#pragma once

#include "AdminPageState.h"
#include "AdminPaymentMonthModel.h"
#include "core/models/AdminMonthPayments.h"
#include "core/models/AdminPaymentsMonth.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace zorvan {

// Successful payments by month. A month's payments are fetched when its entry is first opened and
// kept in a cache until a pull-down empties it; a failed month is tried again when opened again.
class AdminPaymentsScreenState : public AdminPageState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ListLook look READ look NOTIFY changed)
    Q_PROPERTY(zorvan::AdminPaymentMonthModel* months READ months CONSTANT)
public:
    enum class ListLook { Progress, Error, Empty, List };
    Q_ENUM(ListLook)

    explicit AdminPaymentsScreenState(QObject* parent = nullptr);
    ~AdminPaymentsScreenState() override;

    ListLook look() const;
    AdminPaymentMonthModel* months() const { return m_monthModel; }
    bool isCached(const QString& month) const { return m_cache.contains(month); }

    // "3 платеж(ей) · 897 ₽"
    static QString _monthSubtitle(const AdminPaymentsMonth& month);
    static AdminPaymentMonthModel::Payment paymentEntry(const AdminMonthPayment& payment);

    QCoro::Task<> _load() override;
    // Pull-down: empties the month cache, loads the months, then the payments of the months still open.
    Q_INVOKABLE void refresh() { _refresh(); }
    QCoro::Task<> _refresh();
    // Opens or closes the month at `index`; opening loads its payments unless the cache holds them.
    Q_INVOKABLE void toggleMonth(int index);
    QCoro::Task<> _loadMonth(QString month);

private:
    void _rebuild();

    AdminPaymentMonthModel* m_monthModel;
    QList<AdminPaymentsMonth> m_months;
    QMap<QString, AdminMonthPayments> m_cache;
    QSet<QString> m_expanded;
    QSet<QString> m_fetching; // months whose payments are on the way
};

} // namespace zorvan
