/*
 * Reads the device-upgrade quote: the amount in whatever text form the service sent, and the
 * paid-until date when it is a text.
 */
#include "core/models/SubscriptionUpgradeQuote.h"

#include "core/json/JsonReader.h"

namespace zorvan {

SubscriptionUpgradeQuote SubscriptionUpgradeQuote::fromJson(const Json& json) {
    const JsonReader r(json, "upgrade_quote");
    SubscriptionUpgradeQuote q;
    q.amount = r.optTextForm("amount");
    q.paidUntil = r.textOrNull("paid_until");
    return q;
}

} // namespace zorvan
