#include "VpnDeviceCardModel.h"

namespace zorvan {

int VpnDeviceCardModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_cards.size());
}

QVariant VpnDeviceCardModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const Card& card = m_cards.at(index.row());
    switch (role) {
    case DeviceIdRole:
        return card.deviceId;
    case Qt::DisplayRole:
    case NameRole:
        return card.name;
    case SubtitleRole:
        return card.subtitle;
    case UsedHereRole:
        return card.usedHere;
    case ShowUseHereRole:
        return card.showUseHere;
    case UseHereEnabledRole:
        return card.useHereEnabled;
    case ShowLinksRole:
        return card.showLinks;
    case ShowRenameRole:
        return card.showRename;
    case ShowDisableRole:
        return card.showDisable;
    case ShowRetryRole:
        return card.showRetry;
    case ActionsEnabledRole:
        return card.actionsEnabled;
    }
    return {};
}

QHash<int, QByteArray> VpnDeviceCardModel::roleNames() const {
    return {{DeviceIdRole, "deviceId"},       {NameRole, "name"},
            {SubtitleRole, "subtitle"},       {UsedHereRole, "usedHere"},
            {ShowUseHereRole, "showUseHere"}, {UseHereEnabledRole, "useHereEnabled"},
            {ShowLinksRole, "showLinks"},     {ShowRenameRole, "showRename"},
            {ShowDisableRole, "showDisable"}, {ShowRetryRole, "showRetry"},
            {ActionsEnabledRole, "actionsEnabled"}};
}

void VpnDeviceCardModel::setCards(const QList<Card>& cards) {
    bool sameRows = cards.size() == m_cards.size();
    for (qsizetype i = 0; sameRows && i < cards.size(); ++i)
        sameRows = cards[i].deviceId == m_cards[i].deviceId;
    if (!sameRows) {
        beginResetModel();
        m_cards = cards;
        endResetModel();
        emit countChanged();
        return;
    }
    for (qsizetype i = 0; i < cards.size(); ++i) {
        if (cards[i] == m_cards[i])
            continue;
        m_cards[i] = cards[i];
        emit dataChanged(index(int(i)), index(int(i)));
    }
}

} // namespace zorvan
