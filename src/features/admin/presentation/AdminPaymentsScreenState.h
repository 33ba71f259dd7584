#pragma once

#include "AdminPaymentMonthModel.h"
#include "core/models/AdminMonthPayments.h"
#include "core/models/AdminPaymentsMonth.h"
#include "shared/widgets/PlatformServices.h"
#include "shared/widgets/ServiceHandle.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace zorvan {

class AdminApi;

// Successful payments by month. A month's payments are fetched when its entry is first opened and
// kept in a cache until a pull-down empties it; a failed month is tried again when opened again.
class AdminPaymentsScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(zorvan::ServiceHandle* adminApi READ adminApiHandle WRITE setAdminApiHandle NOTIFY
                   dependenciesChanged)
    Q_PROPERTY(zorvan::PlatformServices* platform READ platform WRITE setPlatform NOTIFY dependenciesChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(ListLook look READ look NOTIFY changed)
    Q_PROPERTY(zorvan::AdminPaymentMonthModel* months READ months CONSTANT)
public:
    enum class ListLook { Progress, Error, Empty, List };
    Q_ENUM(ListLook)

    explicit AdminPaymentsScreenState(QObject* parent = nullptr);
    ~AdminPaymentsScreenState() override;

    ServiceHandle* adminApiHandle() const { return m_adminApiHandle; }
    void setAdminApiHandle(ServiceHandle* handle);
    void setAdminApi(AdminApi* api) { m_api = api; }
    PlatformServices* platform() const { return m_platform; }
    void setPlatform(PlatformServices* platform);

    bool loading() const { return m_loading; }
    QString errorText() const { return m_errorText; }
    ListLook look() const;
    AdminPaymentMonthModel* months() const { return m_monthModel; }
    bool isCached(const QString& month) const { return m_cache.contains(month); }

    // "3 платеж(ей) · 897 ₽"
    static QString _monthSubtitle(const AdminPaymentsMonth& month);
    static AdminPaymentMonthModel::Payment paymentEntry(const AdminMonthPayment& payment);

    Q_INVOKABLE void load() { _load(); }
    QCoro::Task<> _load();
    // Pull-down: empties the month cache, loads the months, then the payments of the months still open.
    Q_INVOKABLE void refresh() { _refresh(); }
    QCoro::Task<> _refresh();
    // Opens or closes the entry of `row`; opening loads its payments unless the cache holds them.
    Q_INVOKABLE void toggleMonth(int row);
    QCoro::Task<> _loadMonth(QString month);

    void start();
    void classBegin() override {}
    void componentComplete() override { start(); }

signals:
    void dependenciesChanged();
    void changed();

private:
    void _rebuild();

    QPointer<ServiceHandle> m_adminApiHandle;
    AdminApi* m_api = nullptr;
    QPointer<PlatformServices> m_platform;
    AdminPaymentMonthModel* m_monthModel;
    QList<AdminPaymentsMonth> m_months;
    QMap<QString, AdminMonthPayments> m_cache;
    QSet<QString> m_expanded;
    QSet<QString> m_fetching; // months whose payments are on the way
    bool m_loading = true;
    QString m_errorText;
    bool m_started = false;
};

} // namespace zorvan
