#include "AdminTicketMessageModel.h"

#include "core/utils/AppFormatters.h"

namespace zorvan {

int AdminTicketMessageModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_messages.size());
}

QString AdminTicketMessageModel::author(const AdminTicketMessage& message) {
    return message.isFromAdmin() ? QStringLiteral("Поддержка") : QStringLiteral("Клиент");
}

QVariant AdminTicketMessageModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_messages.size())
        return {};
    const AdminTicketMessage& m = m_messages.at(index.row());
    switch (role) {
    case AuthorRole:
        return author(m);
    case BodyRole:
        return m.body;
    case TimeRole:
        return AppFormatters::dateTime(m.createdAt);
    case FromAdminRole:
        return m.isFromAdmin();
    default:
        return {};
    }
}

QHash<int, QByteArray> AdminTicketMessageModel::roleNames() const {
    return {{AuthorRole, "author"}, {BodyRole, "body"}, {TimeRole, "time"}, {FromAdminRole, "fromAdmin"}};
}

void AdminTicketMessageModel::setMessages(QList<AdminTicketMessage> messages) {
    if (messages == m_messages)
        return;
    const bool countChanges = messages.size() != m_messages.size();
    beginResetModel();
    m_messages = std::move(messages);
    endResetModel();
    if (countChanges)
        emit countChanged();
}

} // namespace zorvan
