/*
 * Lists and revokes the caller's login sessions. Revoking flags the session on the account and
 * also has AuthState drop it.
 */
#include "SessionHandlers.h"

#include "AuthState.h"
#include "DemoStore.h"

namespace zorvan::demo {

void SessionHandlers::registerRoutes(Router& router) {
    router.add("GET", QStringLiteral("/me/devices"), Router::Access::Bearer,
               [this](RequestContext& c) { return list(c); });
    router.add("POST", QStringLiteral("/me/devices/revoke"), Router::Access::Bearer,
               [this](RequestContext& c) { return revoke(c); });
}

HttpResponse SessionHandlers::list(RequestContext& ctx) {
    Json devices = Json::array();
    int active = 0;
    for (const LoginSession& s : ctx.account->sessions) {
        devices.push_back(s.toJson());
        // Only sessions that are not revoked count toward the limit.
        active += s.isRevoked ? 0 : 1;
    }
    // The reported limit is the fixed kMaxLoginSessions, not the subscription's device limit;
    // current_device_id is the session of the token in use.
    return HttpResponse::ok(Json{{"devices", std::move(devices)},
                                 {"limit",
                                  {{"active_devices", active},
                                   {"max_devices", kMaxLoginSessions},
                                   {"can_add_more", active < kMaxLoginSessions}}},
                                 {"current_device_id", ctx.sessionId}});
}

HttpResponse SessionHandlers::revoke(RequestContext& ctx) {
    Json body;
    qint64 id = 0;
    if (auto err = ctx.readObject(body))
        return *err;
    if (auto err = RequestContext::integer(body, "device_id", id))
        return *err;
    // Looked up only among the caller's own sessions, so another account's id gives 404.
    LoginSession* session = ctx.account->session(int(id));
    if (!session)
        return HttpResponse::error(404, QStringLiteral("Устройство не найдено"));
    // A repeat revoke keeps the first updatedAt, yet revokeSession is still called and the answer
    // is still ok.
    if (!session->isRevoked) {
        session->isRevoked = true;
        session->updatedAt = ctx.now;
    }
    m_deps.auth.revokeSession(ctx.account->id, session->id);
    return HttpResponse::ok(Json{{"ok", true}});
}

} // namespace zorvan::demo
