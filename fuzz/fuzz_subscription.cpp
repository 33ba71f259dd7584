// The subscription answers: the state, the prices, the checkout and the device-limit upgrade.
#include "FuzzInput.h"

#include "core/api/SubscriptionApi.h"

using namespace zorvan;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::onAnswer(data, size, [](const Json& json) {
        fuzz::readsOrRejects([&] { SubscriptionApi::subscriptionFromAnswer(json); });
        fuzz::readsOrRejects([&] {
            if (!SubscriptionApi::pricingFromAnswer(json).is_object())
                fuzz::violated("the prices are an object");
        });
        fuzz::readsOrRejects([&] {
            if (SubscriptionApi::checkoutUrlFromAnswer(json).isEmpty())
                fuzz::violated("a checkout never gives an empty payment link");
        });
        fuzz::readsOrRejects([&] { SubscriptionApi::upgradeQuoteFromAnswer(json); });
        fuzz::readsOrRejects([&] { SubscriptionApi::upgradeCheckoutUrlFromAnswer(json); });
    });
}
