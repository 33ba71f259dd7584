#pragma once

#include "core/json/Json.h"

#include <QString>

#include <optional>

namespace zorvan {

// The answer of "/me/subscription/device-upgrade/quote": what raising the device limit costs for the
// rest of the paid period. Both fields are shown as they come, so neither fails the answer.
struct SubscriptionUpgradeQuote {
    std::optional<QString> amount;    // "amount" in its text form (299, 92.5, "92,50"); none for null
    std::optional<QString> paidUntil; // "paid_until" when it is a text

    // Throws ParseError when `json` is not an object.
    static SubscriptionUpgradeQuote fromJson(const Json& json);
    bool operator==(const SubscriptionUpgradeQuote&) const = default;
};

} // namespace zorvan
