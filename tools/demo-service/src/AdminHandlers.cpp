/*
 * HTTP handlers for the administration API of the demo service, working on the in-memory store
 * reached through m_deps.store. registerRoutes binds each method and path to a member function
 * wrapped by adminOnly, so every route needs a bearer token and is refused with 403 before the
 * member runs unless the store counts the caller as an administrator. Each handler reads path
 * parameters, query items, the JSON body and the request time from RequestContext, looks up or
 * changes accounts, tickets, payments and administrator records, and builds a JSON answer.
 * Handlers that change data add an audit entry in the caller's name. Accounts are settled at the
 * request time before they are read through targetClient or the ticket handlers, and the traffic
 * figures are advanced first.
 */
#include "AdminHandlers.h"

#include "DemoStore.h"
#include "EmailAddress.h"
#include "TrafficAnswer.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace zorvan::demo {

namespace {

// Shared 404 texts for a client id or ticket id that matches nothing.
const QString kNoClient = QStringLiteral("Клиент не найден");
const QString kNoTicket = QStringLiteral("Тикет не найден");

// Whole roubles as an integer, anything else with its fraction.
Json money(double amount) {
    // A whole amount such as 1500.0 becomes the integer 1500, and 1499.5 stays 1499.5. Other
    // amounts are rounded to cents, so 1499.999 gives round(149999.9) / 100 = 1500.0 as a double.
    // The 1e15 bound keeps the cast within qint64 range.
    if (std::floor(amount) == amount && std::abs(amount) < 1e15)
        return qint64(amount);
    return std::round(amount * 100) / 100;
}

// Access counts as on only when the account is enabled and its subscription is active at the given
// time, the same rule Account::toClientJson uses.
bool accessOn(const Account& a, const QDateTime& now) {
    return a.isEnabled && a.subscription.isActiveAt(now);
}

// The short client form used by the list and by the client card; empty text fields become JSON
// null rather than empty strings.
Json clientRowJson(const Account& a, const QDateTime& now) {
    const bool on = accessOn(a, now);
    return Json{{"id", a.id},
                {"telegram_id", a.telegramId.isEmpty() ? Json(nullptr) : Json(toStd(a.telegramId))},
                {"email", a.email.isEmpty() ? Json(nullptr) : Json(toStd(a.email))},
                {"full_name", a.fullName.isEmpty() ? Json(nullptr) : Json(toStd(a.fullName))},
                {"status", toStd(a.status)},
                {"is_active", on},
                {"is_paid", on && a.subscription.paid},
                {"paid_until", isoUtc(a.subscription.paidUntil)},
                {"plan_code", optText(a.subscription.planCode)},
                {"created_at", isoUtc(a.createdAt)}};
}

Json ticketJson(const SupportTicket& t, const Account& owner) {
    return Json{
        {"id", t.id},
        {"client_id", owner.id},
        {"subject", toStd(t.subject)},
        {"status", toStd(t.status)},
        {"created_at", isoUtc(t.createdAt)},
        {"last_message_at", isoUtc(t.lastMessageAt())},
        {"closed_at", t.status == QLatin1String("closed") ? isoUtc(t.closedAt) : Json(nullptr)},
        {"client",
         {{"id", owner.id},
          {"full_name", owner.fullName.isEmpty() ? Json(nullptr) : Json(toStd(owner.fullName))},
          {"email", owner.email.isEmpty() ? Json(nullptr) : Json(toStd(owner.email))},
          {"telegram_id", owner.telegramId.isEmpty() ? Json(nullptr) : Json(toStd(owner.telegramId))}}}};
}

QString monthKey(const QDateTime& t) {
    // The key is always taken in UTC, so a payment made shortly after local midnight on the first
    // of a month counts in the previous month when the local zone is ahead of UTC.
    return t.toUTC().toString(QStringLiteral("yyyy-MM"));
}

bool inLast(const QDateTime& t, const QDateTime& now, qint64 seconds) {
    // True only for a valid time that is not in the future and is strictly less than the given
    // number of seconds old; with 86400, a time exactly 24 hours back is excluded.
    return t.isValid() && t <= now && t.secsTo(now) < seconds;
}

std::optional<HttpResponse> optionalBodyText(const Json& body, const char* key, QString& out) {
    if (auto err = RequestContext::optionalText(body, key, out))
        return err;
    // After a successful read the value is trimmed, so text made only of spaces counts as empty
    // for the checks that follow.
    out = out.trimmed();
    return std::nullopt;
}

} // namespace

