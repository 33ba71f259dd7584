#pragma once

#include "core/models/SupportMessage.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace zorvan {

// The messages of the open support conversation, in the service's order.
class SupportMessageListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by SupportScreenState")
public:
    enum Role {
        AuthorRole = Qt::UserRole + 1, // "Вы" for the client's own messages, else "Поддержка"
        TextRole,                      // "body", else "message", else empty
        TimeRole,                      // "created_at" as a local date and time
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The messages of the open ticket; an empty list while none is loaded.
    void setMessages(QList<SupportMessage> messages);

    static QString author(const SupportMessage& message);

private:
    QList<SupportMessage> m_messages;
};

} // namespace zorvan
