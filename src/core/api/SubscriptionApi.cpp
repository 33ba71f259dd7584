/*
 * Wraps the subscription, pricing, checkout and device-upgrade endpoints. Each request method
 * sends its GET or POST through ApiClient and hands the answer to a static reader that checks its
 * shape. The readers throw ParseError for a wrong shape and StateError, with a ready user message,
 * when a needed value is absent. The checkout calls return the payment link as text.
 */
#include "core/api/SubscriptionApi.h"

#include "core/api/ApiClient.h"
#include "core/api/ApiError.h"
#include "core/json/JsonReader.h"

namespace zorvan {

SubscriptionApi::SubscriptionApi(ApiClient& client) : m_client(client) {}

QCoro::Task<SubscriptionInfo> SubscriptionApi::getSubscription() {
    const Json answer = co_await m_client.get(QStringLiteral("/me/subscription"));
    co_return subscriptionFromAnswer(answer);
}

SubscriptionInfo SubscriptionApi::subscriptionFromAnswer(const Json& answer) {
    const JsonReader r(answer, "subscription_response");
    const std::optional<Json> subscription = r.optObject("subscription");
    // An answer without a "subscription" object is reported as a StateError with a user message,
    // not as a ParseError.
    if (!subscription)
        throw StateError(QStringLiteral("Сервер не вернул данные подписки"));
    return SubscriptionInfo::fromJson(*subscription);
}

QCoro::Task<SubscriptionPrices> SubscriptionApi::pricing() {
    const Json answer = co_await m_client.get(QStringLiteral("/web/pricing"));
    co_return pricingFromAnswer(answer);
}

SubscriptionPrices SubscriptionApi::pricingFromAnswer(const Json& answer) {
    const JsonReader r(answer, "pricing");
    // Checked first so that a missing key gives this ParseError rather than whatever answer.at
    // below would throw.
    if (!r.has("device_prices"))
        throw ParseError(QStringLiteral("pricing.device_prices: expected an object"));
    return SubscriptionPrices::fromJson(answer.at("device_prices"));
}

QCoro::Task<QString> SubscriptionApi::createCheckout(qint64 months, qint64 maxDevices) {
    Json body = Json::object();
    body["months"] = months;
    body["max_devices"] = maxDevices;
    const Json answer = co_await m_client.post(QStringLiteral("/me/subscription/checkout"), std::move(body));
    co_return checkoutUrlFromAnswer(answer);
}

QString SubscriptionApi::checkoutUrlFromAnswer(const Json& answer) {
    const std::optional<QString> url = JsonReader(answer, "checkout").optText("payment_url");
    // An empty link counts as absent, e.g. {"payment_url": ""} gives the StateError.
    if (!url || url->isEmpty())
        throw StateError(QStringLiteral("Сервер не вернул ссылку на оплату"));
    return *url;
}

QCoro::Task<SubscriptionUpgradeQuote> SubscriptionApi::upgradeQuote(qint64 targetMaxDevices) {
    RequestOptions options;
    // The target travels in the query string of this GET, e.g. 5 gives "?target_max_devices=5".
    options.query.addQueryItem(QStringLiteral("target_max_devices"), QString::number(targetMaxDevices));
    const Json answer =
        co_await m_client.get(QStringLiteral("/me/subscription/device-upgrade/quote"), std::move(options));
    co_return upgradeQuoteFromAnswer(answer);
}

SubscriptionUpgradeQuote SubscriptionApi::upgradeQuoteFromAnswer(const Json& answer) {
    // The quote is the whole answer, not an object under a key.
    return SubscriptionUpgradeQuote::fromJson(answer);
}

QCoro::Task<QString> SubscriptionApi::upgradeCheckout(qint64 targetMaxDevices) {
    Json body = Json::object();
    body["target_max_devices"] = targetMaxDevices;
    const Json answer =
        co_await m_client.post(QStringLiteral("/me/subscription/device-upgrade/checkout"), std::move(body));
    co_return upgradeCheckoutUrlFromAnswer(answer);
}

QString SubscriptionApi::upgradeCheckoutUrlFromAnswer(const Json& answer) {
    // Unlike checkoutUrlFromAnswer, a missing link fails through requiredText rather than as a
    // StateError with a user message.
    return JsonReader(answer, "upgrade_checkout").requiredText("payment_url");
}

} // namespace zorvan
