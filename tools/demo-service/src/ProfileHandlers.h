/*
 * Declares the handler group for the caller's profile routes, built on the shared service
 * dependencies.
 */
#pragma once

#include "Router.h"
#include "ServiceDeps.h"

namespace zorvan::demo {

// "/me" and "/me/profile".
class ProfileHandlers {
public:
    explicit ProfileHandlers(ServiceDeps deps) : m_deps(std::move(deps)) {}
    void registerRoutes(Router& router);

private:
    HttpResponse updateProfile(RequestContext& ctx);

    ServiceDeps m_deps;
};

} // namespace zorvan::demo