Router::Handler AdminHandlers::adminOnly(HttpResponse (AdminHandlers::*handler)(RequestContext&)) {
    // The lambda keeps this and the member pointer, and checks admin rights on every call rather
    // than once at registration.
    return [this, handler](RequestContext& ctx) {
        if (!m_deps.store.isAdmin(*ctx.account))
            return HttpResponse::error(403, QStringLiteral("Недостаточно прав: нужен доступ администратора"));
        return (this->*handler)(ctx);
    };
}

void AdminHandlers::registerRoutes(Router& router) {
    using A = Router::Access;
    using H = AdminHandlers;
    // Every route uses bearer access, and a {id} segment of the path arrives as ctx.params, read
    // as the first element by the handlers.
    router.add("GET", QStringLiteral("/admin/stats"), A::Bearer, adminOnly(&H::stats));
    router.add("GET", QStringLiteral("/admin/traffic"), A::Bearer, adminOnly(&H::traffic));
    router.add("GET", QStringLiteral("/admin/clients"), A::Bearer, adminOnly(&H::listClients));
    router.add("GET", QStringLiteral("/admin/clients/{id}"), A::Bearer, adminOnly(&H::client));
    router.add("GET", QStringLiteral("/admin/clients/{id}/traffic-history"), A::Bearer,
               adminOnly(&H::trafficHistory));
    router.add("POST", QStringLiteral("/admin/clients/{id}/grant-days"), A::Bearer, adminOnly(&H::grantDays));
    router.add("POST", QStringLiteral("/admin/clients/{id}/max-devices"), A::Bearer,
               adminOnly(&H::maxDevices));
    router.add("POST", QStringLiteral("/admin/clients/{id}/deactivate"), A::Bearer,
               adminOnly(&H::deactivate));
    router.add("GET", QStringLiteral("/admin/tickets"), A::Bearer, adminOnly(&H::listTickets));
    router.add("GET", QStringLiteral("/admin/tickets/{id}"), A::Bearer, adminOnly(&H::ticket));
    router.add("POST", QStringLiteral("/admin/tickets/{id}/messages"), A::Bearer, adminOnly(&H::replyTicket));
    router.add("POST", QStringLiteral("/admin/tickets/{id}/close"), A::Bearer, adminOnly(&H::closeTicket));
    router.add("POST", QStringLiteral("/admin/broadcast"), A::Bearer, adminOnly(&H::broadcast));
    router.add("GET", QStringLiteral("/admin/payments/months"), A::Bearer, adminOnly(&H::paymentMonths));
    router.add("GET", QStringLiteral("/admin/payments"), A::Bearer, adminOnly(&H::monthPayments));
    router.add("GET", QStringLiteral("/admin/audit"), A::Bearer, adminOnly(&H::audit));
    router.add("GET", QStringLiteral("/admin/admins"), A::Bearer, adminOnly(&H::listAdmins));
    router.add("POST", QStringLiteral("/admin/admins"), A::Bearer, adminOnly(&H::addAdmin));
    router.add("POST", QStringLiteral("/admin/admins/{id}/delete"), A::Bearer, adminOnly(&H::removeAdmin));
}

Account* AdminHandlers::targetClient(RequestContext& ctx) {
    // A non-numeric id converts to 0 through toLongLong. A found account is settled at the request
    // time first, so callers see its current state; a null result is turned into a 404 by each
    // caller.
    Account* account = m_deps.store.account(ctx.params.value(0).toLongLong());
    if (account)
        m_deps.store.settle(*account, ctx.now);
    return account;
}

SupportTicket* AdminHandlers::findTicket(int ticketId, Account** owner) {
    // Ticket ids are searched through every account in the store's order, and the first match
    // wins; owner is written only when a ticket is found.
    for (auto& [id, account] : m_deps.store.accounts()) {
        if (SupportTicket* t = account.ticket(ticketId)) {
            *owner = &account;
            return t;
        }
    }
    return nullptr;
}

