#pragma once

#include "core/models/AdminEntry.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace zorvan {

// The administrators, in the order received. The delete button follows "removable" alone.
class AdminAdminListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by a screen state")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        IconRole = Qt::UserRole + 1, // [icon] a shield for "env", else admin_panel_settings
        TitleRole,                   // [title] displayName
        SubtitleRole,                // [subtitle] empty: none
        RemovableRole,               // [removable] shows the delete button
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_admins.size()); }
    const QList<AdminEntry>& admins() const { return m_admins; }
    void setAdmins(QList<AdminEntry> admins);

    static QString icon(const AdminEntry& admin);
    // "из .env (нельзя удалить)" for "env", else the comment; then "добавлен <time>" when known.
    static QString subtitle(const AdminEntry& admin);

signals:
    void countChanged();

private:
    QList<AdminEntry> m_admins;
};

} // namespace zorvan
