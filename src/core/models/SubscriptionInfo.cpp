/*
 * Builds a SubscriptionInfo by reading each field through a JsonReader labelled "subscription".
 * daysLeft and maxDevices fall back to 0; the optional members take whatever optText and optInt
 * give.
 */
#include "core/models/SubscriptionInfo.h"

#include "core/json/JsonReader.h"

namespace zorvan {

SubscriptionInfo SubscriptionInfo::fromJson(const Json& json) {
    const JsonReader r(json, "subscription");
    SubscriptionInfo s;
    s.isActive = r.flag("is_active");
    s.isPaid = r.flag("is_paid");
    s.paidUntil = r.optText("paid_until");
    s.isExpired = r.flag("is_expired");
    s.daysLeft = r.integer("days_left", 0);
    s.secondsLeft = r.optInt("seconds_left");
    s.planCode = r.optText("plan_code");
    s.maxDevices = r.integer("max_devices", 0);
    return s;
}

} // namespace zorvan
