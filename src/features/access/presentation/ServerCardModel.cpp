/*
 * Defines how each ServerCard fills the model's roles, with one lambda or field reader per role,
 * listed in the same order as the Role enum. Rows are keyed by the location's code.
 */
#include "ServerCardModel.h"

#include "AccessLabels.h"

namespace zorvan {

namespace {

const RecordRole<ServerCard> serverRoles[] = {
    {"code", [](const ServerCard& c) -> QVariant { return c.server.code; }},
    {"title", recordField<&ServerCard::title>, true},
    {"subtitle", [](const ServerCard& c) -> QVariant { return AccessLabels::serverSubtitle(c.server); }},
    {"badge",
     [](const ServerCard& c) -> QVariant {
         // The current location takes precedence, so it reads "Текущая" even when it is disabled,
         // and badgePositive is true for it as well.
         if (c.current)
             return QStringLiteral("Текущая");
         return c.server.enabled ? QStringLiteral("Доступна") : QStringLiteral("Недоступна");
     }},
    {"badgePositive", [](const ServerCard& c) -> QVariant { return c.current || c.server.enabled; }},
    {"description",
     [](const ServerCard& c) -> QVariant {
         return c.current ? QStringLiteral("Сейчас эта локация выбрана как основная.")
                          : QStringLiteral("Эту локацию можно выбрать для ручного подключения.");
     }},
    {"selectLabel",
     [](const ServerCard& c) -> QVariant {
         return c.current ? QStringLiteral("Выбрана") : QStringLiteral("Выбрать");
     }},
    {"selectEnabled", [](const ServerCard& c) -> QVariant { return c.server.enabled; }},
    {"hasManualUrl",
     [](const ServerCard& c) -> QVariant { return !AccessLabels::isBlank(c.server.manualUrl); }},
    {"current", recordField<&ServerCard::current>},
    {"rowName",
     [](const ServerCard& c) -> QVariant {
         // For example, title "Frankfurt" with subtitle "DE • de1.host" gives "Frankfurt · DE •
         // de1.host".
         return c.title + QStringLiteral(" · ") + AccessLabels::serverSubtitle(c.server);
     }},
};

} // namespace

ServerCardModel::ServerCardModel(QObject* parent)
    : RecordListModel(
          serverRoles, [](const ServerCard& c) { return std::optional(c.server.code); }, parent) {}

} // namespace zorvan