// ---- statistics and traffic

HttpResponse AdminHandlers::stats(RequestContext& ctx) {
    const QDateTime& now = ctx.now;
    qint64 total = 0, active = 0, trial = 0, expiring = 0, expired = 0;
    qint64 actDay = 0, actWeek = 0, actMonth = 0, paymentsMonth = 0;
    double revDay = 0, revWeek = 0, revMonth = 0;
    for (const auto& [id, a] : m_deps.store.accounts()) {
        ++total;
        const SubscriptionState& s = a.subscription;
        // Among accounts with access on, the unpaid ones count as trial, and those whose
        // paid-until is at most three days ahead count as expiring: 2 days ahead is 172800 s,
        // which is within 259200 s.
        if (accessOn(a, now)) {
            ++active;
            trial += s.paid ? 0 : 1;
            expiring += s.paidUntil.isValid() && now.secsTo(s.paidUntil) <= 3 * 86400 ? 1 : 0;
        } else if (s.active && s.isExpired(now)) {
            ++expired;
        }
        // Activations combine unpaid accounts on a trial plan created in the window with succeeded
        // payments made in it.
        if (!s.paid && s.planCode.startsWith(QLatin1String("trial"))) {
            actDay += inLast(a.createdAt, now, 86400) ? 1 : 0;
            actWeek += inLast(a.createdAt, now, 7 * 86400) ? 1 : 0;
            actMonth += inLast(a.createdAt, now, 30 * 86400) ? 1 : 0;
        }
        for (const ClientPayment& p : a.payments) {
            if (p.status != QLatin1String("succeeded"))
                continue;
            // The three windows nest, so a succeeded payment from the last hour is counted in the
            // day, the week and the month at once.
            if (inLast(p.createdAt, now, 86400)) {
                ++actDay;
                revDay += p.amount;
            }
            if (inLast(p.createdAt, now, 7 * 86400)) {
                ++actWeek;
                revWeek += p.amount;
            }
            if (inLast(p.createdAt, now, 30 * 86400)) {
                ++actMonth;
                ++paymentsMonth;
                revMonth += p.amount;
            }
        }
    }
    return HttpResponse::ok(Json{{"stats",
                                  {{"total_clients", total},
                                   {"active_clients", active},
                                   {"trial_clients", trial},
                                   {"expiring_clients", expiring},
                                   {"expired_clients", expired},
                                   {"activations_today", actDay},
                                   {"activations_week", actWeek},
                                   {"activations_month", actMonth},
                                   {"payments_month", paymentsMonth},
                                   {"revenue_today", money(revDay)},
                                   {"revenue_week", money(revWeek)},
                                   {"revenue_month", money(revMonth)}}}});
}

HttpResponse AdminHandlers::traffic(RequestContext& ctx) {
    // Traffic is advanced to the request time before the answer is built, so the figures are
    // current; the body is JSON text made by trafficAnswerText and sent as is.
    m_deps.store.advanceTraffic(ctx.now);
    return HttpResponse::raw(200, trafficAnswerText(m_deps.store, ctx.now), "application/json");
}

HttpResponse AdminHandlers::trafficHistory(RequestContext& ctx) {
    m_deps.store.advanceTraffic(ctx.now);
    const Account* a = targetClient(ctx);
    if (!a)
        return HttpResponse::error(404, kNoClient);
    Json history = Json::array();
    // The history is returned in the reverse of the order it is kept in.
    for (auto it = a->traffic.history.rbegin(); it != a->traffic.history.rend(); ++it) {
        history.push_back(Json{{"observed_at", isoUtc(it->observedAt)},
                               {"online", it->online},
                               {"ip_count", it->ipCount},
                               {"max_devices", it->maxDevices},
                               {"exceeded", it->exceeded}});
    }
    return HttpResponse::ok(Json{{"history", std::move(history)}});
}

// ---- clients

