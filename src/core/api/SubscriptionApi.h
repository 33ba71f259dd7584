#pragma once

#include "core/json/Json.h"
#include "core/models/SubscriptionInfo.h"
#include "core/models/SubscriptionPrices.h"
#include "core/models/SubscriptionUpgradeQuote.h"

#include <QCoroTask>
#include <QString>

namespace zorvan {

class ApiClient;

// The account's subscription: its state, the prices, the checkout and the device-limit upgrade.
// Failures: HttpError from the client, ParseError for an answer of the wrong shape, StateError with a
// ready message where named.
class SubscriptionApi {
public:
    explicit SubscriptionApi(ApiClient& client);

    // GET "/me/subscription"; StateError "Сервер не вернул данные подписки" without a "subscription".
    QCoro::Task<SubscriptionInfo> getSubscription();
    // GET "/web/pricing": the "device_prices" object (required; months -> device count -> price).
    QCoro::Task<SubscriptionPrices> pricing();
    // POST "/me/subscription/checkout" {"months", "max_devices"}: the "payment_url";
    // StateError "Сервер не вернул ссылку на оплату" when it is absent, null or empty.
    QCoro::Task<QString> createCheckout(qint64 months, qint64 maxDevices);
    // GET "/me/subscription/device-upgrade/quote?target_max_devices=N": the extra payment and the end
    // of the paid period.
    QCoro::Task<SubscriptionUpgradeQuote> upgradeQuote(qint64 targetMaxDevices);
    // POST "/me/subscription/device-upgrade/checkout" {"target_max_devices"}: the "payment_url" text.
    QCoro::Task<QString> upgradeCheckout(qint64 targetMaxDevices);

    // The answer readers (ParseError for the wrong shape, StateError as named above).
    static SubscriptionInfo subscriptionFromAnswer(const Json& answer);
    static SubscriptionPrices pricingFromAnswer(const Json& answer);
    static QString checkoutUrlFromAnswer(const Json& answer);
    static SubscriptionUpgradeQuote upgradeQuoteFromAnswer(const Json& answer);
    static QString upgradeCheckoutUrlFromAnswer(const Json& answer);

private:
    ApiClient& m_client;
};

} // namespace zorvan
