#pragma once

#include "core/models/AccessInfo.h"
#include "core/models/AccessServerInfo.h"

#include <QString>

#include <optional>

namespace zorvan {

// The badge and description texts that the connection and location screens share.
class AccessLabels {
public:
    // "Доступ готов" when the access flag is true, else "Нужна активация"; positive with the flag.
    static QString accessBadge(const std::optional<AccessInfo>& access);
    static bool accessBadgePositive(const std::optional<AccessInfo>& access);
    // "Подписка активна" / "Проверьте подписку"; positive when the subscription or the access is active.
    static QString subscriptionBadge(const std::optional<AccessInfo>& access);
    static bool subscriptionBadgePositive(const std::optional<AccessInfo>& access);
    static QString modeBadge(bool manual);
    static QString modeDescription(bool manual);
    // The country code (or "Локация"), then " • " and the domain when there is one.
    static QString serverSubtitle(const AccessServerInfo& server);
    static bool isBlank(const std::optional<QString>& text);
};

} // namespace zorvan
