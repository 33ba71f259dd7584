/*
 * Turns administrator entries into list rows. Four roles are computed from each entry, and rows
 * are keyed by the entry's id.
 */
#include "AdminAdminListModel.h"

#include "core/utils/AppFormatters.h"

#include <QStringList>

namespace zorvan {

QString AdminAdminListModel::icon(const AdminEntry& admin) {
    return admin.isFromEnvironment() ? QStringLiteral("shield") : QStringLiteral("admin_panel_settings");
}

QString AdminAdminListModel::subtitle(const AdminEntry& admin) {
    QStringList parts;
    // An entry from the environment gets the fixed note in place of its comment. A stored comment
    // such as "  " trims to empty and adds nothing.
    if (admin.isFromEnvironment())
        parts << QStringLiteral("из .env (нельзя удалить)");
    else if (const QString comment = AppFormatters::trimmed(admin.comment); !comment.isEmpty())
        parts << comment;
    if (admin.createdAt)
        parts << QStringLiteral("добавлен ") + AppFormatters::dateTime(admin.createdAt);
    // With no parts the result is empty. For example, comment "ops" with a known time gives "ops ·
    // добавлен <time>".
    return parts.join(QStringLiteral(" · "));
}

namespace {

const RecordRole<AdminEntry> adminRoles[] = {
    {"icon", [](const AdminEntry& a) -> QVariant { return AdminAdminListModel::icon(a); }},
    {"title", [](const AdminEntry& a) -> QVariant { return a.displayName(); }},
    {"subtitle", [](const AdminEntry& a) -> QVariant { return AdminAdminListModel::subtitle(a); }},
    {"removable", recordField<&AdminEntry::removable>},
};

} // namespace

AdminAdminListModel::AdminAdminListModel(QObject* parent)
    : RecordListModel(
          adminRoles, [](const AdminEntry& a) { return a.id; }, parent) {}

} // namespace zorvan
