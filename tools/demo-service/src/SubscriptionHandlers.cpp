/*
 * Serves subscription status and the price table, and creates payment orders. checkout and
 * upgradeCheckout validate the request, price it with Pricing, store a PaymentOrder and return a
 * URL to the public payment page. The subscription itself changes only later, when that page
 * confirms the order. upgradeQuote and upgradeCheckout share checkUpgrade and the same pro-rata
 * formula, so a quote and a checkout made at the same moment agree.
 */
#include "SubscriptionHandlers.h"

#include "DemoStore.h"
#include "Pricing.h"

namespace zorvan::demo {

void SubscriptionHandlers::registerRoutes(Router& router) {
    using A = Router::Access;
    router.add("GET", QStringLiteral("/me/subscription"), A::Bearer, [](RequestContext& ctx) {
        return HttpResponse::ok(Json{{"subscription", ctx.account->subscription.toJson(ctx.now)}});
    });
    router.add("GET", QStringLiteral("/web/pricing"), A::Bearer, [](RequestContext&) {
        return HttpResponse::ok(Json{{"currency", "RUB"}, {"device_prices", Pricing::devicePrices()}});
    });
    router.add("POST", QStringLiteral("/me/subscription/checkout"), A::Bearer,
               [this](RequestContext& c) { return checkout(c); });
    router.add("GET", QStringLiteral("/me/subscription/device-upgrade/quote"), A::Bearer,
               [this](RequestContext& c) { return upgradeQuote(c); });
    router.add("POST", QStringLiteral("/me/subscription/device-upgrade/checkout"), A::Bearer,
               [this](RequestContext& c) { return upgradeCheckout(c); });
}

// baseUrl is read on each call; the path leads to the public "/pay/{key}" route.
QString SubscriptionHandlers::paymentUrl(const QString& orderId) const {
    return m_deps.baseUrl() + QStringLiteral("/pay/") + orderId;
}

// Both fields are required integers: months must be 1, 3 or 12, and devices from 1 to kMaxDevices.
// The price is the monthly rate times the months, e.g. 3 months for 2 devices is 198 * 3 = 594.
HttpResponse SubscriptionHandlers::checkout(RequestContext& ctx) {
    Json body;
    qint64 months = 0, devices = 0;
    if (auto err = ctx.readObject(body))
        return *err;
    if (auto err = RequestContext::integer(body, "months", months))
        return *err;
    if (auto err = RequestContext::integer(body, "max_devices", devices))
        return *err;
    if (!Pricing::isPlanLength(int(months)))
        return HttpResponse::error(400, QStringLiteral("Срок подписки: 1, 3 или 12 месяцев"));
    if (devices < 1 || devices > Pricing::kMaxDevices)
        return HttpResponse::error(400, QStringLiteral("Количество устройств: от 1 до 5"));
    PaymentOrder order;
    order.clientId = ctx.account->id;
    order.kind = PaymentOrder::Kind::Renewal;
    order.months = int(months);
    order.maxDevices = int(devices);
    order.amount = Pricing::price(int(months), int(devices));
    order.createdAt = ctx.now;
    // The store assigns the id, so the response reads it from the stored order; the local order's
    // id is never set here.
    const PaymentOrder& stored = m_deps.store.addOrder(order);
    return HttpResponse::ok(Json{{"payment_url", toStd(paymentUrl(stored.id))},
                                 {"order_id", toStd(stored.id)},
                                 {"amount", stored.amount}});
}

// Checks run in this order: a running paid period with an end date (trials are refused), then the
// ceiling, then a target above the current limit. A zero or negative target fails the last check
// whenever the current limit is at least 0.
std::optional<HttpResponse> SubscriptionHandlers::checkUpgrade(const RequestContext& ctx,
                                                               qint64 target) const {
    const SubscriptionState& s = ctx.account->subscription;
    if (!s.isActiveAt(ctx.now) || !s.paid || !s.paidUntil.isValid())
        return HttpResponse::error(
            400, QStringLiteral("Докупить устройства можно только при активной платной подписке"));
    if (target > Pricing::kMaxDevices)
        return HttpResponse::error(400, QStringLiteral("Максимум — 5 устройств"));
    if (target <= s.maxDevices)
        return HttpResponse::error(
            400, QStringLiteral("Новый лимит должен быть больше текущего (%1)").arg(s.maxDevices));
    return std::nullopt;
}

HttpResponse SubscriptionHandlers::upgradeQuote(RequestContext& ctx) {
    bool ok = false;
    // A missing or non-numeric query value leaves ok false and gives 422.
    const qint64 target = ctx.request.queryItem(QStringLiteral("target_max_devices")).toLongLong(&ok);
    if (!ok)
        return HttpResponse::validation(QStringLiteral("target_max_devices"),
                                        QStringLiteral("value is not a valid integer"));
    if (auto err = checkUpgrade(ctx, target))
        return *err;
    const SubscriptionState& s = ctx.account->subscription;
    // days_left is the seconds divided by 86400 and rounded down, e.g. 36 hours give 1.
    const qint64 seconds = s.secondsLeft(ctx.now);
    return HttpResponse::ok(Json{{"current_max_devices", s.maxDevices},
                                 {"target_max_devices", target},
                                 {"amount", Pricing::upgradeAmount(s.maxDevices, int(target), seconds)},
                                 {"currency", "RUB"},
                                 {"paid_until", isoUtc(s.paidUntil)},
                                 {"days_left", seconds / 86400}});
}

HttpResponse SubscriptionHandlers::upgradeCheckout(RequestContext& ctx) {
    Json body;
    qint64 target = 0;
    if (auto err = ctx.readObject(body))
        return *err;
    if (auto err = RequestContext::integer(body, "target_max_devices", target))
        return *err;
    if (auto err = checkUpgrade(ctx, target))
        return *err;
    const SubscriptionState& s = ctx.account->subscription;
    PaymentOrder order;
    order.clientId = ctx.account->id;
    order.kind = PaymentOrder::Kind::DeviceUpgrade;
    order.maxDevices = int(target);
    // Computed again from ctx.now, so it can be lower than an earlier quote once time has passed,
    // and never higher for the same limits. The order carries no months, so paying it only raises
    // the limit.
    order.amount = Pricing::upgradeAmount(s.maxDevices, int(target), s.secondsLeft(ctx.now));
    order.createdAt = ctx.now;
    const PaymentOrder& stored = m_deps.store.addOrder(order);
    return HttpResponse::ok(Json{{"payment_url", toStd(paymentUrl(stored.id))},
                                 {"order_id", toStd(stored.id)},
                                 {"amount", stored.amount}});
}

} // namespace zorvan::demo
