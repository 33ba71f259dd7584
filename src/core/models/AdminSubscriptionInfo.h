#pragma once

#include "core/json/Json.h"

#include <QString>

#include <optional>

namespace zorvan {

// The subscription part of an administered client's details. Built by fromJson: absent or null keys take
// their defaults, a flag is true only for JSON true, numbers are cut to integers where one is meant, and a
// present value of the wrong type throws ParseError.
struct AdminSubscriptionInfo {
    bool isActive = false;            // "is_active"
    bool isPaid = false;              // "is_paid"
    std::optional<QString> paidUntil; // "paid_until"
    bool isExpired = false;           // "is_expired"
    std::optional<qint64> daysLeft;   // "days_left"
    std::optional<QString> planCode;  // "plan_code"
    std::optional<qint64> maxDevices; // "max_devices"

    static AdminSubscriptionInfo fromJson(const Json& json);
    bool operator==(const AdminSubscriptionInfo&) const = default;
};

} // namespace zorvan
