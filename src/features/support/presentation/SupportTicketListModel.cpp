/*
 * Maps each SupportTicket to four roles. The first three come from the record; "selected" has no
 * getter and is answered by ownData from m_selected. The base is also given a function yielding
 * each ticket's id.
 */
#include "SupportTicketListModel.h"

#include "core/utils/AppFormatters.h"

namespace zorvan {

namespace {

const RecordRole<SupportTicket> ticketRoles[] = {
    {"ticketId", recordField<&SupportTicket::id>},
    {"title", [](const SupportTicket& t) -> QVariant { return SupportTicketListModel::title(t); }},
    {"subtitle", [](const SupportTicket& t) -> QVariant { return SupportTicketListModel::subtitle(t); }},
    {"selected"}, // the model's: which ticket is open
};

} // namespace

SupportTicketListModel::SupportTicketListModel(QObject* parent)
    : RecordListModel(
          ticketRoles, [](const SupportTicket& t) { return std::optional(t.id); }, parent) {}

QVariant SupportTicketListModel::ownData(int row, int role) const {
    // True only on the open ticket's row; with nothing selected, every row is false.
    return role == SelectedRole ? QVariant(m_selected == rows().at(row).id) : QVariant();
}

void SupportTicketListModel::setSelected(std::optional<qint64> ticketId) {
    if (m_selected == ticketId)
        return;
    m_selected = ticketId;
    // A new selection can move the highlight to any row, so every row re-reads SelectedRole. An
    // empty list has no row range to report.
    if (count() > 0)
        emit dataChanged(index(0), index(count() - 1), {SelectedRole});
}

std::optional<qint64> SupportTicketListModel::ticketIdAt(int row) const {
    if (row < 0 || row >= count())
        return std::nullopt;
    return rows().at(row).id;
}

QString SupportTicketListModel::title(const SupportTicket& ticket) {
    // An empty subject is treated like a missing one.
    return ticket.subject && !ticket.subject->isEmpty() ? *ticket.subject : QStringLiteral("Обращение");
}

QString SupportTicketListModel::subtitle(const SupportTicket& ticket) {
    return ticket.status + QStringLiteral(" · ") + AppFormatters::dateTime(ticket.lastMessageAt);
}

} // namespace zorvan
