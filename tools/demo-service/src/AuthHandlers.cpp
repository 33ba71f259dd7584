/*
 * Serves the public /app/auth routes. An e-mail code is first requested and then verified, and a
 * one-time code tied to a client id is exchanged through login-by-code. Both successful paths end
 * in signIn, which finds or creates the device's LoginSession and returns a token pair from
 * m_deps.auth. refresh trades a refresh token for a new pair only while its session exists
 * unrevoked and the account is enabled, and logout revokes the session in the store and in the
 * auth state. Google sign-in is always refused.
 */
#include "AuthHandlers.h"

#include "AuthState.h"
#include "DemoStore.h"
#include "EmailAddress.h"

namespace zorvan::demo {

namespace {
// One text covers a wrong or expired code and a code whose client no longer exists, so the reply
// does not tell them apart.
const QString kWrongCode = QStringLiteral("Неверный или просроченный код");
const QString kBlocked = QStringLiteral("Аккаунт заблокирован. Напишите в поддержку.");
const QString kBadRefresh = QStringLiteral("Сессия истекла, войдите снова");
} // namespace

void AuthHandlers::registerRoutes(Router& router) {
    using A = Router::Access;
    // Every route is Public, so each handler checks the code or token in the body itself. The
    // lambdas capture this, so the handlers must outlive the router.
    router.add("POST", QStringLiteral("/app/auth/request-email-code"), A::Public,
               [this](RequestContext& c) { return requestEmailCode(c); });
    router.add("POST", QStringLiteral("/app/auth/verify-email-code"), A::Public,
               [this](RequestContext& c) { return verifyEmailCode(c); });
    router.add("POST", QStringLiteral("/app/auth/login-by-code"), A::Public,
               [this](RequestContext& c) { return loginByCode(c); });
    router.add("POST", QStringLiteral("/app/auth/google"), A::Public, [](RequestContext&) {
        return HttpResponse::error(400, QStringLiteral("Вход через Google недоступен"));
    });
    router.add("POST", QStringLiteral("/app/auth/refresh"), A::Public,
               [this](RequestContext& c) { return refresh(c); });
    router.add("POST", QStringLiteral("/app/auth/logout"), A::Public,
               [this](RequestContext& c) { return logout(c); });
}

// Checks run in order: JSON object, text "email", normalization, validity, cooldown. The code goes
// only to m_deps.announce and never into the response, which reports cooldown_seconds instead.
HttpResponse AuthHandlers::requestEmailCode(RequestContext& ctx) {
    Json body;
    QString raw;
    if (auto err = ctx.readObject(body))
        return *err;
    if (auto err = RequestContext::text(body, "email", raw))
        return *err;
    const QString email = EmailAddress::normalized(raw);
    if (!EmailAddress::isValid(email))
        return HttpResponse::error(400, QStringLiteral("Некорректный email"));
    // A request inside the cooldown gets 429 with the seconds left, and no code is issued.
    if (const int wait = m_deps.auth.cooldownRemaining(email, ctx.now); wait > 0)
        return HttpResponse::error(429,
                                   QStringLiteral("Повторно запросить код можно через %1 сек.").arg(wait));
    const QString code = m_deps.auth.issueEmailCode(email, ctx.now);
    m_deps.announce(QStringLiteral("email code for %1: %2").arg(email, code));
    return HttpResponse::ok(Json{{"ok", true}, {"cooldown_seconds", m_deps.auth.cooldownSeconds}});
}

HttpResponse AuthHandlers::verifyEmailCode(RequestContext& ctx) {
    Json body;
    QString raw;
    QString code;
    if (auto err = ctx.readObject(body))
        return *err;
    if (auto err = RequestContext::text(body, "email", raw))
        return *err;
    if (auto err = RequestContext::text(body, "code", code))
        return *err;
    const QString email = EmailAddress::normalized(raw);
    // The e-mail is normalized as in requestEmailCode, and the code is trimmed so surrounding
    // spaces do not fail the match. The code is consumed and any new account created before signIn
    // reads the device fields, so a 400 from those fields still uses up the code.
    if (!m_deps.auth.consumeEmailCode(email, code.trimmed(), ctx.now))
        return HttpResponse::error(401, kWrongCode);
    Account* account = m_deps.store.accountByEmail(email);
    if (!account)
        account = &m_deps.store.createAccountForEmail(email, ctx.now);
    return signIn(*account, body, ctx.now);
}

HttpResponse AuthHandlers::loginByCode(RequestContext& ctx) {
    Json body;
    QString code;
    if (auto err = ctx.readObject(body))
        return *err;
    if (auto err = RequestContext::text(body, "code", code))
        return *err;
    const std::optional<qint64> clientId = m_deps.auth.consumeTelegramCode(code.trimmed(), ctx.now);
    // A code whose client id has no account answers exactly like a wrong code.
    Account* account = clientId ? m_deps.store.account(*clientId) : nullptr;
    if (!account)
        return HttpResponse::error(401, kWrongCode);
    return signIn(*account, body, ctx.now);
}

// All five device fields are optional texts, and the first malformed one returns its error. A
// disabled account gets 403 before any session is touched.
HttpResponse AuthHandlers::signIn(Account& account, const Json& body, const QDateTime& now) {
    QString uid, platform, name, app, os;
    for (auto [key, out] :
         {std::pair{"device_uid", &uid}, std::pair{"platform", &platform}, std::pair{"device_name", &name},
          std::pair{"app_version", &app}, std::pair{"os_version", &os}}) {
        if (auto err = RequestContext::optionalText(body, key, *out))
            return *err;
    }
    if (!account.isEnabled)
        return HttpResponse::error(403, kBlocked);

    LoginSession* session = nullptr;
    // With a device_uid the session of that device is reused (the last match when several exist);
    // an empty uid always opens a new session.
    if (!uid.isEmpty()) {
        for (LoginSession& s : account.sessions) {
            if (s.deviceUid == uid)
                session = &s;
        }
    }
    if (!session) {
        account.sessions.push_back(LoginSession{});
        session = &account.sessions.back();
        session->id = m_deps.store.nextId();
        session->createdAt = now;
    }
    // Every field is overwritten, with empty text when the body omits it, and a revoked session of
    // the same device is revived.
    session->deviceUid = uid;
    session->platform = platform;
    session->deviceName = name;
    session->appVersion = app;
    session->osVersion = os;
    session->isRevoked = false;
    session->updatedAt = now;
    session->lastSeenAt = now;
    account.lastLoginAt = now;

    // The tokens are bound to account and session, and refresh and logout look both up again.
    const TokenPair pair = m_deps.auth.issue(account.id, session->id, now);
    Json tokens{{"access_token", toStd(pair.accessToken)},
                {"refresh_token", toStd(pair.refreshToken)},
                {"token_type", "bearer"},
                {"expires_in", m_deps.auth.accessTtlSeconds}};
    return HttpResponse::ok(Json{{"tokens", std::move(tokens)},
                                 {"client", account.toClientJson(now)},
                                 {"is_admin", m_deps.store.isAdmin(account)}});
}

HttpResponse AuthHandlers::refresh(RequestContext& ctx) {
    Json body;
    QString token;
    if (auto err = ctx.readObject(body))
        return *err;
    if (auto err = RequestContext::text(body, "refresh_token", token))
        return *err;
    // Each broken link (unknown token, missing account, missing session or revoked session) gives
    // the same 401, and a disabled account is checked only afterwards, with 403. The token has
    // already gone through takeRefreshToken, whichever reply follows.
    const std::optional<AuthState::Grant> grant = m_deps.auth.takeRefreshToken(token);
    Account* account = grant ? m_deps.store.account(grant->clientId) : nullptr;
    LoginSession* session = account ? account->session(grant->sessionId) : nullptr;
    if (!session || session->isRevoked)
        return HttpResponse::error(401, kBadRefresh);
    if (!account->isEnabled)
        return HttpResponse::error(403, kBlocked);
    session->lastSeenAt = ctx.now;
    const TokenPair pair = m_deps.auth.issue(account->id, session->id, ctx.now);
    // Unlike signIn, this reply returns the pair at the top level instead of under "tokens" and
    // sends no client data.
    return HttpResponse::ok(Json{{"access_token", toStd(pair.accessToken)},
                                 {"refresh_token", toStd(pair.refreshToken)},
                                 {"token_type", "bearer"},
                                 {"expires_in", m_deps.auth.accessTtlSeconds}});
}

HttpResponse AuthHandlers::logout(RequestContext& ctx) {
    Json body;
    QString token;
    if (auto err = ctx.readObject(body))
        return *err;
    if (auto err = RequestContext::text(body, "refresh_token", token))
        return *err;
    // Signing out twice, or with a stale token, is not an error.
    if (const auto grant = m_deps.auth.peekRefreshToken(token)) {
        if (Account* account = m_deps.store.account(grant->clientId)) {
            if (LoginSession* session = account->session(grant->sessionId)) {
                session->isRevoked = true;
                session->updatedAt = ctx.now;
            }
        }
        // The auth state is revoked even when the store no longer holds the account or the
        // session.
        m_deps.auth.revokeSession(grant->clientId, grant->sessionId);
    }
    // Any valid body ends in 200, whether or not the token was known.
    return HttpResponse::ok(Json{{"ok", true}});
}

} // namespace zorvan::demo
