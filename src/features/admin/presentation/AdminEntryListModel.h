#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace zorvan {

// Compact list entries of the admin pages (a client's devices and payments): an icon, a title, an
// optional subtitle and a status badge.
class AdminEntryListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by a screen state")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        IconRole = Qt::UserRole + 1, // [icon] icon name in front
        TitleRole,                   // [title]
        SubtitleRole,                // [subtitle] empty: none
        BadgeLabelRole,              // [badgeLabel]
        BadgePositiveRole,           // [badgePositive] green when true, else red
    };
    Q_ENUM(Role)

    struct Entry {
        QString icon;
        QString title;
        QString subtitle;
        QString badgeLabel;
        bool badgePositive = false;
        bool operator==(const Entry&) const = default;
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_entries.size()); }
    const QList<Entry>& entries() const { return m_entries; }
    void setEntries(QList<Entry> entries);

signals:
    void countChanged();

private:
    QList<Entry> m_entries;
};

} // namespace zorvan
