/*
 * Declares the device-session handler group and its fixed cap on sessions, which is reported to
 * clients.
 */
#pragma once

#include "Router.h"
#include "ServiceDeps.h"

namespace zorvan::demo {

// "/me/devices": the account's login sessions.
class SessionHandlers {
public:
    // Reported as max_devices by list; while active sessions are below it, can_add_more is true.
    static constexpr int kMaxLoginSessions = 10;

    explicit SessionHandlers(ServiceDeps deps) : m_deps(std::move(deps)) {}
    void registerRoutes(Router& router);

private:
    HttpResponse list(RequestContext& ctx);
    HttpResponse revoke(RequestContext& ctx);

    ServiceDeps m_deps;
};

} // namespace zorvan::demo
