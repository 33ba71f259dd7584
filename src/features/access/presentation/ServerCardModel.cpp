#include "ServerCardModel.h"

#include "AccessLabels.h"

namespace zorvan {

int ServerCardModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_cards.size());
}

QVariant ServerCardModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Card& card = m_cards.at(index.row());
    switch (role) {
    case CodeRole:
        return card.server.code;
    case Qt::DisplayRole:
    case TitleRole:
        return card.title;
    case SubtitleRole:
        return AccessLabels::serverSubtitle(card.server);
    case BadgeRole:
        if (card.current)
            return QStringLiteral("Текущая");
        return card.server.enabled ? QStringLiteral("Доступна") : QStringLiteral("Недоступна");
    case BadgePositiveRole:
        return card.current || card.server.enabled;
    case DescriptionRole:
        return card.current ? QStringLiteral("Сейчас эта локация выбрана как основная.")
                            : QStringLiteral("Эту локацию можно выбрать для ручного подключения.");
    case SelectLabelRole:
        return card.current ? QStringLiteral("Выбрана") : QStringLiteral("Выбрать");
    case SelectEnabledRole:
        return card.server.enabled;
    case HasManualUrlRole:
        return !AccessLabels::isBlank(card.server.manualUrl);
    case CurrentRole:
        return card.current;
    case RowNameRole:
        return card.title + QStringLiteral(" · ") + AccessLabels::serverSubtitle(card.server);
    default:
        return {};
    }
}

QHash<int, QByteArray> ServerCardModel::roleNames() const {
    return {{CodeRole, "code"},
            {TitleRole, "title"},
            {SubtitleRole, "subtitle"},
            {BadgeRole, "badge"},
            {BadgePositiveRole, "badgePositive"},
            {DescriptionRole, "description"},
            {SelectLabelRole, "selectLabel"},
            {SelectEnabledRole, "selectEnabled"},
            {HasManualUrlRole, "hasManualUrl"},
            {CurrentRole, "current"},
            {RowNameRole, "rowName"}};
}

void ServerCardModel::setCards(QList<Card> cards) {
    if (cards.size() != m_cards.size()) {
        beginResetModel();
        m_cards = std::move(cards);
        endResetModel();
        emit countChanged();
        return;
    }
    for (int row = 0; row < cards.size(); ++row) {
        if (cards[row] == m_cards[row])
            continue;
        m_cards[row] = cards[row];
        emit dataChanged(index(row), index(row));
    }
}

} // namespace zorvan
