/*
 * Maps access info, mode flags and server data to fixed badge and description texts. Every
 * function is static and treats a missing access as the negative case.
 */
#include "AccessLabels.h"

#include "core/utils/AppFormatters.h"

namespace zorvan {

QString AccessLabels::accessBadge(const std::optional<AccessInfo>& access) {
    return accessBadgePositive(access) ? QStringLiteral("Доступ готов") : QStringLiteral("Нужна активация");
}

bool AccessLabels::accessBadgePositive(const std::optional<AccessInfo>& access) {
    return access && access->access;
}

QString AccessLabels::subscriptionBadge(const std::optional<AccessInfo>& access) {
    return access && access->subscriptionActive ? QStringLiteral("Подписка активна")
                                                : QStringLiteral("Проверьте подписку");
}

// This is also positive when only the access flag is set, so it can be true while
// subscriptionBadge shows "Проверьте подписку".
bool AccessLabels::subscriptionBadgePositive(const std::optional<AccessInfo>& access) {
    return access && (access->subscriptionActive || access->access);
}

QString AccessLabels::modeBadge(bool manual) {
    return manual ? QStringLiteral("Ручной режим") : QStringLiteral("Умный режим");
}

QString AccessLabels::modeDescription(bool manual) {
    return manual ? QStringLiteral("Вы сами фиксируете локацию и управляете маршрутом вручную.")
                  : QStringLiteral("Zorvan сам выбирает лучший маршрут и помогает при нестабильной сети.");
}

// For example, country code "DE" with domain "de1.host" gives "DE • de1.host", and a blank domain
// leaves just the country part.
QString AccessLabels::serverSubtitle(const AccessServerInfo& server) {
    QString text = AppFormatters::fallback(server.countryCode, QStringLiteral("Локация"));
    if (!isBlank(server.domain))
        text += QStringLiteral(" • ") + *server.domain;
    return text;
}

// Whitespace-only text counts as blank, the same as a missing value.
bool AccessLabels::isBlank(const std::optional<QString>& text) {
    return !text || text->trimmed().isEmpty();
}

} // namespace zorvan
