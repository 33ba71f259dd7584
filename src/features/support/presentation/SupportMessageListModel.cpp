#include "SupportMessageListModel.h"

#include "core/utils/AppFormatters.h"

namespace zorvan {

int SupportMessageListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_messages.size());
}

QVariant SupportMessageListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_messages.size())
        return {};
    const SupportMessage& message = m_messages.at(index.row());
    switch (role) {
    case AuthorRole:
        return author(message);
    case TextRole:
        return message.text;
    case TimeRole:
        return AppFormatters::dateTime(message.createdAt);
    default:
        return {};
    }
}

QHash<int, QByteArray> SupportMessageListModel::roleNames() const {
    return {{AuthorRole, "author"}, {TextRole, "text"}, {TimeRole, "time"}};
}

void SupportMessageListModel::setMessages(QList<SupportMessage> messages) {
    beginResetModel();
    m_messages = std::move(messages);
    endResetModel();
}

QString SupportMessageListModel::author(const SupportMessage& message) {
    return message.fromClient ? QStringLiteral("Вы") : QStringLiteral("Поддержка");
}

} // namespace zorvan
