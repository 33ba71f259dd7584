// The subscription answers: the state, the prices, the checkout and the device-limit upgrade.
#include "FuzzInput.h"

#include "core/api/SubscriptionApi.h"
#include "core/json/JsonText.h"

using namespace zorvan;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::onAnswer(data, size, [](const Json& json) {
        fuzz::readsOrRejects([&] { SubscriptionApi::subscriptionFromAnswer(json); });
        // A price is the value of the answer as sent; a missing or null one, or a length entry that is
        // no object, is no price.
        fuzz::readsOrRejects([&] {
            const SubscriptionPrices prices = SubscriptionApi::pricingFromAnswer(json);
            const Json& table = json.at("device_prices");
            for (int months : {1, 3, 12}) {
                for (int devices = 1; devices <= 5; ++devices) {
                    const auto byLength = table.find(std::to_string(months));
                    std::optional<QString> sent;
                    if (byLength != table.end() && byLength->is_object()) {
                        const auto found = byLength->find(std::to_string(devices));
                        if (found != byLength->end() && !found->is_null())
                            sent = shownText(*found);
                    }
                    if (prices.price(months, devices) != sent)
                        fuzz::violated("the price is the one the service sent");
                }
            }
        });
        fuzz::readsOrRejects([&] {
            if (SubscriptionApi::checkoutUrlFromAnswer(json).isEmpty())
                fuzz::violated("a checkout never gives an empty payment link");
        });
        // Any object is a quote: its fields are shown as they come.
        if (fuzz::readsOrRejects([&] { SubscriptionApi::upgradeQuoteFromAnswer(json); }) != json.is_object())
            fuzz::violated("a quote is read exactly from an object");
        fuzz::readsOrRejects([&] { SubscriptionApi::upgradeCheckoutUrlFromAnswer(json); });
    });
}
