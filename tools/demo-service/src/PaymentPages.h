#pragma once

#include "Router.h"
#include "ServiceDeps.h"

namespace zorvan::demo {

struct PaymentOrder;

// The browser side of a checkout: "/pay/<order>" shows the order, its form posts to
// "/pay/<order>/confirm", which applies the payment and shows the receipt. No bearer token.
class PaymentPages {
public:
    explicit PaymentPages(ServiceDeps deps) : m_deps(std::move(deps)) {}
    void registerRoutes(Router& router);

private:
    HttpResponse show(RequestContext& ctx);
    HttpResponse confirm(RequestContext& ctx);
    void apply(PaymentOrder& order, const QDateTime& now);
    static QString describe(const PaymentOrder& order);
    static QString page(const QString& title, const QString& content);

    ServiceDeps m_deps;
};

} // namespace zorvan::demo
