#pragma once

#include "AdminEntryListModel.h"
#include "core/models/AdminTicketsPage.h"
#include "shared/frame/PageState.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace zorvan {

// The support tickets filtered by status ("open" at first; an empty filter is "Все", no parameter),
// with the count of open tickets in the title. Loads are not serialised: a filter tap during a load
// starts another; the answer of the latest started load is the one shown.
class AdminTicketsScreenState : public zorvan::PageState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zorvan::ServiceHandle* adminApi READ apiHandle WRITE setApiHandle NOTIFY dependenciesChanged)
    Q_PROPERTY(QString filter READ filter NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(zorvan::AdminEntryListModel* tickets READ tickets CONSTANT)
public:
    explicit AdminTicketsScreenState(QObject* parent = nullptr);
    ~AdminTicketsScreenState() override;

    // The status sent as "status"; empty for "Все".
    QString filter() const { return m_filter; }
    QString title() const;
    AdminEntryListModel* tickets() const { return m_tickets; }
    const std::optional<AdminTicketsPage>& page() const { return m_page; }

    // The badge of a ticket status: "Открыт" red; "Отвечен", "Закрыт" and any other text (itself) green.
    static QString _statusLabel(const QString& status);
    static bool _statusPositive(const QString& status) { return status != QLatin1String("open"); }
    static AdminEntryListModel::Entry ticketEntry(const AdminTicket& ticket);

    // A chip tap, selected or not: sets the filter and loads.
    Q_INVOKABLE void selectFilter(const QString& status);
    QCoro::Task<> _load() override;
    // Opens the ticket of `row` on top and reloads once that page is closed.
    Q_INVOKABLE void openTicket(int row) { _openTicket(row); }
    QCoro::Task<> _openTicket(int row);

protected:
    bool _hasContent() const override { return m_page.has_value(); }
    bool _isEmpty() const override { return m_page->tickets.isEmpty(); }

private:
    AdminEntryListModel* m_tickets;
    QString m_filter = QStringLiteral("open");
    std::optional<AdminTicketsPage> m_page;
};

} // namespace zorvan
