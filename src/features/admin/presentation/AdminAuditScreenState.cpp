#include "AdminAuditScreenState.h"

#include "core/api/AdminApi.h"
#include "core/api/ErrorMessages.h"
#include "core/utils/AppFormatters.h"

#include <QStringList>

namespace zorvan {

namespace {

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

const ActionLook* lookOf(const QString& action) {
    for (const ActionLook& look : kActions) {
        if (action == QLatin1String(look.code))
            return &look;
    }
    return nullptr;
}

} // namespace

AdminAuditScreenState::AdminAuditScreenState(QObject* parent)
    : AdminPageState(true, parent), m_entries(new AdminEntryListModel(this)) {}

AdminAuditScreenState::~AdminAuditScreenState() = default;

AdminAuditScreenState::ListLook AdminAuditScreenState::look() const {
    if (m_entries->count() > 0)
        return ListLook::List;
    if (m_loading)
        return ListLook::Progress;
    return m_errorText.isEmpty() ? ListLook::Empty : ListLook::Error;
}

QString AdminAuditScreenState::_actionLabel(const QString& action) {
    const ActionLook* look = lookOf(action);
    return look ? QString::fromUtf8(look->label) : action;
}

QString AdminAuditScreenState::_actionIcon(const QString& action) {
    const ActionLook* look = lookOf(action);
    return look ? QString::fromLatin1(look->icon) : QStringLiteral("history");
}

QString AdminAuditScreenState::_subtitle(const AdminAuditEntry& entry) {
    QStringList parts{entry.admin};
    if (entry.targetClientId)
        parts << QStringLiteral("клиент #") + QString::number(*entry.targetClientId);
    if (const QString details = AppFormatters::trimmed(entry.details); !details.isEmpty())
        parts << details;
    parts << AppFormatters::dateTime(entry.createdAt);
    return parts.join(QStringLiteral(" · "));
}

AdminEntryListModel::Entry AdminAuditScreenState::auditEntry(const AdminAuditEntry& entry) {
    AdminEntryListModel::Entry e;
    e.icon = _actionIcon(entry.action);
    e.title = _actionLabel(entry.action);
    e.subtitle = _subtitle(entry);
    return e;
}

QCoro::Task<> AdminAuditScreenState::_load() {
    QPointer<AdminAuditScreenState> self(this);
    _beginLoad();
    std::exception_ptr failure;
    try {
        const QList<AdminAuditEntry> entries = co_await _requireApi().listAudit();
        if (!self)
            co_return;
        QList<AdminEntryListModel::Entry> shown;
        for (const AdminAuditEntry& entry : entries)
            shown.append(auditEntry(entry));
        m_entries->setEntries(std::move(shown));
    } catch (...) {
        failure = std::current_exception();
    }
    if (self)
        _endLoad(failure, QStringLiteral("Не удалось загрузить журнал"));
}

} // namespace zorvan
