/*
 * Serves the demo REST API. The HTTP server hands each request to onRequest. "/_demo" control
 * requests go straight to their own router; every other request is recorded, checked against the
 * fault rules, and passed to handle, which routes it, authenticates bearer routes and runs the
 * handler. The answer (a scripted one, an altered one, or none for a drop) goes out through
 * deliver at once, after a timer, or later from the held list that releaseAnswers empties. The
 * remaining public methods adjust accounts, tokens and rules. All of them that take a client id,
 * except subscription(), throw std::invalid_argument for an unknown id.
 */
#include "DemoService.h"

#include "AdminHandlers.h"
#include "AuthHandlers.h"
#include "ControlHandlers.h"
#include "HttpConnection.h"
#include "HttpServer.h"
#include "PaymentPages.h"
#include "ProfileHandlers.h"
#include "SessionHandlers.h"
#include "SubscriptionHandlers.h"
#include "SupportHandlers.h"
#include "VpnDeviceHandlers.h"

#include <QPointer>
#include <QTimer>

#include <cstdio>
#include <stdexcept>
#include <utility>

namespace zorvan::demo {

namespace {
// The single clock for request contexts and test setters, always in UTC.
QDateTime nowUtc() {
    return QDateTime::currentDateTimeUtc();
}

// The handler object is returned type-erased. Kept in m_handlers, it lives as long as the service,
// and the shared_ptr<void> still runs T's destructor.
template <typename T> std::shared_ptr<void> mount(Router& router, ServiceDeps deps) {
    auto handlers = std::make_shared<T>(std::move(deps));
    handlers->registerRoutes(router);
    return handlers;
}
} // namespace

// The server is a QObject child of the service and is deleted with it.
DemoService::DemoService(QObject* parent) : QObject(parent), m_server(new HttpServer(this)) {
    connect(m_server, &HttpServer::requestReceived, this, &DemoService::onRequest);
    // The two callbacks capture this, letting handlers print console lines and build absolute URLs
    // from the port actually bound.
    const ServiceDeps deps{m_store, m_auth, [this](const QString& line) { announce(line); },
                           [this] { return baseUrl().toString(); }};
    m_handlers.push_back(mount<AuthHandlers>(m_router, deps));
    m_handlers.push_back(mount<ProfileHandlers>(m_router, deps));
    m_handlers.push_back(mount<SessionHandlers>(m_router, deps));
    m_handlers.push_back(mount<SubscriptionHandlers>(m_router, deps));
    m_handlers.push_back(mount<PaymentPages>(m_router, deps));
    m_handlers.push_back(mount<VpnDeviceHandlers>(m_router, deps));
    m_handlers.push_back(mount<SupportHandlers>(m_router, deps));
    m_handlers.push_back(mount<AdminHandlers>(m_router, deps));
    // Control handlers get the service itself and their own router, reachable only through the
    // "/_demo" branch of onRequest.
    auto control = std::make_shared<ControlHandlers>(*this);
    control->registerRoutes(m_controlRouter);
    m_handlers.push_back(control);
}

DemoService::~DemoService() = default;

// With port 0 the server picks a free port, and m_port records the port actually bound.
// setUnreachable(false) can then listen again on the same port.
bool DemoService::listen(quint16 port, const QHostAddress& address) {
    if (!m_server->listen(address, port))
        return false;
    m_address = address;
    m_port = m_server->port();
    return true;
}

// Turning reachability back on is a no-op while still listening. Otherwise it re-listens on the
// saved address and port, returning false if that fails, for instance when the port has been taken
// meanwhile.
bool DemoService::setUnreachable(bool unreachable) {
    if (unreachable) {
        m_server->close();
        return true;
    }
    return m_server->isListening() || m_server->listen(m_address, m_port);
}
// Both outage modes are undone the same way, through setUnreachable(false).
bool DemoService::setRefusingConnections(bool refusing) {
    if (refusing) {
        m_server->stopListening();
        return true;
    }
    return setUnreachable(false);
}
void DemoService::close() {
    m_server->close();
}
bool DemoService::isListening() const {
    return m_server->isListening();
}
quint16 DemoService::port() const {
    return m_server->port();
}
QString DemoService::errorString() const {
    return m_server->errorString();
}

QUrl DemoService::baseUrl() const {
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(m_address.toString());
    url.setPort(m_port);
    return url;
}

// Silent unless console output is on. The flush makes each line appear at once even when stdout is
// a pipe.
void DemoService::announce(const QString& line) {
    if (!m_console)
        return;
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Matching "/_demo" exactly or with a slash keeps a path such as "/_demox" out of the control
// branch. Control requests skip the log and the fault rules and are answered immediately, with 405
// when only the method is wrong.
void DemoService::onRequest(HttpConnection* connection, const HttpRequest& request) {
    if (request.path == QLatin1String("/_demo") || request.path.startsWith(QLatin1String("/_demo/"))) {
        const Router::Match m = m_controlRouter.match(request.method, request.path);
        RequestContext ctx{request, m.params, nullptr, 0, nowUtc()};
        connection->respond(m.route
                                ? m.route->handler(ctx)
                                : HttpResponse::error(m.pathKnown ? 405 : 404, QStringLiteral("Not Found")));
        return;
    }
    // Recorded before the rules are consulted, so dropped, scripted and held requests all appear
    // in the log.
    m_log.record(request);
    const FaultInjector::Decision decision = m_faults.decide(request.method, request.path);
    // A delayed or held answer may outlive the connection. The QPointer turns null when the
    // connection object is destroyed, and deliver checks it.
    QPointer<HttpConnection> guard(connection);
    // Nothing for a dropped connection.
    auto answer = [this, request, decision]() -> std::optional<HttpResponse> {
        if (decision.action == FaultInjector::Action::Drop)
            return std::nullopt;
        // A delayed request is handled even when its client gave up meanwhile, as a real server would.
        if (decision.action == FaultInjector::Action::Respond)
            return decision.response;
        if (decision.action == FaultInjector::Action::Alter)
            return FaultInjector::alter(handle(request), decision);
        return handle(request);
    };
    // For a held request answer() runs now, so tokens and state change at arrival and only the
    // sending waits. A held request also ignores any delay.
    if (decision.hold) {
        m_heldAnswers.push_back(
            [this, guard, request, response = answer()] { deliver(guard, request, response); });
        return;
    }
    // Here answer() runs inside finish, so with a delay the handler itself runs when the delay is
    // over.
    auto finish = [this, guard, request, answer] { deliver(guard, request, answer()); };
    int delayMs = decision.delayMs;
    // Sending to many Telegram chats takes a while.
    if (request.method == "POST" && request.path == QLatin1String("/admin/broadcast"))
        delayMs = std::max(delayMs, m_store.broadcastPauseMs);
    // The timer uses the service as its context, so it never fires after the service is destroyed.
    if (delayMs > 0)
        QTimer::singleShot(delayMs, this, finish);
    else
        finish();
}

// Logging and the signal happen even when the connection is already gone, so tests see each
// outcome. A missing response is reported as status -1.
void DemoService::deliver(HttpConnection* connection, const HttpRequest& request,
                          const std::optional<HttpResponse>& response) {
    if (connection) {
        if (response)
            connection->respond(*response);
        else
            connection->drop();
    }
    const int status = response ? response->status : -1;
    if (m_console) {
        announce(QStringLiteral("%1 %2 -> %3")
                     .arg(QString::fromLatin1(request.method), request.path,
                          status < 0 ? QStringLiteral("dropped") : QString::number(status)));
    }
    emit requestHandled(request.method, request.path, status);
}

// Routes other than Bearer run with no account in the context. Bearer routes must pass
// authenticate, and the account's stored state is settled at the request time before the handler
// sees it.
HttpResponse DemoService::handle(const HttpRequest& request) {
    const Router::Match m = m_router.match(request.method, request.path);
    if (!m.route) {
        return m.pathKnown ? HttpResponse::error(405, QStringLiteral("Method Not Allowed"))
                           : HttpResponse::error(404, QStringLiteral("Not Found"));
    }
    RequestContext ctx{request, m.params, nullptr, 0, nowUtc()};
    if (m.route->access == Router::Access::Bearer) {
        if (auto err = authenticate(ctx))
            return *err;
        m_store.settle(*ctx.account, ctx.now);
    }
    return m.route->handler(ctx);
}

// Failures before the account checks answer 401 with "WWW-Authenticate: Bearer". A disabled
// account answers 403 without that header.
std::optional<HttpResponse> DemoService::authenticate(RequestContext& ctx) {
    auto unauthorized = [](const QString& detail) {
        HttpResponse r = HttpResponse::error(401, detail);
        r.extraHeaders.append(qMakePair(QByteArray("WWW-Authenticate"), QByteArray("Bearer")));
        return r;
    };
    const QByteArray header = ctx.request.header("Authorization");
    // A header of exactly "Bearer " (7 bytes) has no token and fails here. Longer values are
    // trimmed before the lookup.
    if (!header.startsWith("Bearer ") || header.size() <= 7)
        return unauthorized(QStringLiteral("Not authenticated"));
    AuthState::Grant grant;
    switch (m_auth.checkAccess(QString::fromLatin1(header.mid(7).trimmed()), ctx.now, &grant)) {
    case AuthState::AccessCheck::Missing:
        return unauthorized(QStringLiteral("Недействительный токен доступа"));
    case AuthState::AccessCheck::Expired:
        return unauthorized(QStringLiteral("Срок действия токена истёк"));
    case AuthState::AccessCheck::Valid:
        break;
    }
    Account* account = m_store.account(grant.clientId);
    LoginSession* session = account ? account->session(grant.sessionId) : nullptr;
    // A token stays valid for a revoked or deleted session, so the session is checked separately.
    if (!session || session->isRevoked)
        return unauthorized(QStringLiteral("Сессия завершена, войдите снова"));
    if (!account->isEnabled)
        return HttpResponse::error(403, QStringLiteral("Аккаунт заблокирован. Напишите в поддержку."));
    // Every authenticated request refreshes the session's last-seen time.
    session->lastSeenAt = ctx.now;
    ctx.account = account;
    ctx.sessionId = session->id;
    return std::nullopt;
}

Account& DemoService::requireAccount(qint64 clientId) {
    Account* account = m_store.account(clientId);
    if (!account)
        throw std::invalid_argument("demo service: no account with id " + std::to_string(clientId));
    return *account;
}

// --- faults

void DemoService::failNext(const QString& path, int count, int status, const Json& body,
                           const QByteArray& method) {
    // A JSON null body selects the default detail message; any other value, including an empty
    // object, is sent as given.
    const Json payload = body.is_null() ? Json{{"detail", "Сервис временно недоступен"}} : body;
    m_faults.respondNext(path, count, HttpResponse::json(status, payload), method);
}

void DemoService::failNextRaw(const QString& path, int count, int status, const QByteArray& body,
                              const QByteArray& contentType, const QByteArray& method) {
    m_faults.respondNext(path, count, HttpResponse::raw(status, body, contentType), method);
}

void DemoService::dropNext(const QString& path, int count, const QByteArray& method) {
    m_faults.dropNext(path, count, method);
}

void DemoService::alterNext(const QString& path, int count, const std::string& pointer, const Json& value,
                            const QByteArray& method) {
    m_faults.alterNext(path, count, pointer, value, method);
}

void DemoService::setDelay(const QString& path, int ms, const QByteArray& method) {
    m_faults.setDelay(path, ms, method);
}

void DemoService::holdAnswers(const QString& path, const QByteArray& method) {
    m_faults.holdAnswers(path, method);
}

void DemoService::releaseAnswers() {
    // Holding stops before the kept answers go out.
    m_faults.stopHolding();
    // Taken out first: an answer may lead the client to a request that is held no longer.
    const auto held = std::exchange(m_heldAnswers, {});
    for (const auto& send : held)
        send();
}

// Held answers are sent too, so no client keeps waiting after the rules are gone.
void DemoService::clearFaults() {
    m_faults.clear();
    releaseAnswers();
}

// --- recording

QList<RecordedRequest> DemoService::requests() const {
    return m_log.all();
}
QList<RecordedRequest> DemoService::requests(const QByteArray& method, const QString& path) const {
    return m_log.matching(method, path);
}
int DemoService::requestCount(const QByteArray& method, const QString& path) const {
    return m_log.count(method, path);
}
void DemoService::clearRequests() {
    m_log.clear();
}

// --- sign-in and tokens

void DemoService::expireAccessTokens() {
    m_auth.expireAccessTokens(nowUtc());
}
void DemoService::setAccessTokenTtl(int seconds) {
    m_auth.accessTtlSeconds = std::max(0, seconds);
}
int DemoService::accessTokenTtl() const {
    return m_auth.accessTtlSeconds;
}
void DemoService::setEmailCodeCooldown(int seconds) {
    m_auth.cooldownSeconds = std::max(0, seconds);
}
QString DemoService::lastEmailCode(const QString& email) const {
    return m_auth.lastEmailCode(email.trimmed().toLower());
}

QString DemoService::issueTelegramCode(qint64 clientId) {
    const Account& account = requireAccount(clientId);
    const QString code = m_auth.issueTelegramCode(clientId, nowUtc());
    // Accounts without a full name are announced by e-mail.
    const QString who = account.fullName.isEmpty() ? account.email : account.fullName;
    announce(QStringLiteral("telegram code for %1 (id %2): %3").arg(who, QString::number(clientId), code));
    return code;
}

// Generated clients are skipped, so only the seeded and other non-generated accounts get a startup
// code.
void DemoService::issueStartupCodes() {
    for (const auto& [id, account] : m_store.accounts()) {
        if (!account.generated)
            issueTelegramCode(id);
    }
}

// A session with the same deviceUid is reused and un-revoked; the loop keeps the last match.
// Otherwise a new session with fixed device details and an id from the store is appended. Its
// pointer is taken from back() only after the push_back.
TokenPair DemoService::signIn(qint64 clientId, const QString& deviceUid) {
    Account& account = requireAccount(clientId);
    const QDateTime now = nowUtc();
    LoginSession* session = nullptr;
    for (LoginSession& s : account.sessions) {
        if (s.deviceUid == deviceUid)
            session = &s;
    }
    if (!session) {
        LoginSession s;
        s.id = m_store.nextId();
        s.deviceUid = deviceUid;
        s.platform = QStringLiteral("linux");
        s.deviceName = QStringLiteral("Тестовый компьютер");
        s.appVersion = QStringLiteral("0.1.0");
        s.osVersion = QStringLiteral("Debian GNU/Linux 12");
        s.createdAt = now;
        account.sessions.push_back(s);
        session = &account.sessions.back();
    }
    session->isRevoked = false;
    session->updatedAt = now;
    session->lastSeenAt = now;
    account.lastLoginAt = now;
    return m_auth.issue(clientId, session->id, now);
}

// --- account state

SubscriptionState DemoService::subscription(qint64 clientId) const {
    // Read-only access goes through the store's non-const lookup. An unknown id gives a default
    // SubscriptionState rather than throwing.
    const Account* account = const_cast<DemoStore&>(m_store).account(clientId);
    return account ? account->subscription : SubscriptionState{};
}

void DemoService::setSubscription(qint64 clientId, const SubscriptionState& state) {
    requireAccount(clientId).subscription = state;
}

// An existing plan code is kept; an empty one becomes "1m" when paid and "trial_7d" otherwise. The
// device limit is raised to at least 1. For example, daysLeft 5 gives now plus 5 days and 10
// minutes.
void DemoService::setSubscriptionActive(qint64 clientId, int daysLeft, bool paid) {
    SubscriptionState& s = requireAccount(clientId).subscription;
    s.active = true;
    s.paid = paid;
    // A few minutes on top so that "days_left" reads exactly daysLeft.
    s.paidUntil = nowUtc().addDays(daysLeft).addSecs(600);
    if (s.planCode.isEmpty())
        s.planCode = paid ? QStringLiteral("1m") : QStringLiteral("trial_7d");
    s.maxDevices = std::max(1, s.maxDevices);
}

void DemoService::setSubscriptionInactive(qint64 clientId) {
    SubscriptionState& s = requireAccount(clientId).subscription;
    s.active = false;
    s.paid = false;
    s.paidUntil = {};
    s.planCode = {};
}

// Active and paid stay true, so only the date marks the expiry. Negative daysAgo counts as 0, and
// the extra minute keeps the date in the past even then: the default 3 gives 3 days and 1 minute
// ago.
void DemoService::setSubscriptionExpired(qint64 clientId, int daysAgo) {
    SubscriptionState& s = requireAccount(clientId).subscription;
    s.active = true;
    s.paid = true;
    s.paidUntil = nowUtc().addDays(-std::max(0, daysAgo)).addSecs(-60);
}

void DemoService::setVpnProvisioningDelay(int ms) {
    m_store.provisioningDelayMs = std::max(0, ms);
}

// Revoked devices are left alone. Ready devices get the current time as readyAt; pending ones lose
// it.
void DemoService::setVpnDevicesReady(qint64 clientId, bool ready) {
    const QDateTime now = nowUtc();
    for (VpnDevice& d : requireAccount(clientId).vpnDevices) {
        if (d.isRevoked)
            continue;
        d.status = ready ? QStringLiteral("ready") : QStringLiteral("pending");
        d.readyAt = ready ? now : QDateTime();
        d.updatedAt = now;
    }
}

void DemoService::setVpnDeviceStatus(qint64 clientId, int deviceId, const QString& status) {
    VpnDevice* d = requireAccount(clientId).vpnDevice(deviceId);
    if (!d)
        throw std::invalid_argument("demo service: no VPN device " + std::to_string(deviceId));
    d->status = status;
    // The revoked flag follows the status exactly: only "revoked" sets it, and any other status
    // clears it.
    d->isRevoked = status == QLatin1String("revoked");
    d->readyAt = {};
    d->updatedAt = nowUtc();
}

void DemoService::setManualUrlsEmpty(qint64 clientId, bool empty) {
    requireAccount(clientId).manualUrlsEmpty = empty;
}

void DemoService::setDeviceLimitNotice(qint64 clientId, std::optional<int> noticeId) {
    requireAccount(clientId).deviceLimitNotice = noticeId;
}

void DemoService::setBroadcastPause(int ms) {
    m_store.broadcastPauseMs = std::max(0, ms);
}

void DemoService::setSupportReplyDelay(int ms) {
    m_store.supportReplyDelayMs = std::max(0, ms);
}

void DemoService::setGeneratedClients(int count) {
    m_store.setGeneratedClientCount(count);
}

void DemoService::setEnvironmentAdmins(const QStringList& entries) {
    m_store.envAdmins = entries;
}

// Held answers go out before the log is cleared. They were built before the store was reset, so
// they carry pre-reset data.
void DemoService::reset() {
    m_store.reset();
    m_auth.clear();
    m_faults.clear();
    releaseAnswers();
    m_log.clear();
}

} // namespace zorvan::demo
