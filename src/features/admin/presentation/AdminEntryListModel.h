#pragma once

#include "shared/frame/RecordListModel.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace zorvan {

struct AdminListEntry {
    QString icon;
    QString title;
    QString subtitle;
    QString badgeLabel;
    bool badgePositive = false;
    bool operator==(const AdminListEntry&) const = default;
};

// Compact list entries of the admin pages (a client's devices and payments): an icon, a title, an
// optional subtitle and a status badge.
class AdminEntryListModel : public RecordListModel<AdminListEntry> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by a screen state")
public:
    enum Role {
        IconRole = Qt::UserRole + 1, // [icon] icon name in front
        TitleRole,                   // [title]
        SubtitleRole,                // [subtitle] empty: none
        BadgeLabelRole,              // [badgeLabel]
        BadgePositiveRole,           // [badgePositive] green when true, else red
    };
    Q_ENUM(Role)

    using Entry = AdminListEntry;

    explicit AdminEntryListModel(QObject* parent = nullptr);

    const QList<Entry>& entries() const { return rows(); }
    void setEntries(QList<Entry> entries) { setRows(std::move(entries)); }
};

} // namespace zorvan
