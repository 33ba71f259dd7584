#pragma once

#include "Router.h"
#include "ServiceDeps.h"

namespace zorvan::demo {

struct Account;

// "/app/auth/*": codes, sign-in, renewal (rotating the pair) and sign-out.
class AuthHandlers {
public:
    explicit AuthHandlers(ServiceDeps deps) : m_deps(std::move(deps)) {}
    void registerRoutes(Router& router);

private:
    HttpResponse requestEmailCode(RequestContext& ctx);
    HttpResponse verifyEmailCode(RequestContext& ctx);
    HttpResponse loginByCode(RequestContext& ctx);
    HttpResponse refresh(RequestContext& ctx);
    HttpResponse logout(RequestContext& ctx);
    // Opens (or, for a known device_uid, renews) the login session and answers with tokens.
    HttpResponse signIn(Account& account, const Json& body, const QDateTime& now);

    ServiceDeps m_deps;
};

} // namespace zorvan::demo