HttpResponse AdminHandlers::listClients(RequestContext& ctx) {
    const QString search = ctx.request.queryItem(QStringLiteral("search")).trimmed();
    QString idSearch = search;
    // A leading '#' is dropped only for the id comparison: "#42" matches client 42, while name,
    // e-mail and Telegram matching still use "#42". The Telegram match is case-sensitive, and an
    // empty search lists every client.
    if (idSearch.startsWith(QLatin1Char('#')))
        idSearch.remove(0, 1);
    std::vector<const Account*> found;
    for (const auto& [id, a] : m_deps.store.accounts()) {
        const bool matches = search.isEmpty() || QString::number(a.id) == idSearch ||
                             a.fullName.contains(search, Qt::CaseInsensitive) ||
                             a.email.contains(search, Qt::CaseInsensitive) || a.telegramId.contains(search);
        if (matches)
            found.push_back(&a);
    }
    // Newest accounts first; stable_sort keeps the store's order for accounts created at the same
    // time.
    std::stable_sort(found.begin(), found.end(),
                     [](const Account* x, const Account* y) { return x->createdAt > y->createdAt; });
    Json clients = Json::array();
    for (const Account* a : found)
        clients.push_back(clientRowJson(*a, ctx.now));
    return HttpResponse::ok(Json{{"clients", std::move(clients)}});
}

HttpResponse AdminHandlers::client(RequestContext& ctx) {
    const Account* a = targetClient(ctx);
    if (!a)
        return HttpResponse::error(404, kNoClient);
    const SubscriptionState& s = a->subscription;
    const qint64 seconds = s.secondsLeft(ctx.now);
    Json subscription{{"is_active", accessOn(*a, ctx.now)},
                      {"is_paid", s.paid},
                      {"paid_until", isoUtc(s.paidUntil)},
                      {"is_expired", s.isExpired(ctx.now)},
                      {"days_left", s.paidUntil.isValid() ? Json(seconds / 86400) : Json(nullptr)},
                      {"plan_code", optText(s.planCode)},
                      {"max_devices", s.maxDevices}};
    Json devices = Json::array();
    for (const LoginSession& d : a->sessions) {
        devices.push_back(Json{{"id", d.id},
                               {"platform", optText(d.platform)},
                               {"device_name", optText(d.deviceName)},
                               {"app_version", optText(d.appVersion)},
                               {"is_active", !d.isRevoked && inLast(d.lastSeenAt, ctx.now, 30 * 86400)},
                               {"is_revoked", d.isRevoked},
                               {"last_seen_at", isoUtc(d.lastSeenAt)}});
    }
    std::vector<const ClientPayment*> payments;
    for (const ClientPayment& p : a->payments)
        payments.push_back(&p);
    // The client's payments are listed newest first, without filtering by status.
    std::stable_sort(payments.begin(), payments.end(), [](const ClientPayment* x, const ClientPayment* y) {
        return x->createdAt > y->createdAt;
    });
    Json paymentList = Json::array();
    for (const ClientPayment* p : payments) {
        paymentList.push_back(Json{{"id", p->id},
                                   {"amount", money(p->amount)},
                                   {"months", p->months},
                                   {"status", toStd(p->status)},
                                   {"created_at", isoUtc(p->createdAt)}});
    }
    return HttpResponse::ok(Json{{"client", clientRowJson(*a, ctx.now)},
                                 {"subscription", std::move(subscription)},
                                 {"devices", std::move(devices)},
                                 {"payments", std::move(paymentList)},
                                 {"notes", a->notes.isEmpty() ? Json(nullptr) : Json(toStd(a->notes))}});
}

HttpResponse AdminHandlers::grantDays(RequestContext& ctx) {
    Account* a = targetClient(ctx);
    if (!a)
        return HttpResponse::error(404, kNoClient);
    Json body;
    qint64 days = 0;
    if (auto err = ctx.readObject(body))
        return *err;
    if (auto err = RequestContext::integer(body, "days", days))
        return *err;
    // The range is checked before anything changes, so a rejected request leaves the subscription
    // untouched.
    if (days < 1 || days > kMaxGrantDays)
        return HttpResponse::error(400, QStringLiteral("Количество дней: от 1 до 3650"));
    SubscriptionState& s = a->subscription;
    // Days are added to the current paid-until while access is on, otherwise to now: active until
    // now + 10 days plus 30 granted gives now + 40 days, and a lapsed account gets now + 30 days.
    const QDateTime from = s.isActiveAt(ctx.now) && s.paidUntil.isValid() ? s.paidUntil : ctx.now;
    s.active = true;
    s.paidUntil = from.addDays(days);
    // A subscription without a plan is labelled "gift"; an existing plan code is kept.
    if (s.planCode.isEmpty())
        s.planCode = QStringLiteral("gift");
    a->updatedAt = ctx.now;
    m_deps.store.recordAudit(*ctx.account, QStringLiteral("grant_days"), a->id, QString::number(days),
                             ctx.now);
    return HttpResponse::ok(Json{{"ok", true}, {"paid_until", isoUtc(s.paidUntil)}});
}

