/*
 * Builds the list model of admin clients. It pairs a table of QML roles with the row texts, and
 * texts are formatted only when a role is read. Each row's id is passed to RecordListModel as the
 * value the lambda returns for that row.
 */
#include "AdminClientListModel.h"

#include "core/utils/AppFormatters.h"

#include <QStringList>

namespace zorvan {

QString AdminClientListModel::title(const AdminClientRow& row) {
    // For example, id 7 gives "#7 · " followed by displayName().
    return QLatin1Char('#') + QString::number(row.id) + QStringLiteral(" · ") + row.displayName();
}

QString AdminClientListModel::subtitle(const AdminClientRow& row) {
    // Fields that are blank after trimming are left out, so a client with none of them has an
    // empty subtitle.
    QStringList parts;
    if (const QString email = AppFormatters::trimmed(row.email); !email.isEmpty())
        parts << email;
    if (const QString tg = AppFormatters::trimmed(row.telegramId); !tg.isEmpty())
        parts << QStringLiteral("TG ") + tg;
    if (!AppFormatters::trimmed(row.planCode).isEmpty())
        parts << QStringLiteral("план: ") + *row.planCode;
    // The paid-until part appears only when the date is present.
    if (row.paidUntil)
        parts << QStringLiteral("до ") + AppFormatters::dateTime(row.paidUntil);
    return parts.join(QStringLiteral(" · "));
}

namespace {

using ClientRow = AdminClientRow;

// The entries are listed in the same order as the Role enum in the header, from clientId to
// badgePositive.
const RecordRole<ClientRow> clientRoles[] = {
    {"clientId", recordField<&ClientRow::id>},
    {"title", [](const ClientRow& c) -> QVariant { return AdminClientListModel::title(c); }},
    {"subtitle", [](const ClientRow& c) -> QVariant { return AdminClientListModel::subtitle(c); }},
    {"badgeLabel",
     [](const ClientRow& c) -> QVariant {
         return c.isActive ? QStringLiteral("Активен") : QStringLiteral("Неактивен");
     }},
    {"badgePositive", recordField<&ClientRow::isActive>},
};

} // namespace

AdminClientListModel::AdminClientListModel(QObject* parent)
    : RecordListModel(
          clientRoles, [](const ClientRow& c) { return std::optional(c.id); }, parent) {}

} // namespace zorvan
