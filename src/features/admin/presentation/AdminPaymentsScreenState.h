#pragma once

#include "AdminPaymentMonthModel.h"
#include "core/models/AdminMonthPayments.h"
#include "core/models/AdminPaymentsMonth.h"
#include "shared/frame/PageState.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace zorvan {

// Successful payments by month. A month's payments are fetched when its entry is first opened and
// kept in a cache until a pull-down empties it; a failed month is tried again when opened again.
class AdminPaymentsScreenState : public zorvan::PageState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zorvan::ServiceHandle* adminApi READ apiHandle WRITE setApiHandle NOTIFY dependenciesChanged)
    Q_PROPERTY(zorvan::AdminPaymentMonthModel* months READ months CONSTANT)
public:
    explicit AdminPaymentsScreenState(QObject* parent = nullptr);
    ~AdminPaymentsScreenState() override;

    AdminPaymentMonthModel* months() const { return m_monthModel; }
    bool isCached(const QString& month) const { return m_cache.contains(month); }

    // "3 платеж(ей) · 897 ₽"
    static QString _monthSubtitle(const AdminPaymentsMonth& month);
    static AdminPaymentMonthModel::Payment paymentEntry(const AdminMonthPayment& payment);

    QCoro::Task<> _load() override;
    // A refresh (the pull-down): empties the month cache, loads the months, then the payments of the
    // months still open. The retry button loads without emptying the cache.
    QCoro::Task<> _refresh() override;
    // Opens or closes the month at `index`; opening loads its payments unless the cache holds them.
    Q_INVOKABLE void toggleMonth(int index);
    QCoro::Task<> _loadMonth(QString month);

protected:
    bool _hasContent() const override { return !m_months.isEmpty(); }

private:
    void _rebuild();

    AdminPaymentMonthModel* m_monthModel;
    QList<AdminPaymentsMonth> m_months;
    QMap<QString, AdminMonthPayments> m_cache;
    QSet<QString> m_expanded;
    QSet<QString> m_fetching; // months whose payments are on the way
};

} // namespace zorvan