HttpResponse AdminHandlers::maxDevices(RequestContext& ctx) {
    Account* a = targetClient(ctx);
    if (!a)
        return HttpResponse::error(404, kNoClient);
    Json body;
    qint64 limit = 0;
    if (auto err = ctx.readObject(body))
        return *err;
    if (auto err = RequestContext::integer(body, "max_devices", limit))
        return *err;
    if (limit < 1 || limit > kMaxDevices)
        return HttpResponse::error(400, QStringLiteral("Лимит устройств: от 1 до 50"));
    // The cast to int is exact because the value was range-checked above.
    a->subscription.maxDevices = int(limit);
    a->updatedAt = ctx.now;
    m_deps.store.recordAudit(*ctx.account, QStringLiteral("set_max_devices"), a->id, QString::number(limit),
                             ctx.now);
    return HttpResponse::ok(Json{{"ok", true}, {"max_devices", limit}});
}

HttpResponse AdminHandlers::deactivate(RequestContext& ctx) {
    Account* a = targetClient(ctx);
    if (!a)
        return HttpResponse::error(404, kNoClient);
    // Only the active flag and the online mark are cleared; paid-until is kept, so access is off
    // from now on. Repeated calls succeed again and add another audit entry each time.
    a->subscription.active = false;
    a->traffic.onlineNow = false;
    a->updatedAt = ctx.now;
    m_deps.store.recordAudit(*ctx.account, QStringLiteral("deactivate"), a->id, QString(), ctx.now);
    return HttpResponse::ok(Json{{"ok", true}});
}

// ---- tickets

HttpResponse AdminHandlers::listTickets(RequestContext& ctx) {
    const QString status = ctx.request.queryItem(QStringLiteral("status")).trimmed();
    std::vector<std::pair<const SupportTicket*, const Account*>> found;
    qint64 openCount = 0;
    for (auto& [id, account] : m_deps.store.accounts()) {
        // Each account is settled before its tickets are read, as targetClient does for a single
        // client.
        m_deps.store.settle(account, ctx.now);
        for (const SupportTicket& t : account.tickets) {
            // open_count covers every open ticket, whatever the status filter; the filter compares
            // the whole status text exactly.
            openCount += t.status == QLatin1String("open") ? 1 : 0;
            if (status.isEmpty() || t.status == status)
                found.emplace_back(&t, &account);
        }
    }
    // Tickets with the newest last message come first.
    std::stable_sort(found.begin(), found.end(), [](const auto& x, const auto& y) {
        return x.first->lastMessageAt() > y.first->lastMessageAt();
    });
    Json tickets = Json::array();
    for (const auto& [t, owner] : found)
        tickets.push_back(ticketJson(*t, *owner));
    return HttpResponse::ok(Json{{"open_count", openCount}, {"tickets", std::move(tickets)}});
}

HttpResponse AdminHandlers::ticket(RequestContext& ctx) {
    Account* owner = nullptr;
    const SupportTicket* t = findTicket(ctx.intParam(0), &owner);
    if (!t)
        return HttpResponse::error(404, kNoTicket);
    // The owner is settled after the ticket is found, before its messages are listed.
    m_deps.store.settle(*owner, ctx.now);
    Json messages = Json::array();
    for (const SupportTicket::Message& m : t->messages) {
        messages.push_back(Json{{"id", m.id},
                                {"author_role", m.authorRole == QLatin1String("client") ? "client" : "admin"},
                                {"body", toStd(m.body)},
                                {"created_at", isoUtc(m.createdAt)}});
    }
    return HttpResponse::ok(Json{{"ticket", ticketJson(*t, *owner)}, {"messages", std::move(messages)}});
}

