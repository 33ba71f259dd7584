#pragma once

#include "core/models/AdminClientRow.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace zorvan {

// The clients of the admin list, in the order received. Texts are made when a row is shown, so a long
// answer costs only its records.
class AdminClientListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by a screen state")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        ClientIdRole = Qt::UserRole + 1, // [clientId]
        TitleRole,                       // [title] "#id · displayName"
        SubtitleRole,                    // [subtitle] e-mail · TG · plan · paid until; empty: none
        BadgeLabelRole,                  // [badgeLabel] "Активен" / "Неактивен"
        BadgePositiveRole,               // [badgePositive]
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    const QList<AdminClientRow>& rows() const { return m_rows; }
    void setRows(QList<AdminClientRow> rows);

    static QString title(const AdminClientRow& row);
    static QString subtitle(const AdminClientRow& row);

signals:
    void countChanged();

private:
    QList<AdminClientRow> m_rows;
};

} // namespace zorvan
