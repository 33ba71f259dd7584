#include "SupportMessageListModel.h"

#include "core/json/JsonText.h"
#include "core/utils/AppFormatters.h"

namespace zorvan {

int SupportMessageListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_messages.size());
}

QVariant SupportMessageListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_messages.size())
        return {};
    const Json& message = m_messages.at(index.row());
    switch (role) {
    case AuthorRole:
        return author(message);
    case TextRole:
        return text(message);
    case TimeRole:
        return AppFormatters::dateTime(stringField(message, "created_at"));
    default:
        return {};
    }
}

QHash<int, QByteArray> SupportMessageListModel::roleNames() const {
    return {{AuthorRole, "author"}, {TextRole, "text"}, {TimeRole, "time"}};
}

void SupportMessageListModel::setDetails(const std::optional<Json>& details) {
    beginResetModel();
    m_messages.clear();
    if (details && details->is_object() && details->contains("messages") && details->at("messages").is_array())
        for (const Json& message : details->at("messages"))
            m_messages.append(message);
    endResetModel();
}

QString SupportMessageListModel::author(const Json& message) {
    return stringField(message, "author_role") == QStringLiteral("client") ? QStringLiteral("Вы")
                                                                            : QStringLiteral("Поддержка");
}

QString SupportMessageListModel::text(const Json& message) {
    if (auto body = stringField(message, "body"))
        return *body;
    return stringField(message, "message").value_or(QString());
}

} // namespace zorvan
