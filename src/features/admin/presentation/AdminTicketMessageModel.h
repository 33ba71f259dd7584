#pragma once

#include "core/models/AdminTicketMessage.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace zorvan {

// The messages of one ticket, in the order received, as the bubbles show them.
class AdminTicketMessageModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by a screen state")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        AuthorRole = Qt::UserRole + 1, // [author] "Поддержка" or "Клиент"
        BodyRole,                      // [body]
        TimeRole,                      // [time] "dd.MM.yyyy HH:mm" or "—"
        FromAdminRole,                 // [fromAdmin] drawn on the right in the primary container colour
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_messages.size()); }
    const QList<AdminTicketMessage>& messages() const { return m_messages; }
    void setMessages(QList<AdminTicketMessage> messages);

    static QString author(const AdminTicketMessage& message);

signals:
    void countChanged();

private:
    QList<AdminTicketMessage> m_messages;
};

} // namespace zorvan
