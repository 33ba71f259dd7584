#pragma once

#include "core/json/Json.h"

#include <QMap>
#include <QString>

#include <optional>

namespace zorvan {

// The prices of "/web/pricing" ("device_prices"): by the length in months and then by the device
// count, both keyed as the service writes them ("1", "3", "12"; "1" to "5"). A price is kept in the
// form the service sent it (99, 1234.5, "594,00").
struct SubscriptionPrices {
    QMap<QString, QMap<QString, QString>> byMonths;

    // Throws ParseError when `devicePrices` is not an object. A length entry that is not an object and
    // a null price are left out, so that they show as no price.
    static SubscriptionPrices fromJson(const Json& devicePrices);

    // The price for `months` and `devices`, or nothing.
    std::optional<QString> price(int months, int devices) const;
    bool operator==(const SubscriptionPrices&) const = default;
};

} // namespace zorvan
