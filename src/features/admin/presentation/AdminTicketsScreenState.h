#pragma once

#include "AdminEntryListModel.h"
#include "core/models/AdminTicketsPage.h"
#include "shared/widgets/Navigator.h"
#include "shared/widgets/ServiceHandle.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace zorvan {

class AdminApi;

// The support tickets filtered by status ("open" at first; an empty filter is "Все", no parameter),
// with the count of open tickets in the title. Loads are not serialised: a filter tap during a load
// starts another; the answer of the latest started load is the one shown.
class AdminTicketsScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(zorvan::ServiceHandle* adminApi READ adminApiHandle WRITE setAdminApiHandle NOTIFY
                   dependenciesChanged)
    Q_PROPERTY(zorvan::Navigator* navigator READ navigator WRITE setNavigator NOTIFY dependenciesChanged)
    Q_PROPERTY(QString filter READ filter NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(ListLook look READ look NOTIFY changed)
    Q_PROPERTY(zorvan::AdminEntryListModel* tickets READ tickets CONSTANT)
public:
    enum class ListLook { Progress, Error, Empty, List };
    Q_ENUM(ListLook)

    explicit AdminTicketsScreenState(QObject* parent = nullptr);
    ~AdminTicketsScreenState() override;

    ServiceHandle* adminApiHandle() const { return m_adminApiHandle; }
    void setAdminApiHandle(ServiceHandle* handle);
    void setAdminApi(AdminApi* api) { m_api = api; }
    Navigator* navigator() const { return m_navigator; }
    void setNavigator(Navigator* navigator);

    // The status sent as "status"; empty for "Все".
    QString filter() const { return m_filter; }
    QString title() const;
    bool loading() const { return m_loading; }
    QString errorText() const { return m_errorText; }
    ListLook look() const;
    AdminEntryListModel* tickets() const { return m_tickets; }
    const std::optional<AdminTicketsPage>& page() const { return m_page; }

    // The badge of a ticket status: "Открыт" red; "Отвечен", "Закрыт" and any other text (itself) green.
    static QString _statusLabel(const QString& status);
    static bool _statusPositive(const QString& status) { return status != QLatin1String("open"); }
    static AdminEntryListModel::Entry ticketEntry(const AdminTicket& ticket);

    // A chip tap, selected or not: sets the filter and loads.
    Q_INVOKABLE void selectFilter(const QString& status);
    Q_INVOKABLE void load() { _load(); }
    QCoro::Task<> _load();
    // Opens the ticket of `row` on top and reloads once that page is closed.
    Q_INVOKABLE void openTicket(int row) { _openTicket(row); }
    QCoro::Task<> _openTicket(int row);

    void start();
    void classBegin() override {}
    void componentComplete() override { start(); }

signals:
    void dependenciesChanged();
    void changed();

private:
    QPointer<ServiceHandle> m_adminApiHandle;
    AdminApi* m_api = nullptr;
    QPointer<Navigator> m_navigator;
    AdminEntryListModel* m_tickets;
    QString m_filter = QStringLiteral("open");
    std::optional<AdminTicketsPage> m_page;
    bool m_loading = true;
    QString m_errorText;
    quint64 m_latestLoad = 0;
    bool m_started = false;
};

} // namespace zorvan
