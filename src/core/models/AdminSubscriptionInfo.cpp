/*
 * Reads a client's subscription: the three flags fall back to false, while the paid-until text,
 * days left, plan code and device limit stay empty when absent.
 */
#include "core/models/AdminSubscriptionInfo.h"

#include "core/json/JsonReader.h"

namespace zorvan {

AdminSubscriptionInfo AdminSubscriptionInfo::fromJson(const Json& json) {
    const JsonReader r(json, "admin_subscription");
    AdminSubscriptionInfo v;
    v.isActive = r.flag("is_active");
    v.isPaid = r.flag("is_paid");
    v.paidUntil = r.optText("paid_until");
    v.isExpired = r.flag("is_expired");
    v.daysLeft = r.optInt("days_left");
    v.planCode = r.optText("plan_code");
    v.maxDevices = r.optInt("max_devices");
    return v;
}

} // namespace zorvan
