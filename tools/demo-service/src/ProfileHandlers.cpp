/*
 * Serves the caller's profile and lets the caller change their email, on bearer routes.
 */
#include "ProfileHandlers.h"

#include "DemoStore.h"
#include "EmailAddress.h"

namespace zorvan::demo {

void ProfileHandlers::registerRoutes(Router& router) {
    router.add("GET", QStringLiteral("/me"), Router::Access::Bearer, [this](RequestContext& ctx) {
        return HttpResponse::ok(Json{{"client", ctx.account->toClientJson(ctx.now)},
                                     {"is_admin", m_deps.store.isAdmin(*ctx.account)}});
    });
    router.add("PATCH", QStringLiteral("/me/profile"), Router::Access::Bearer,
               [this](RequestContext& c) { return updateProfile(c); });
}

// The "email" key must be present, but a null or blank value clears the stored email. A non-blank
// value is normalized and then validated. It is rejected with 409 only when a different account
// already holds it, so re-saving one's own email passes.
HttpResponse ProfileHandlers::updateProfile(RequestContext& ctx) {
    Json body;
    QString raw;
    if (auto err = ctx.readObject(body))
        return *err;
    if (!body.contains("email"))
        return HttpResponse::validation(QStringLiteral("email"), QStringLiteral("field required"));
    if (auto err = RequestContext::optionalText(body, "email", raw))
        return *err;
    QString email;
    if (!raw.trimmed().isEmpty()) {
        email = EmailAddress::normalized(raw);
        if (!EmailAddress::isValid(email))
            return HttpResponse::error(400, QStringLiteral("Некорректный email"));
        const Account* owner = m_deps.store.accountByEmail(email);
        if (owner && owner->id != ctx.account->id)
            return HttpResponse::error(409, QStringLiteral("Этот email уже привязан к другому аккаунту"));
    }
    ctx.account->email = email;
    ctx.account->updatedAt = ctx.now;
    return HttpResponse::ok(Json{{"client", ctx.account->toClientJson(ctx.now)}});
}

} // namespace zorvan::demo
