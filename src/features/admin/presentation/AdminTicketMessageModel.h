#pragma once

#include "core/models/AdminTicketMessage.h"
#include "shared/frame/RecordListModel.h"

#include <QtQml/qqmlregistration.h>

namespace zorvan {

// The messages of one ticket, in the order received, as the bubbles show them.
class AdminTicketMessageModel : public RecordListModel<AdminTicketMessage> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by a screen state")
public:
    enum Role {
        AuthorRole = Qt::UserRole + 1, // [author] "Поддержка" or "Клиент"
        BodyRole,                      // [body]
        TimeRole,                      // [time] "dd.MM.yyyy HH:mm" or "—"
        FromAdminRole,                 // [fromAdmin] drawn on the right in the primary container colour
    };
    Q_ENUM(Role)

    explicit AdminTicketMessageModel(QObject* parent = nullptr);

    const QList<AdminTicketMessage>& messages() const { return rows(); }
    void setMessages(QList<AdminTicketMessage> messages) { setRows(std::move(messages)); }

    static QString author(const AdminTicketMessage& message);
};

} // namespace zorvan
