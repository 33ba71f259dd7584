#include "AdminTrafficClientModel.h"

#include "AdminTrafficScreenState.h"
#include "core/utils/AppFormatters.h"

namespace zorvan {

int AdminTrafficClientModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_cards.size());
}

QVariant AdminTrafficClientModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_cards.size())
        return {};
    const Card& c = m_cards.at(index.row());
    switch (role) {
    case TitleRole:
        return c.title;
    case OnlineLineRole:
        return c.onlineLine;
    case ActivityLineRole:
        return c.activityLine;
    case IpLineRole:
        return c.ipLine;
    case HasClientIdRole:
        return c.clientId.has_value();
    default:
        return {};
    }
}

QHash<int, QByteArray> AdminTrafficClientModel::roleNames() const {
    return {{TitleRole, "title"},
            {OnlineLineRole, "onlineLine"},
            {ActivityLineRole, "activityLine"},
            {IpLineRole, "ipLine"},
            {HasClientIdRole, "hasClientId"}};
}

void AdminTrafficClientModel::setCards(QList<Card> cards) {
    const bool countChanges = cards.size() != m_cards.size();
    beginResetModel();
    m_cards = std::move(cards);
    endResetModel();
    if (countChanges)
        emit countChanged();
}

AdminTrafficClientModel::Card AdminTrafficClientModel::card(const Json& client) {
    using S = AdminTrafficScreenState;
    Card c;
    const Json* id = S::_member(client, "client_id");
    if (id && id->is_number())
        c.clientId = id->is_number_float() ? qint64(id->get<double>()) : id->get<qint64>();
    // A present "full_name" wins even when it is empty.
    if (const auto name = S::_textForm(S::_member(client, "full_name")))
        c.title = *name;
    else if (const auto email = S::_textForm(S::_member(client, "email")))
        c.title = *email;
    else
        c.title = QStringLiteral("Клиент #") + S::_textForm(id).value_or(QStringLiteral("—"));
    const Json* online = S::_member(client, "online_now");
    c.onlineLine = (online && online->is_boolean() && online->get<bool>() ? QStringLiteral("Сейчас онлайн")
                                                                          : QStringLiteral("Сейчас офлайн")) +
                   QStringLiteral(" · ") + S::_bytes(S::_member(client, "traffic_bytes"));
    const Json* last = S::_member(client, "last_online_at");
    c.activityLine = QStringLiteral("Последняя активность: ") +
                     AppFormatters::dateTime(last && last->is_string() ? S::_textForm(last) : std::nullopt);
    c.ipLine = QStringLiteral("IP: ") + S::_valueText(client, "ip_count") +
               QStringLiteral(" · Лимит устройств: ") + S::_valueText(client, "max_devices");
    return c;
}

} // namespace zorvan
