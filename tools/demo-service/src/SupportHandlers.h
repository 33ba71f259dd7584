/*
 * Declares the handlers for the support ticket routes and the device-limit notice route. The only
 * public steps are construction and registerRoutes. The six private handlers each take the request
 * context and use the dependencies that m_deps holds by value from construction.
 */
#pragma once

#include "Router.h"
#include "ServiceDeps.h"

namespace zorvan::demo {

// "/me/tickets" (support conversations with a canned answer a little later) and
// "/me/device-limit-notice".
class SupportHandlers {
public:
    static constexpr int kMaxSubject = 200;
    static constexpr int kMaxMessage = 4000;

    explicit SupportHandlers(ServiceDeps deps) : m_deps(std::move(deps)) {}
    void registerRoutes(Router& router);

private:
    HttpResponse list(RequestContext& ctx);
    HttpResponse details(RequestContext& ctx);
    HttpResponse create(RequestContext& ctx);
    HttpResponse reply(RequestContext& ctx);
    HttpResponse notice(RequestContext& ctx);
    HttpResponse acknowledge(RequestContext& ctx);
    // Static, so it reads no handler state. The optional return carries an error response for the
    // caller to send, and is empty when message was filled.
    static std::optional<HttpResponse> readMessage(const Json& body, QString& message);

    ServiceDeps m_deps;
};

} // namespace zorvan::demo