HttpResponse AdminHandlers::replyTicket(RequestContext& ctx) {
    Account* owner = nullptr;
    SupportTicket* t = findTicket(ctx.intParam(0), &owner);
    if (!t)
        return HttpResponse::error(404, kNoTicket);
    Json body;
    QString message;
    if (auto err = ctx.readObject(body))
        return *err;
    if (auto err = RequestContext::text(body, "message", message))
        return *err;
    message = message.trimmed();
    if (message.isEmpty())
        return HttpResponse::error(400, QStringLiteral("Напишите ответ"));
    if (message.size() > kMaxMessage)
        return HttpResponse::error(400, QStringLiteral("Ответ не длиннее 4000 символов"));
    // The message id comes from the store's shared id counter.
    t->messages.push_back({m_deps.store.nextId(), QStringLiteral("support"), message, ctx.now});
    // A reply marks the ticket as answered, clears its reply deadline and clears closedAt, so
    // replying to a closed ticket reopens it as answered. The answer is 201.
    t->status = QStringLiteral("answered");
    t->replyDueAt = {};
    t->closedAt = {};
    m_deps.store.recordAudit(*ctx.account, QStringLiteral("ticket_reply"), owner->id,
                             QStringLiteral("тикет #%1").arg(t->id), ctx.now);
    return HttpResponse::json(201, Json{{"ok", true}});
}

HttpResponse AdminHandlers::closeTicket(RequestContext& ctx) {
    Account* owner = nullptr;
    SupportTicket* t = findTicket(ctx.intParam(0), &owner);
    if (!t)
        return HttpResponse::error(404, kNoTicket);
    // Closing an already closed ticket gives 409 and leaves its closedAt unchanged.
    if (t->status == QLatin1String("closed"))
        return HttpResponse::error(409, QStringLiteral("Тикет уже закрыт"));
    t->status = QStringLiteral("closed");
    t->closedAt = ctx.now;
    t->replyDueAt = {};
    m_deps.store.recordAudit(*ctx.account, QStringLiteral("ticket_close"), owner->id,
                             QStringLiteral("тикет #%1").arg(t->id), ctx.now);
    return HttpResponse::ok(Json{{"ok", true}});
}

// ---- broadcast and payments

HttpResponse AdminHandlers::broadcast(RequestContext& ctx) {
    Json body;
    QString message, audience;
    if (auto err = ctx.readObject(body))
        return *err;
    if (auto err = RequestContext::text(body, "message", message))
        return *err;
    if (auto err = RequestContext::text(body, "audience", audience))
        return *err;
    message = message.trimmed();
    if (message.size() < 3)
        return HttpResponse::error(400, QStringLiteral("Сообщение должно быть не короче 3 символов"));
    if (message.size() > kMaxMessage)
        return HttpResponse::error(400, QStringLiteral("Сообщение не длиннее 4000 символов"));
    // The audience must be exactly "all" or "active"; unlike the message, it is not trimmed.
    if (audience != QLatin1String("all") && audience != QLatin1String("active"))
        return HttpResponse::error(400, QStringLiteral("Аудитория: all или active"));
    qint64 total = 0, failed = 0;
    for (const auto& [id, a] : m_deps.store.accounts()) {
        // Only accounts with a Telegram id are counted, and with "active" only those whose access
        // is on.
        if (a.telegramId.isEmpty() || (audience == QLatin1String("active") && !accessOn(a, ctx.now)))
            continue;
        ++total;
        // Some clients have blocked the bot.
        failed += a.id % 37 == 0 ? 1 : 0;
    }
    m_deps.store.recordAudit(*ctx.account, QStringLiteral("broadcast"), std::nullopt,
                             QStringLiteral("audience=%1, sent=%2, failed=%3")
                                 .arg(audience, QString::number(total - failed), QString::number(failed)),
                             ctx.now);
    return HttpResponse::ok(Json{{"sent", total - failed}, {"failed", failed}, {"total", total}});
}

