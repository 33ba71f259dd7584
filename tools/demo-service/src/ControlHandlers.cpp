/*
 * Maps each "/_demo/..." control path to a DemoService call, with every route registered as
 * Public. Request fields are read through RequestContext helpers and the local intOr and flag. The
 * first failing check returns its error before the service is touched. Simple actions are wrapped
 * by withBody, which accepts an empty body and answers kOk. Actions that need their own answer, or
 * defaults for missing fields, are member functions. clientId confirms the account exists in the
 * store before any per-client change.
 */
#include "ControlHandlers.h"

#include "DemoService.h"

namespace zorvan::demo {

namespace {
// Built once and returned by copy from every handler that has nothing else to report.
const HttpResponse kOk = HttpResponse::ok(Json{{"ok", true}});

// Optional integer with a default.
std::optional<HttpResponse> intOr(const Json& body, const char* key, qint64 fallback, qint64& out) {
    // A missing key and an explicit null both take the fallback, so {"count": null} gives 1. Any
    // other value must pass RequestContext::integer.
    if (!body.contains(key) || body[key].is_null()) {
        out = fallback;
        return std::nullopt;
    }
    return RequestContext::integer(body, key, out);
}

// Unlike intOr, a missing key is an error here too, and so is a string such as "true". The
// validation error names the key.
std::optional<HttpResponse> flag(const Json& body, const char* key, bool& out) {
    auto it = body.find(key);
    if (it == body.end() || !it->is_boolean())
        return HttpResponse::validation(QString::fromLatin1(key), QStringLiteral("bool expected"));
    out = it->get<bool>();
    return std::nullopt;
}

// A control action that reads a JSON body and answers {"ok": true}.
template <typename F> Router::Handler withBody(F action) {
    return [action](RequestContext& ctx) -> HttpResponse {
        // Starts from an empty object, so an action that reads a required field from it gets that
        // field's usual validation error.
        Json body = Json::object();
        // A blank or whitespace-only body skips parsing, which lets actions like release and reset
        // be posted with no body at all.
        if (!ctx.request.body.trimmed().isEmpty()) {
            if (auto err = ctx.readObject(body))
                return *err;
        }
        // An error from the action is returned unchanged; otherwise the shared {"ok": true}.
        if (auto err = action(body))
            return *err;
        return kOk;
    };
}

Json requestJson(const RecordedRequest& r) {
    // Each header becomes a two-element [name, value] array, in the order r.headers yields them.
    Json headers = Json::array();
    for (const auto& [name, value] : r.headers)
        headers.push_back(Json::array({name.toStdString(), value.toStdString()}));
    return Json{{"method", r.method.toStdString()}, {"path", toStd(r.path)},
                {"query", toStd(r.query)},          {"headers", std::move(headers)},
                {"body", r.body.toStdString()},     {"received_at", isoUtc(r.receivedAt)}};
}
} // namespace

void ControlHandlers::registerRoutes(Router& router) {
    using A = Router::Access;
    // A fixed, hand-written list for scripts to discover the paths. It has to be kept in step with
    // the registrations below by hand.
    router.add("GET", QStringLiteral("/_demo"), A::Public, [](RequestContext&) {
        return HttpResponse::ok(Json{{"paths",
                                      {"POST /_demo/fail",
                                       "POST /_demo/drop",
                                       "POST /_demo/delay",
                                       "POST /_demo/hold",
                                       "POST /_demo/release",
                                       "POST /_demo/clear-faults",
                                       "GET /_demo/requests",
                                       "DELETE /_demo/requests",
                                       "POST /_demo/expire-tokens",
                                       "POST /_demo/access-ttl",
                                       "POST /_demo/cooldown",
                                       "GET /_demo/email-code",
                                       "POST /_demo/telegram-code",
                                       "POST /_demo/subscription",
                                       "POST /_demo/vpn-devices-ready",
                                       "POST /_demo/vpn-provisioning-delay",
                                       "POST /_demo/manual-urls-empty",
                                       "POST /_demo/device-limit-notice",
                                       "POST /_demo/support-reply-delay",
                                       "POST /_demo/generated-clients",
                                       "POST /_demo/reset"}}});
    });
    router.add("POST", QStringLiteral("/_demo/fail"), A::Public,
               [this](RequestContext& c) { return fail(c); });
    router.add("POST", QStringLiteral("/_demo/drop"), A::Public,
               [this](RequestContext& c) { return drop(c); });
    router.add("POST", QStringLiteral("/_demo/delay"), A::Public,
               [this](RequestContext& c) { return delay(c); });
    router.add("POST", QStringLiteral("/_demo/hold"), A::Public,
               withBody([this](const Json& body) -> std::optional<HttpResponse> {
                   QString path, method;
                   if (auto err = RequestContext::text(body, "path", path))
                       return err;
                   if (auto err = RequestContext::optionalText(body, "method", method))
                       return err;
                   m_service.holdAnswers(path, method.toUtf8());
                   return std::nullopt;
               }));
    router.add("POST", QStringLiteral("/_demo/release"), A::Public, withBody([this](const Json&) {
                   m_service.releaseAnswers();
                   return std::optional<HttpResponse>{};
               }));
    router.add("POST", QStringLiteral("/_demo/clear-faults"), A::Public, withBody([this](const Json&) {
                   m_service.clearFaults();
                   return std::optional<HttpResponse>{};
               }));
    router.add("GET", QStringLiteral("/_demo/requests"), A::Public,
               [this](RequestContext& c) { return requests(c); });
    router.add("DELETE", QStringLiteral("/_demo/requests"), A::Public, withBody([this](const Json&) {
                   m_service.clearRequests();
                   return std::optional<HttpResponse>{};
               }));
    router.add("POST", QStringLiteral("/_demo/expire-tokens"), A::Public, withBody([this](const Json&) {
                   m_service.expireAccessTokens();
                   return std::optional<HttpResponse>{};
               }));
    router.add("POST", QStringLiteral("/_demo/access-ttl"), A::Public,
               withBody([this](const Json& body) -> std::optional<HttpResponse> {
                   qint64 seconds = 0;
                   if (auto err = RequestContext::integer(body, "seconds", seconds))
                       return err;
                   m_service.setAccessTokenTtl(int(seconds));
                   return std::nullopt;
               }));
    router.add("POST", QStringLiteral("/_demo/cooldown"), A::Public,
               withBody([this](const Json& body) -> std::optional<HttpResponse> {
                   qint64 seconds = 0;
                   if (auto err = RequestContext::integer(body, "seconds", seconds))
                       return err;
                   m_service.setEmailCodeCooldown(int(seconds));
                   return std::nullopt;
               }));
    router.add("GET", QStringLiteral("/_demo/email-code"), A::Public, [this](RequestContext& ctx) {
        // The address is trimmed and lower-cased before lookup. An address with no code answers
        // "code": null, because lastEmailCode yields an empty string.
        const QString email = ctx.request.queryItem(QStringLiteral("email")).trimmed().toLower();
        const QString code = m_service.lastEmailCode(email);
        return HttpResponse::ok(
            Json{{"email", toStd(email)}, {"code", code.isEmpty() ? Json() : Json(toStd(code))}});
    });
    router.add("POST", QStringLiteral("/_demo/telegram-code"), A::Public,
               [this](RequestContext& c) { return telegramCode(c); });
    router.add("POST", QStringLiteral("/_demo/subscription"), A::Public,
               [this](RequestContext& c) { return subscription(c); });
    router.add("POST", QStringLiteral("/_demo/vpn-devices-ready"), A::Public,
               withBody([this](const Json& body) -> std::optional<HttpResponse> {
                   qint64 id = 0;
                   bool ready = false;
                   if (auto err = clientId(body, id))
                       return err;
                   if (auto err = flag(body, "ready", ready))
                       return err;
                   m_service.setVpnDevicesReady(id, ready);
                   return std::nullopt;
               }));
    router.add("POST", QStringLiteral("/_demo/vpn-provisioning-delay"), A::Public,
               withBody([this](const Json& body) -> std::optional<HttpResponse> {
                   qint64 ms = 0;
                   if (auto err = RequestContext::integer(body, "ms", ms))
                       return err;
                   m_service.setVpnProvisioningDelay(int(ms));
                   return std::nullopt;
               }));
    router.add("POST", QStringLiteral("/_demo/manual-urls-empty"), A::Public,
               withBody([this](const Json& body) -> std::optional<HttpResponse> {
                   qint64 id = 0;
                   bool empty = false;
                   if (auto err = clientId(body, id))
                       return err;
                   if (auto err = flag(body, "empty", empty))
                       return err;
                   m_service.setManualUrlsEmpty(id, empty);
                   return std::nullopt;
               }));
    router.add("POST", QStringLiteral("/_demo/device-limit-notice"), A::Public,
               withBody([this](const Json& body) -> std::optional<HttpResponse> {
                   qint64 id = 0;
                   if (auto err = clientId(body, id))
                       return err;
                   // Absent or null "id" leaves `notice` empty, so setDeviceLimitNotice receives
                   // std::nullopt. Any other value must be an integer.
                   std::optional<int> notice;
                   if (body.contains("id") && !body["id"].is_null()) {
                       qint64 value = 0;
                       if (auto err = RequestContext::integer(body, "id", value))
                           return err;
                       notice = int(value);
                   }
                   m_service.setDeviceLimitNotice(id, notice);
                   return std::nullopt;
               }));
    router.add("POST", QStringLiteral("/_demo/support-reply-delay"), A::Public,
               withBody([this](const Json& body) -> std::optional<HttpResponse> {
                   qint64 ms = 0;
                   if (auto err = RequestContext::integer(body, "ms", ms))
                       return err;
                   m_service.setSupportReplyDelay(int(ms));
                   return std::nullopt;
               }));
    router.add("POST", QStringLiteral("/_demo/generated-clients"), A::Public,
               withBody([this](const Json& body) -> std::optional<HttpResponse> {
                   qint64 count = 0;
                   if (auto err = RequestContext::integer(body, "count", count))
                       return err;
                   // The range is checked on the 64-bit value before narrowing to int, so only 0
                   // to 1000000 ever reaches setGeneratedClients.
                   if (count < 0 || count > 1000000)
                       return HttpResponse::validation(QStringLiteral("count"),
                                                       QStringLiteral("0 to 1000000"));
                   m_service.setGeneratedClients(int(count));
                   return std::nullopt;
               }));
    router.add("POST", QStringLiteral("/_demo/reset"), A::Public, withBody([this](const Json&) {
                   m_service.reset();
                   return std::optional<HttpResponse>{};
               }));
}

// Field validation comes first. Only a well-formed id that has no account in the store gets the
// 404 answer.
std::optional<HttpResponse> ControlHandlers::clientId(const Json& body, qint64& out) {
    if (auto err = RequestContext::integer(body, "client_id", out))
        return err;
    if (!m_service.store().account(out))
        return HttpResponse::error(404, QStringLiteral("Клиент не найден"));
    return std::nullopt;
}

// Unlike withBody routes, the body goes through readObject every time. "path" is required, "count"
// defaults to 1 and "status" to 500. The status range is checked only after every field has been
// read.
HttpResponse ControlHandlers::fail(RequestContext& ctx) {
    Json body;
    QString path, method, raw, contentType;
    qint64 count = 1, status = 500;
    if (auto err = ctx.readObject(body))
        return *err;
    if (auto err = RequestContext::text(body, "path", path))
        return *err;
    if (auto err = intOr(body, "count", 1, count))
        return *err;
    if (auto err = intOr(body, "status", 500, status))
        return *err;
    if (auto err = RequestContext::optionalText(body, "method", method))
        return *err;
    if (auto err = RequestContext::optionalText(body, "raw_body", raw))
        return *err;
    if (auto err = RequestContext::optionalText(body, "content_type", contentType))
        return *err;
    if (status < 100 || status > 599)
        return HttpResponse::error(400, QStringLiteral("status вне диапазона 100–599"));
    // A non-null raw_body selects the raw variant, sent with the given content_type or a UTF-8
    // text/plain default. Otherwise the JSON under "body" goes to failNext, or JSON null when
    // absent. {"path":"/x","status":503} thus gives failNext("/x", 1, 503, null, "").
    if (!raw.isNull()) {
        m_service.failNextRaw(path, int(count), int(status), raw.toUtf8(),
                              contentType.isNull() ? QByteArray("text/plain; charset=utf-8")
                                                   : contentType.toUtf8(),
                              method.toUtf8());
    } else {
        m_service.failNext(path, int(count), int(status), body.value("body", Json()), method.toUtf8());
    }
    return kOk;
}

// Same field rules as fail: "path" required, "count" defaulting to 1, and an optional method.
HttpResponse ControlHandlers::drop(RequestContext& ctx) {
    Json body;
    QString path, method;
    qint64 count = 1;
    if (auto err = ctx.readObject(body))
        return *err;
    if (auto err = RequestContext::text(body, "path", path))
        return *err;
    if (auto err = intOr(body, "count", 1, count))
        return *err;
    if (auto err = RequestContext::optionalText(body, "method", method))
        return *err;
    m_service.dropNext(path, int(count), method.toUtf8());
    return kOk;
}

// Here "ms" is required, with no default.
HttpResponse ControlHandlers::delay(RequestContext& ctx) {
    Json body;
    QString path, method;
    qint64 ms = 0;
    if (auto err = ctx.readObject(body))
        return *err;
    if (auto err = RequestContext::text(body, "path", path))
        return *err;
    if (auto err = RequestContext::integer(body, "ms", ms))
        return *err;
    if (auto err = RequestContext::optionalText(body, "method", method))
        return *err;
    m_service.setDelay(path, int(ms), method.toUtf8());
    return kOk;
}

HttpResponse ControlHandlers::requests(RequestContext& ctx) {
    const QString path = ctx.request.queryItem(QStringLiteral("path"));
    const QByteArray method = ctx.request.queryItem(QStringLiteral("method")).toUtf8();
    // With a path, the service filters by method and path itself. Without one, every request is
    // fetched and the method filter is applied below.
    const QList<RecordedRequest> all =
        path.isEmpty() ? m_service.requests() : m_service.requests(method, path);
    Json list = Json::array();
    for (const RecordedRequest& r : all) {
        // Method matching ignores case, so ?method=post keeps recorded POST requests. "count" is
        // the number left after filtering.
        if (path.isEmpty() && !method.isEmpty() && r.method.compare(method, Qt::CaseInsensitive) != 0)
            continue;
        list.push_back(requestJson(r));
    }
    const auto count = list.size();
    return HttpResponse::ok(Json{{"count", count}, {"requests", std::move(list)}});
}

HttpResponse ControlHandlers::telegramCode(RequestContext& ctx) {
    Json body;
    qint64 id = 0;
    if (auto err = ctx.readObject(body))
        return *err;
    if (auto err = clientId(body, id))
        return *err;
    // Answers with the issued code instead of kOk, so a script can use it to sign in.
    return HttpResponse::ok(Json{{"code", toStd(m_service.issueTelegramCode(id))}});
}

HttpResponse ControlHandlers::subscription(RequestContext& ctx) {
    Json body;
    // Defaults: 20 days left, expired 3 days ago, and max_devices 0, which leaves the device limit
    // as it is. Only the value matching the state is used: days_left for "active" and days_ago for
    // "expired".
    qint64 id = 0, days = 20, daysAgo = 3, maxDevices = 0;
    QString state, plan;
    if (auto err = ctx.readObject(body))
        return *err;
    if (auto err = clientId(body, id))
        return *err;
    if (auto err = RequestContext::text(body, "state", state))
        return *err;
    if (auto err = intOr(body, "days_left", 20, days))
        return *err;
    if (auto err = intOr(body, "days_ago", 3, daysAgo))
        return *err;
    if (auto err = intOr(body, "max_devices", 0, maxDevices))
        return *err;
    if (auto err = RequestContext::optionalText(body, "plan_code", plan))
        return *err;
    bool paid = true;
    // "paid" defaults to true, but when the key is present it must be a boolean.
    if (body.contains("paid")) {
        if (auto err = flag(body, "paid", paid))
            return *err;
    }
    // An unknown state answers 400 before any setter runs, but only after client_id and every
    // other field have been validated.
    if (state == QLatin1String("active"))
        m_service.setSubscriptionActive(id, int(days), paid);
    else if (state == QLatin1String("inactive"))
        m_service.setSubscriptionInactive(id);
    else if (state == QLatin1String("expired"))
        m_service.setSubscriptionExpired(id, int(daysAgo));
    else
        return HttpResponse::error(400, QStringLiteral("state: active, inactive или expired"));
    // Reads back the state the setter produced, applies max_devices when positive and plan_code
    // when given, then stores it again. {"client_id":7,"state":"expired"} thus calls
    // setSubscriptionExpired(7, 3) and keeps the plan.
    SubscriptionState s = m_service.subscription(id);
    if (maxDevices > 0)
        s.maxDevices = int(maxDevices);
    if (!plan.isNull())
        s.planCode = plan;
    m_service.setSubscription(id, s);
    // The answer is rendered against the current UTC wall-clock time.
    return HttpResponse::ok(Json{{"subscription", s.toJson(QDateTime::currentDateTimeUtc())}});
}

} // namespace zorvan::demo
