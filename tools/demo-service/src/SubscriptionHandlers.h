#pragma once

#include "Router.h"
#include "ServiceDeps.h"

namespace zorvan::demo {

// "/me/subscription", "/web/pricing", renewal checkout and the device-limit upgrade.
class SubscriptionHandlers {
public:
    explicit SubscriptionHandlers(ServiceDeps deps) : m_deps(std::move(deps)) {}
    void registerRoutes(Router& router);

private:
    HttpResponse checkout(RequestContext& ctx);
    HttpResponse upgradeQuote(RequestContext& ctx);
    HttpResponse upgradeCheckout(RequestContext& ctx);
    // The refusal for an upgrade to `target`, if any.
    std::optional<HttpResponse> checkUpgrade(const RequestContext& ctx, qint64 target) const;
    QString paymentUrl(const QString& orderId) const;

    ServiceDeps m_deps;
};

} // namespace zorvan::demo
