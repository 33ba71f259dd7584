#include "SessionCardModel.h"

namespace zorvan {

int SessionCardModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_cards.size());
}

QVariant SessionCardModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const Card& card = m_cards.at(index.row());
    switch (role) {
    case SessionIdRole:
        return card.sessionId;
    case CurrentRole:
        return card.current;
    case StateBadgeRole:
        return card.stateBadge;
    case StateBadgePositiveRole:
        return card.stateBadgePositive;
    case Qt::DisplayRole:
    case NameRole:
        return card.name;
    case PlatformRole:
        return card.platform;
    case AppVersionRole:
        return card.appVersion;
    case OsVersionRole:
        return card.osVersion;
    case LastSeenRole:
        return card.lastSeen;
    case ShortUidRole:
        return card.shortUid;
    case CreatedRole:
        return card.created;
    case UpdatedRole:
        return card.updated;
    case ShowButtonRole:
        return card.showButton;
    case ButtonLabelRole:
        return card.buttonLabel;
    case RevokingRole:
        return card.revoking;
    case ActionDescriptionRole:
        return card.actionDescription;
    }
    return {};
}

QHash<int, QByteArray> SessionCardModel::roleNames() const {
    return {{SessionIdRole, "sessionId"},
            {CurrentRole, "current"},
            {StateBadgeRole, "stateBadge"},
            {StateBadgePositiveRole, "stateBadgePositive"},
            {NameRole, "name"},
            {PlatformRole, "platform"},
            {AppVersionRole, "appVersion"},
            {OsVersionRole, "osVersion"},
            {LastSeenRole, "lastSeen"},
            {ShortUidRole, "shortUid"},
            {CreatedRole, "created"},
            {UpdatedRole, "updated"},
            {ShowButtonRole, "showButton"},
            {ButtonLabelRole, "buttonLabel"},
            {RevokingRole, "revoking"},
            {ActionDescriptionRole, "actionDescription"}};
}

void SessionCardModel::setCards(const QList<Card>& cards) {
    bool sameRows = cards.size() == m_cards.size();
    for (qsizetype i = 0; sameRows && i < cards.size(); ++i)
        sameRows = cards[i].sessionId == m_cards[i].sessionId;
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