HttpResponse AdminHandlers::paymentMonths(RequestContext&) {
    struct Sum {
        qint64 count = 0;
        double total = 0;
    };
    // std::greater orders the keys descending, and since yyyy-MM keys sort as text in calendar
    // order, the newest month comes first.
    std::map<QString, Sum, std::greater<>> months;
    for (const auto& [id, a] : m_deps.store.accounts()) {
        for (const ClientPayment& p : a.payments) {
            if (p.status != QLatin1String("succeeded"))
                continue;
            // operator[] creates a zero sum the first time a month is seen.
            Sum& sum = months[monthKey(p.createdAt)];
            ++sum.count;
            sum.total += p.amount;
        }
    }
    Json list = Json::array();
    for (const auto& [month, sum] : months)
        list.push_back(Json{{"month", toStd(month)}, {"count", sum.count}, {"total", money(sum.total)}});
    return HttpResponse::ok(Json{{"months", std::move(list)}});
}

HttpResponse AdminHandlers::monthPayments(RequestContext& ctx) {
    const QString month = ctx.request.queryItem(QStringLiteral("month"));
    // A missing or empty month gives a validation error on the "month" field. The value must equal
    // the UTC key exactly, so a month written without its leading zero matches nothing.
    if (month.isEmpty())
        return HttpResponse::validation(QStringLiteral("month"), QStringLiteral("field required"));
    std::vector<std::pair<const ClientPayment*, const Account*>> found;
    double total = 0;
    for (const auto& [id, a] : m_deps.store.accounts()) {
        for (const ClientPayment& p : a.payments) {
            if (p.status == QLatin1String("succeeded") && monthKey(p.createdAt) == month) {
                found.emplace_back(&p, &a);
                total += p.amount;
            }
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& x, const auto& y) { return x.first->createdAt > y.first->createdAt; });
    Json payments = Json::array();
    for (const auto& [p, a] : found) {
        payments.push_back(Json{
            {"id", p->id},
            {"created_at", isoUtc(p->createdAt)},
            {"amount", money(p->amount)},
            {"months", p->months},
            {"client_id", a->id},
            {"client_name", a->fullName.isEmpty() ? Json(nullptr) : Json(toStd(a->fullName))},
            {"client_email", a->email.isEmpty() ? Json(nullptr) : Json(toStd(a->email))},
            {"client_telegram_id", a->telegramId.isEmpty() ? Json(nullptr) : Json(toStd(a->telegramId))}});
    }
    // count is the number of succeeded payments found, and total is their summed amount formatted
    // by money.
    return HttpResponse::ok(Json{{"month", toStd(month)},
                                 {"count", qint64(found.size())},
                                 {"total", money(total)},
                                 {"payments", std::move(payments)}});
}

// ---- audit log and administrators

HttpResponse AdminHandlers::audit(RequestContext&) {
    Json entries = Json::array();
    const std::vector<AuditEntry>& log = m_deps.store.audit();
    // The log is returned newest entry first by walking it backwards.
    for (auto it = log.rbegin(); it != log.rend(); ++it) {
        entries.push_back(
            Json{{"id", it->id},
                 {"admin", toStd(it->admin)},
                 {"action", toStd(it->action)},
                 {"target_client_id", it->targetClientId ? Json(*it->targetClientId) : Json(nullptr)},
                 {"details", it->details.isEmpty() ? Json(nullptr) : Json(toStd(it->details))},
                 {"created_at", isoUtc(it->createdAt)}});
    }
    return HttpResponse::ok(Json{{"entries", std::move(entries)}});
}

HttpResponse AdminHandlers::listAdmins(RequestContext&) {
    Json admins = Json::array();
    for (const QString& entry : m_deps.store.envAdmins) {
        // Administrators from the environment come first, with no id and not removable; an entry
        // containing '@' is shown as an e-mail, any other as a Telegram id.
        const bool email = entry.contains(QLatin1Char('@'));
        admins.push_back(Json{{"id", nullptr},
                              {"email", email ? Json(toStd(entry)) : Json(nullptr)},
                              {"telegram_id", email ? Json(nullptr) : Json(toStd(entry))},
                              {"comment", nullptr},
                              {"source", "env"},
                              {"removable", false},
                              {"created_at", nullptr}});
    }
    // Stored administrators follow, marked removable.
    for (const AdminRecord& a : m_deps.store.admins()) {
        admins.push_back(
            Json{{"id", a.id},
                 {"email", a.email.isEmpty() ? Json(nullptr) : Json(toStd(a.email))},
                 {"telegram_id", a.telegramId.isEmpty() ? Json(nullptr) : Json(toStd(a.telegramId))},
                 {"comment", a.comment.isEmpty() ? Json(nullptr) : Json(toStd(a.comment))},
                 {"source", "db"},
                 {"removable", true},
                 {"created_at", isoUtc(a.createdAt)}});
    }
    return HttpResponse::ok(Json{{"admins", std::move(admins)}});
}

