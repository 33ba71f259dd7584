/*
 * Handles support tickets and the device-limit notice on the caller's account. Tickets live in the
 * account's tickets list, and both create and reply append a client message and ask the store to
 * schedule a reply. Ticket and message ids both come from the store's nextId. The notice is a
 * single optional id on the account, cleared by acknowledging it.
 */
#include "SupportHandlers.h"

#include "DemoStore.h"

#include <algorithm>

namespace zorvan::demo {

namespace {
// Shared by details and reply for an id that is not among the caller's tickets.
const QString kNoTicket = QStringLiteral("Обращение не найдено");
}

void SupportHandlers::registerRoutes(Router& router) {
    using A = Router::Access;
    router.add("GET", QStringLiteral("/me/tickets"), A::Bearer,
               [this](RequestContext& c) { return list(c); });
    router.add("POST", QStringLiteral("/me/tickets"), A::Bearer,
               [this](RequestContext& c) { return create(c); });
    router.add("GET", QStringLiteral("/me/tickets/{id}"), A::Bearer,
               [this](RequestContext& c) { return details(c); });
    router.add("POST", QStringLiteral("/me/tickets/{id}/messages"), A::Bearer,
               [this](RequestContext& c) { return reply(c); });
    router.add("GET", QStringLiteral("/me/device-limit-notice"), A::Bearer,
               [this](RequestContext& c) { return notice(c); });
    router.add("POST", QStringLiteral("/me/device-limit-notice/{id}/acknowledge"), A::Bearer,
               [this](RequestContext& c) { return acknowledge(c); });
}

// Sorts pointers rather than copies, newest last message first. stable_sort keeps list order for
// ties, and create puts new tickets at the front.
HttpResponse SupportHandlers::list(RequestContext& ctx) {
    std::vector<const SupportTicket*> sorted;
    for (const SupportTicket& t : ctx.account->tickets)
        sorted.push_back(&t);
    std::stable_sort(sorted.begin(), sorted.end(), [](const SupportTicket* a, const SupportTicket* b) {
        return a->lastMessageAt() > b->lastMessageAt();
    });
    Json tickets = Json::array();
    for (const SupportTicket* t : sorted)
        tickets.push_back(t->summaryJson());
    return HttpResponse::ok(Json{{"tickets", std::move(tickets)}});
}

HttpResponse SupportHandlers::details(RequestContext& ctx) {
    // {id} matched only decimal digits, so intParam reads it exactly; the lookup covers only the
    // caller's tickets.
    const SupportTicket* ticket = ctx.account->ticket(ctx.intParam(0));
    if (!ticket)
        return HttpResponse::error(404, kNoTicket);
    return HttpResponse::ok(ticket->detailsJson());
}

// Trimmed before the checks, so whitespace alone counts as empty and the length limit, counted in
// QString units, applies to the trimmed text, which is also what gets stored.
std::optional<HttpResponse> SupportHandlers::readMessage(const Json& body, QString& message) {
    if (auto err = RequestContext::text(body, "message", message))
        return err;
    message = message.trimmed();
    if (message.isEmpty())
        return HttpResponse::error(400, QStringLiteral("Напишите сообщение"));
    if (message.size() > kMaxMessage)
        return HttpResponse::error(400, QStringLiteral("Сообщение не длиннее 4000 символов"));
    return std::nullopt;
}

// Subject errors are reported before message errors.
HttpResponse SupportHandlers::create(RequestContext& ctx) {
    Json body;
    QString subject, message;
    if (auto err = ctx.readObject(body))
        return *err;
    if (auto err = RequestContext::text(body, "subject", subject))
        return *err;
    subject = subject.trimmed();
    if (subject.isEmpty())
        return HttpResponse::error(400, QStringLiteral("Укажите тему обращения"));
    if (subject.size() > kMaxSubject)
        return HttpResponse::error(400, QStringLiteral("Тема не длиннее 200 символов"));
    if (auto err = readMessage(body, message))
        return *err;
    SupportTicket t;
    // The ticket id is taken before the message id, so the first message gets the following value.
    t.id = m_deps.store.nextId();
    t.subject = subject;
    t.status = QStringLiteral("open");
    t.createdAt = ctx.now;
    t.messages.push_back({m_deps.store.nextId(), QStringLiteral("client"), message, ctx.now});
    // Called with the local ticket before its copy is inserted at the front of the account's list.
    m_deps.store.scheduleSupportReply(t, ctx.now);
    ctx.account->tickets.insert(ctx.account->tickets.begin(), t);
    return HttpResponse::json(201, Json{{"ticket", t.detailsJson()}});
}

HttpResponse SupportHandlers::reply(RequestContext& ctx) {
    SupportTicket* ticket = ctx.account->ticket(ctx.intParam(0));
    if (!ticket)
        return HttpResponse::error(404, kNoTicket);
    // Closed is checked before the body is read, so a closed ticket gives 409 even for a malformed
    // body.
    if (ticket->status == QLatin1String("closed"))
        return HttpResponse::error(409, QStringLiteral("Обращение закрыто. Создайте новое обращение."));
    Json body;
    QString message;
    if (auto err = ctx.readObject(body))
        return *err;
    if (auto err = readMessage(body, message))
        return *err;
    const SupportTicket::Message m{m_deps.store.nextId(), QStringLiteral("client"), message, ctx.now};
    ticket->messages.push_back(m);
    // Any status other than closed goes back to open.
    ticket->status = QStringLiteral("open");
    m_deps.store.scheduleSupportReply(*ticket, ctx.now);
    return HttpResponse::json(201, Json{{"message",
                                         {{"id", m.id},
                                          {"author_role", "client"},
                                          {"body", toStd(m.body)},
                                          {"created_at", isoUtc(m.createdAt)}}}});
}

HttpResponse SupportHandlers::notice(RequestContext& ctx) {
    // created_at is not stored; it is reported as one hour before now on every call.
    const std::optional<int> id = ctx.account->deviceLimitNotice;
    if (!id)
        return HttpResponse::ok(Json{{"notice", nullptr}});
    return HttpResponse::ok(Json{{"notice",
                                  {{"id", *id},
                                   {"kind", "device_limit"},
                                   {"max_devices", ctx.account->subscription.maxDevices},
                                   {"created_at", isoUtc(ctx.now.addSecs(-3600))}}}});
}

HttpResponse SupportHandlers::acknowledge(RequestContext& ctx) {
    // An empty optional never equals the id, so with no notice, or after one acknowledge, the
    // answer is 404.
    if (ctx.account->deviceLimitNotice != ctx.intParam(0))
        return HttpResponse::error(404, QStringLiteral("Уведомление не найдено"));
    ctx.account->deviceLimitNotice.reset();
    return HttpResponse::ok(Json{{"ok", true}});
}

} // namespace zorvan::demo
