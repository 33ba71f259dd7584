#include "SupportTicketListModel.h"

#include "core/json/JsonText.h"
#include "core/utils/AppFormatters.h"

#include <cmath>

namespace zorvan {

int SupportTicketListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_tickets.size());
}

QVariant SupportTicketListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_tickets.size())
        return {};
    const Json& ticket = m_tickets.at(index.row());
    switch (role) {
    case TicketIdRole:
        return ticketId(ticket);
    case TitleRole:
        return title(ticket);
    case SubtitleRole:
        return subtitle(ticket);
    case SelectedRole:
        return m_selected == ticketId(ticket);
    default:
        return {};
    }
}

QHash<int, QByteArray> SupportTicketListModel::roleNames() const {
    return {{TicketIdRole, "ticketId"}, {TitleRole, "title"}, {SubtitleRole, "subtitle"}, {SelectedRole, "selected"}};
}

void SupportTicketListModel::setTickets(QList<Json> tickets) {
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
    return ticketId(m_tickets.at(row));
}

qint64 SupportTicketListModel::ticketId(const Json& ticket) {
    if (!ticket.is_object() || !ticket.contains("id") || !ticket.at("id").is_number())
        return 0;
    return qint64(std::trunc(ticket.at("id").get<double>()));
}

QString SupportTicketListModel::title(const Json& ticket) {
    const auto subject = stringField(ticket, "subject");
    return subject && !subject->isEmpty() ? *subject : QStringLiteral("Обращение");
}

QString SupportTicketListModel::subtitle(const Json& ticket) {
    const QString status = stringField(ticket, "status").value_or(QString());
    return status + QStringLiteral(" · ") + AppFormatters::dateTime(stringField(ticket, "last_message_at"));
}

} // namespace zorvan
