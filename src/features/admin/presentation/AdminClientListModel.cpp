#include "AdminClientListModel.h"

#include "core/utils/AppFormatters.h"

#include <QStringList>

namespace zorvan {

int AdminClientListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QString AdminClientListModel::title(const AdminClientRow& row) {
    return QLatin1Char('#') + QString::number(row.id) + QStringLiteral(" · ") + row.displayName();
}

QString AdminClientListModel::subtitle(const AdminClientRow& row) {
    QStringList parts;
    if (const QString email = AppFormatters::trimmed(row.email); !email.isEmpty())
        parts << email;
    if (const QString tg = AppFormatters::trimmed(row.telegramId); !tg.isEmpty())
        parts << QStringLiteral("TG ") + tg;
    if (!AppFormatters::trimmed(row.planCode).isEmpty())
        parts << QStringLiteral("план: ") + *row.planCode;
    if (row.paidUntil)
        parts << QStringLiteral("до ") + AppFormatters::dateTime(row.paidUntil);
    return parts.join(QStringLiteral(" · "));
}

QVariant AdminClientListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const AdminClientRow& row = m_rows.at(index.row());
    switch (role) {
    case ClientIdRole:
        return row.id;
    case TitleRole:
        return title(row);
    case SubtitleRole:
        return subtitle(row);
    case BadgeLabelRole:
        return row.isActive ? QStringLiteral("Активен") : QStringLiteral("Неактивен");
    case BadgePositiveRole:
        return row.isActive;
    default:
        return {};
    }
}

QHash<int, QByteArray> AdminClientListModel::roleNames() const {
    return {{ClientIdRole, "clientId"},
            {TitleRole, "title"},
            {SubtitleRole, "subtitle"},
            {BadgeLabelRole, "badgeLabel"},
            {BadgePositiveRole, "badgePositive"}};
}

void AdminClientListModel::setRows(QList<AdminClientRow> rows) {
    const bool countChanges = rows.size() != m_rows.size();
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    if (countChanges)
        emit countChanged();
}

} // namespace zorvan
