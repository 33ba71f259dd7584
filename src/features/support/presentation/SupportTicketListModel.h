#pragma once

#include "core/models/SupportTicket.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace zorvan {

// The ticket cards of the support page, in the service's order.
class SupportTicketListModel : public QAbstractListModel {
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

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setTickets(QList<SupportTicket> tickets);
    void setSelected(std::optional<qint64> ticketId);

    // The id of the ticket on that row; nothing for a row that is not there.
    std::optional<qint64> ticketIdAt(int row) const;

    static QString title(const SupportTicket& ticket);
    static QString subtitle(const SupportTicket& ticket);

private:
    QList<SupportTicket> m_tickets;
    std::optional<qint64> m_selected;
};

} // namespace zorvan
