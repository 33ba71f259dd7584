/*
 * Turns "device_prices" into a map from month key to a map from device key to price text. price()
 * looks a price up by turning both numbers into their decimal text keys.
 */
#include "core/models/SubscriptionPrices.h"

#include "core/json/JsonReader.h"
#include "core/json/JsonText.h"

namespace zorvan {

SubscriptionPrices SubscriptionPrices::fromJson(const Json& devicePrices) {
    const JsonReader r(devicePrices, "device_prices");
    SubscriptionPrices p;
    for (const auto& [months, byDevices] : r.raw().items()) {
        if (!byDevices.is_object())
            continue;
        QMap<QString, QString> prices;
        for (const auto& [devices, price] : byDevices.items()) {
            if (!price.is_null())
                prices.insert(toQString(devices), shownText(price));
        }
        // A length whose prices are all null still gets an entry, but its inner map is empty, so
        // price() finds nothing for it.
        p.byMonths.insert(toQString(months), std::move(prices));
    }
    return p;
}

// Keys are compared as text, so 12 months and 3 devices look up "12" and then "3". A key the
// service wrote as "03" would not match.
std::optional<QString> SubscriptionPrices::price(int months, int devices) const {
    const auto byDevices = byMonths.constFind(QString::number(months));
    if (byDevices == byMonths.cend())
        return std::nullopt;
    const auto found = byDevices->constFind(QString::number(devices));
    if (found == byDevices->cend())
        return std::nullopt;
    return *found;
}

} // namespace zorvan
