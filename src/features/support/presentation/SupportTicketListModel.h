#pragma once

#include "core/models/SupportTicket.h"
#include "shared/frame/RecordListModel.h"

#include <QtQml/qqmlregistration.h>

namespace zorvan {

// The ticket cards of the support page, in the service's order.
class SupportTicketListModel : public RecordListModel<SupportTicket> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by SupportScreenState")
public:
    enum Role {
        TicketIdRole = Qt::UserRole + 1, // the ticket's id
        TitleRole,                       // "subject", or "Обращение" without one
        SubtitleRole,                    // "status" · "last_message_at" as a local date and time
        SelectedRole,                    // the ticket whose conversation is open
    };
    Q_ENUM(Role)

    explicit SupportTicketListModel(QObject* parent = nullptr);

    void setTickets(QList<SupportTicket> tickets) { setRows(std::move(tickets)); }
    void setSelected(std::optional<qint64> ticketId);

    // The id of the ticket on that row; nothing for a row that is not there.
    std::optional<qint64> ticketIdAt(int row) const;

    static QString title(const SupportTicket& ticket);
    static QString subtitle(const SupportTicket& ticket);

protected:
    QVariant ownData(int row, int role) const override;

private:
    std::optional<qint64> m_selected;
};

} // namespace zorvan