HttpResponse AdminHandlers::addAdmin(RequestContext& ctx) {
    Json body;
    QString email, telegramId, comment;
    if (auto err = ctx.readObject(body))
        return *err;
    if (auto err = optionalBodyText(body, "email", email))
        return *err;
    if (auto err = optionalBodyText(body, "telegram_id", telegramId))
        return *err;
    if (auto err = optionalBodyText(body, "comment", comment))
        return *err;
    // At least one of the two must be given; both may be given together.
    if (email.isEmpty() && telegramId.isEmpty())
        return HttpResponse::error(400, QStringLiteral("Укажите email или Telegram ID"));
    // The e-mail is normalized before it is validated and compared, so the stored form is the
    // normalized one.
    email = EmailAddress::normalized(email);
    if (!email.isEmpty() && !EmailAddress::isValid(email))
        return HttpResponse::error(400, QStringLiteral("Некорректный email"));
    // 3 to 20 digits only; the static regex is compiled once and reused on later calls.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{3,20}$"));
    if (!telegramId.isEmpty() && !digits.match(telegramId).hasMatch())
        return HttpResponse::error(400, QStringLiteral("Telegram ID состоит из цифр"));
    auto taken = [&](const QString& e, const QString& tg) {
        return (!email.isEmpty() && email.compare(e, Qt::CaseInsensitive) == 0) ||
               (!telegramId.isEmpty() && telegramId == tg);
    };
    for (const QString& entry : m_deps.store.envAdmins) {
        // Each environment entry is compared both as an e-mail and as a Telegram id, since it is
        // kept as a single string.
        if (taken(entry, entry))
            return HttpResponse::error(409, QStringLiteral("Такой администратор уже есть"));
    }
    for (const AdminRecord& a : m_deps.store.admins()) {
        if (taken(a.email, a.telegramId))
            return HttpResponse::error(409, QStringLiteral("Такой администратор уже есть"));
    }
    // The new record takes the next administrator id from the store and is appended after the
    // duplicate checks.
    AdminRecord record{m_deps.store.nextAdminId(), email, telegramId, comment, ctx.now};
    m_deps.store.admins().push_back(record);
    m_deps.store.recordAudit(*ctx.account, QStringLiteral("admin_add"), std::nullopt,
                             email.isEmpty() ? QStringLiteral("telegram_id=") + telegramId
                                             : QStringLiteral("email=") + email,
                             ctx.now);
    return HttpResponse::json(201, Json{{"ok", true}, {"id", record.id}});
}

HttpResponse AdminHandlers::removeAdmin(RequestContext& ctx) {
    std::vector<AdminRecord>& admins = m_deps.store.admins();
    const int id = ctx.intParam(0);
    // Only stored records are searched, so an id from the environment list is never found and
    // answers 404.
    auto it = std::find_if(admins.begin(), admins.end(), [id](const AdminRecord& a) { return a.id == id; });
    if (it == admins.end())
        return HttpResponse::error(404, QStringLiteral("Администратор не найден"));
    const Account& me = *ctx.account;
    // A caller cannot remove their own record, matched by e-mail ignoring case or by Telegram id.
    if ((!it->email.isEmpty() && it->email.compare(me.email, Qt::CaseInsensitive) == 0) ||
        (!it->telegramId.isEmpty() && it->telegramId == me.telegramId))
        return HttpResponse::error(409, QStringLiteral("Нельзя удалить самого себя"));
    // The description is built before erase, which invalidates it.
    const QString who = it->email.isEmpty() ? QStringLiteral("telegram_id=") + it->telegramId
                                            : QStringLiteral("email=") + it->email;
    admins.erase(it);
    m_deps.store.recordAudit(me, QStringLiteral("admin_remove"), std::nullopt, who, ctx.now);
    return HttpResponse::ok(Json{{"ok", true}});
}

} // namespace zorvan::demo
