/*
 * Declares the handlers for a client's VPN slots and for /vpn/access. Only construction and
 * registerRoutes are public. readName and limitJson are static, so they use no handler state.
 */
#pragma once

#include "Router.h"
#include "ServiceDeps.h"

namespace zorvan::demo {

struct VpnDevice;

// "/me/vpn-devices" (the subscription's configuration slots) and "/vpn/access".
class VpnDeviceHandlers {
public:
    // Most characters a trimmed slot name may have, checked by readName. Its error message writes
    // 80 out, so the two must change together.
    static constexpr int kMaxNameLength = 80;

    explicit VpnDeviceHandlers(ServiceDeps deps) : m_deps(std::move(deps)) {}
    void registerRoutes(Router& router);

private:
    HttpResponse list(RequestContext& ctx);
    HttpResponse connectionData(RequestContext& ctx);
    HttpResponse add(RequestContext& ctx);
    HttpResponse rename(RequestContext& ctx);
    HttpResponse revoke(RequestContext& ctx);
    HttpResponse retry(RequestContext& ctx);
    HttpResponse access(RequestContext& ctx);
    static std::optional<HttpResponse> readName(const Json& body, QString& name);
    static Json limitJson(const RequestContext& ctx);

    ServiceDeps m_deps;
};

} // namespace zorvan::demo
