/*
 * Loads the tickets for the current status filter and turns each one into a list entry with a
 * status badge. m_page keeps the raw answer, which supplies the title's open count and maps a
 * tapped row back to its ticket id.
 */
#include "AdminTicketsScreenState.h"

#include "AdminRequest.h"
#include "core/utils/AppFormatters.h"

#include <QPointer>

namespace zorvan {

AdminTicketsScreenState::AdminTicketsScreenState(QObject* parent)
    : PageState(true, parent), m_tickets(new AdminEntryListModel(this)) {}

AdminTicketsScreenState::~AdminTicketsScreenState() = default;

QString AdminTicketsScreenState::title() const {
    if (!m_page)
        return QStringLiteral("Тикеты");
    // With 5 open tickets this gives "Тикеты · открытых: 5".
    return QStringLiteral("Тикеты · открытых: ") + QString::number(m_page->openCount);
}

QString AdminTicketsScreenState::_statusLabel(const QString& status) {
    if (status == QLatin1String("open"))
        return QStringLiteral("Открыт");
    if (status == QLatin1String("answered"))
        return QStringLiteral("Отвечен");
    if (status == QLatin1String("closed"))
        return QStringLiteral("Закрыт");
    // An unknown status is shown as received.
    return status;
}

AdminEntryListModel::Entry AdminTicketsScreenState::ticketEntry(const AdminTicket& ticket) {
    AdminEntryListModel::Entry e;
    e.title = QStringLiteral("#") + QString::number(ticket.id) + QStringLiteral(" · ") + ticket.subject;
    // Uses the last message time when there is one, else the creation time.
    e.subtitle = ticket.clientName() + QStringLiteral(" · ") +
                 AppFormatters::dateTime(ticket.lastMessageAt ? ticket.lastMessageAt : ticket.createdAt);
    e.badgeLabel = _statusLabel(ticket.status);
    e.badgePositive = _statusPositive(ticket.status);
    return e;
}

void AdminTicketsScreenState::selectFilter(const QString& status) {
    m_filter = status;
    emit changed();
    // Loads even when the same chip is tapped again.
    load();
}

QCoro::Task<> AdminTicketsScreenState::_load() {
    AdminApi* api = _api<AdminApi>();
    // An empty filter sends no status at all, which lists every ticket.
    const std::optional<QString> status = m_filter.isEmpty() ? std::nullopt : std::optional(m_filter);
    return _loadAnswer<AdminTicketsPage>([api, status] { return requireAdminApi(api).listTickets(status); },
                                         QStringLiteral("Не удалось загрузить тикеты"),
                                         [this](AdminTicketsPage&& page) {
                                             QList<AdminEntryListModel::Entry> entries;
                                             for (const AdminTicket& t : page.tickets)
                                                 entries.append(ticketEntry(t));
                                             // Entries are built in page order, so a row index in
                                             // the list is also an index into m_page->tickets.
                                             m_tickets->setEntries(std::move(entries));
                                             m_page = std::move(page);
                                         });
}

QCoro::Task<> AdminTicketsScreenState::_openTicket(int row) {
    if (!m_page || row < 0 || row >= m_page->tickets.size() || !navigator())
        co_return;
    QPointer<AdminTicketsScreenState> self(this);
    const qint64 id = m_page->tickets.at(row).id;
    // Waits until the ticket page is closed, then reloads so that replies and closes made there
    // show in the list and the count.
    co_await navigator()->pushAndWait(QStringLiteral("/admin/tickets/") + QString::number(id));
    if (self)
        load();
}

} // namespace zorvan
