/*
 * Turns the service's audit log into generic list entries. Each action code is looked up in a
 * fixed table for its label and icon, and the rest of the entry is joined into a subtitle. _load
 * replaces all entries with the fresh answer, in the order received.
 */
#include "AdminAuditScreenState.h"

#include "AdminRequest.h"
#include "core/utils/AppFormatters.h"

#include <QStringList>

namespace zorvan {

namespace {

// Codes and icons are ASCII and are read as Latin-1. Labels are Cyrillic and are read as UTF-8 by
// _actionLabel.
struct ActionLook {
    const char* code;
    const char* label;
    const char* icon;
};

// The icons are those of the buttons that do the action elsewhere in the panel.
constexpr ActionLook kActions[] = {
    {"grant_days", "Выдача дней", "add_circle_outline"},
    {"deactivate", "Отключение доступа", "block"},
    {"set_max_devices", "Лимит устройств", "devices"},
    {"broadcast", "Рассылка", "campaign"},
    {"ticket_reply", "Ответ в тикете", "reply"},
    {"ticket_close", "Закрытие тикета", "task_alt"},
    {"admin_add", "Добавлен админ", "admin_panel_settings"},
    {"admin_remove", "Удалён админ", "admin_panel_settings"},
};

// A linear scan over the eight table rows. It returns null for any unknown code, so each caller
// chooses its own fallback.
const ActionLook* lookOf(const QString& action) {
    for (const ActionLook& look : kActions) {
        if (action == QLatin1String(look.code))
            return &look;
    }
    return nullptr;
}

} // namespace

AdminAuditScreenState::AdminAuditScreenState(QObject* parent)
    : PageState(true, parent), m_entries(new AdminEntryListModel(this)) {}

AdminAuditScreenState::~AdminAuditScreenState() = default;

QString AdminAuditScreenState::_actionLabel(const QString& action) {
    const ActionLook* look = lookOf(action);
    return look ? QString::fromUtf8(look->label) : action;
}

QString AdminAuditScreenState::_actionIcon(const QString& action) {
    const ActionLook* look = lookOf(action);
    return look ? QString::fromLatin1(look->icon) : QStringLiteral("history");
}

QString AdminAuditScreenState::_subtitle(const AdminAuditEntry& entry) {
    // The admin name always leads, even when it is empty. Optional parts follow, and the time
    // always comes last. For example, admin "a1", client 42 and no details give "a1 · клиент #42 ·
    // <time>".
    QStringList parts{entry.admin};
    if (entry.targetClientId)
        parts << QStringLiteral("клиент #") + QString::number(*entry.targetClientId);
    if (const QString details = AppFormatters::trimmed(entry.details); !details.isEmpty())
        parts << details;
    parts << AppFormatters::dateTime(entry.createdAt);
    return parts.join(QStringLiteral(" · "));
}

// Only the icon, title and subtitle are set. Audit rows carry no badge data of their own.
AdminEntryListModel::Entry AdminAuditScreenState::auditEntry(const AdminAuditEntry& entry) {
    AdminEntryListModel::Entry e;
    e.icon = _actionIcon(entry.action);
    e.title = _actionLabel(entry.action);
    e.subtitle = _subtitle(entry);
    return e;
}

QCoro::Task<> AdminAuditScreenState::_load() {
    AdminApi* api = _api<AdminApi>();
    return _loadAnswer<QList<AdminAuditEntry>>([api] { return requireAdminApi(api).listAudit(); },
                                               QStringLiteral("Не удалось загрузить журнал"),
                                               [this](QList<AdminAuditEntry>&& entries) {
                                                   QList<AdminEntryListModel::Entry> shown;
                                                   // Entries are mapped in the service's order and then
                                                   // set in one call.
                                                   for (const AdminAuditEntry& entry : entries)
                                                       shown.append(auditEntry(entry));
                                                   m_entries->setEntries(std::move(shown));
                                               });
}

} // namespace zorvan
