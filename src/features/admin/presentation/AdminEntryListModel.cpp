#include "AdminEntryListModel.h"

namespace zorvan {

int AdminEntryListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant AdminEntryListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const Entry& e = m_entries.at(index.row());
    switch (role) {
    case IconRole:
        return e.icon;
    case TitleRole:
        return e.title;
    case SubtitleRole:
        return e.subtitle;
    case BadgeLabelRole:
        return e.badgeLabel;
    case BadgePositiveRole:
        return e.badgePositive;
    default:
        return {};
    }
}

QHash<int, QByteArray> AdminEntryListModel::roleNames() const {
    return {{IconRole, "icon"},
            {TitleRole, "title"},
            {SubtitleRole, "subtitle"},
            {BadgeLabelRole, "badgeLabel"},
            {BadgePositiveRole, "badgePositive"}};
}

void AdminEntryListModel::setEntries(QList<Entry> entries) {
    if (entries == m_entries)
        return;
    const bool countChanges = entries.size() != m_entries.size();
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
    if (countChanges)
        emit countChanged();
}

} // namespace zorvan
