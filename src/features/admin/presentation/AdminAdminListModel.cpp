#include "AdminAdminListModel.h"

#include "core/utils/AppFormatters.h"

#include <QStringList>

namespace zorvan {

int AdminAdminListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_admins.size());
}

QString AdminAdminListModel::icon(const AdminEntry& admin) {
    return admin.isFromEnvironment() ? QStringLiteral("shield") : QStringLiteral("admin_panel_settings");
}

QString AdminAdminListModel::subtitle(const AdminEntry& admin) {
    QStringList parts;
    if (admin.isFromEnvironment())
        parts << QStringLiteral("из .env (нельзя удалить)");
    else if (const QString comment = AppFormatters::trimmed(admin.comment); !comment.isEmpty())
        parts << comment;
    if (admin.createdAt)
        parts << QStringLiteral("добавлен ") + AppFormatters::dateTime(admin.createdAt);
    return parts.join(QStringLiteral(" · "));
}

QVariant AdminAdminListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_admins.size())
        return {};
    const AdminEntry& a = m_admins.at(index.row());
    switch (role) {
    case IconRole:
        return icon(a);
    case TitleRole:
        return a.displayName();
    case SubtitleRole:
        return subtitle(a);
    case RemovableRole:
        return a.removable;
    default:
        return {};
    }
}

QHash<int, QByteArray> AdminAdminListModel::roleNames() const {
    return {
        {IconRole, "icon"}, {TitleRole, "title"}, {SubtitleRole, "subtitle"}, {RemovableRole, "removable"}};
}

void AdminAdminListModel::setAdmins(QList<AdminEntry> admins) {
    if (admins == m_admins)
        return;
    const bool countChanges = admins.size() != m_admins.size();
    beginResetModel();
    m_admins = std::move(admins);
    endResetModel();
    if (countChanges)
        emit countChanged();
}

} // namespace zorvan
