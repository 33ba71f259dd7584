#pragma once

#include "core/models/AdminEntry.h"
#include "shared/frame/RecordListModel.h"

#include <QtQml/qqmlregistration.h>

namespace zorvan {

// The administrators, in the order received. The delete button follows "removable" alone.
class AdminAdminListModel : public RecordListModel<AdminEntry> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by a screen state")
public:
    enum Role {
        IconRole = Qt::UserRole + 1, // [icon] a shield for "env", else admin_panel_settings
        TitleRole,                   // [title] displayName
        SubtitleRole,                // [subtitle] empty: none
        RemovableRole,               // [removable] shows the delete button
    };
    Q_ENUM(Role)

    explicit AdminAdminListModel(QObject* parent = nullptr);

    const QList<AdminEntry>& admins() const { return rows(); }
    void setAdmins(QList<AdminEntry> admins) { setRows(std::move(admins)); }

    static QString icon(const AdminEntry& admin);
    // "из .env (нельзя удалить)" for "env", else the comment; then "добавлен <time>" when known.
    static QString subtitle(const AdminEntry& admin);
};

} // namespace zorvan
