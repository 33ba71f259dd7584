#include "SupportTicketListModel.h"

#include "core/utils/AppFormatters.h"

namespace zorvan {

int SupportTicketListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_tickets.size());
}

QVariant SupportTicketListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_tickets.size())
        return {};
    const SupportTicket& ticket = m_tickets.at(index.row());
    switch (role) {
    case TicketIdRole:
        return ticket.id;
    case TitleRole:
        return title(ticket);
    case SubtitleRole:
        return subtitle(ticket);
    case SelectedRole:
        return m_selected == ticket.id;
    default:
        return {};
    }
}

QHash<int, QByteArray> SupportTicketListModel::roleNames() const {
    return {{TicketIdRole, "ticketId"}, {TitleRole, "title"}, {SubtitleRole, "subtitle"}, {SelectedRole, "selected"}};
}

void SupportTicketListModel::setTickets(QList<SupportTicket> tickets) {
    beginResetModel();
    m_tickets = std::move(tickets);
    endResetModel();
}

void SupportTicketListModel::setSelected(std::optional<qint64> ticketId) {
    if (m_selected == ticketId)
        return;
    m_selected = ticketId;
    if (!m_tickets.isEmpty())
        emit dataChanged(index(0), index(int(m_tickets.size()) - 1), {SelectedRole});
}

std::optional<qint64> SupportTicketListModel::ticketIdAt(int row) const {
    if (row < 0 || row >= m_tickets.size())
        return std::nullopt;
    return m_tickets.at(row).id;
}

QString SupportTicketListModel::title(const SupportTicket& ticket) {
    return ticket.subject && !ticket.subject->isEmpty() ? *ticket.subject : QStringLiteral("Обращение");
}

QString SupportTicketListModel::subtitle(const SupportTicket& ticket) {
    return ticket.status + QStringLiteral(" · ") + AppFormatters::dateTime(ticket.lastMessageAt);
}

} // namespace zorvan
