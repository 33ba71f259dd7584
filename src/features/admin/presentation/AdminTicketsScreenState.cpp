#include "AdminTicketsScreenState.h"

#include "core/api/AdminApi.h"
#include "core/api/ErrorMessages.h"
#include "core/utils/AppFormatters.h"

#include <QCoroFuture>

namespace zorvan {

AdminTicketsScreenState::AdminTicketsScreenState(QObject* parent)
    : AdminPageState(true, parent), m_tickets(new AdminEntryListModel(this)) {}

AdminTicketsScreenState::~AdminTicketsScreenState() = default;

void AdminTicketsScreenState::setNavigator(Navigator* navigator) {
    if (m_navigator == navigator)
        return;
    m_navigator = navigator;
    emit dependenciesChanged();
}

QString AdminTicketsScreenState::title() const {
    if (!m_page)
        return QStringLiteral("Тикеты");
    return QStringLiteral("Тикеты · открытых: ") + QString::number(m_page->openCount);
}

AdminTicketsScreenState::ListLook AdminTicketsScreenState::look() const {
    if (!m_page)
        return m_loading || m_errorText.isEmpty() ? ListLook::Progress : ListLook::Error;
    return m_page->tickets.isEmpty() ? ListLook::Empty : ListLook::List;
}

QString AdminTicketsScreenState::_statusLabel(const QString& status) {
    if (status == QLatin1String("open"))
        return QStringLiteral("Открыт");
    if (status == QLatin1String("answered"))
        return QStringLiteral("Отвечен");
    if (status == QLatin1String("closed"))
        return QStringLiteral("Закрыт");
    return status;
}

AdminEntryListModel::Entry AdminTicketsScreenState::ticketEntry(const AdminTicket& ticket) {
    AdminEntryListModel::Entry e;
    e.title = QStringLiteral("#") + QString::number(ticket.id) + QStringLiteral(" · ") + ticket.subject;
    e.subtitle = ticket.clientName() + QStringLiteral(" · ") +
                 AppFormatters::dateTime(ticket.lastMessageAt ? ticket.lastMessageAt : ticket.createdAt);
    e.badgeLabel = _statusLabel(ticket.status);
    e.badgePositive = _statusPositive(ticket.status);
    return e;
}

void AdminTicketsScreenState::selectFilter(const QString& status) {
    m_filter = status;
    emit changed();
    load();
}

QCoro::Task<> AdminTicketsScreenState::_load() {
    QPointer<AdminTicketsScreenState> self(this);
    const quint64 serial = ++m_latestLoad;
    _beginLoad();
    std::exception_ptr failure;
    try {
        const std::optional<QString> status = m_filter.isEmpty() ? std::nullopt : std::optional(m_filter);
        AdminTicketsPage page = co_await _requireApi().listTickets(status);
        // A load started later owns the list now.
        if (!self || serial != m_latestLoad)
            co_return;
        QList<AdminEntryListModel::Entry> entries;
        for (const AdminTicket& t : page.tickets)
            entries.append(ticketEntry(t));
        m_tickets->setEntries(std::move(entries));
        m_page = std::move(page);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self && serial == m_latestLoad)
        _endLoad(failure, QStringLiteral("Не удалось загрузить тикеты"));
}

QCoro::Task<> AdminTicketsScreenState::_openTicket(int row) {
    if (!m_page || row < 0 || row >= m_page->tickets.size() || !m_navigator)
        co_return;
    QPointer<AdminTicketsScreenState> self(this);
    const qint64 id = m_page->tickets.at(row).id;
    co_await m_navigator->pushAndWait(QStringLiteral("/admin/tickets/") + QString::number(id));
    if (self)
        load();
}

} // namespace zorvan
