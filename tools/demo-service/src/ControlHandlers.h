#pragma once

#include "Router.h"

namespace zorvan::demo {

class DemoService;

// The control surface over HTTP ("/_demo/..."), for scripts; each path forwards to the C++ API of
// DemoService. Answers {"ok": true} unless stated otherwise.
class ControlHandlers {
public:
    explicit ControlHandlers(DemoService& service) : m_service(service) {}
    void registerRoutes(Router& router);

private:
    HttpResponse fail(RequestContext& ctx);
    HttpResponse drop(RequestContext& ctx);
    HttpResponse delay(RequestContext& ctx);
    HttpResponse requests(RequestContext& ctx);
    HttpResponse subscription(RequestContext& ctx);
    HttpResponse telegramCode(RequestContext& ctx);
    // Reads {"client_id"} and checks the account exists.
    std::optional<HttpResponse> clientId(const Json& body, qint64& out);

    DemoService& m_service;
};

} // namespace zorvan::demo
