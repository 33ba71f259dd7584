#pragma once

#include "Router.h"
#include "ServiceDeps.h"

namespace zorvan::demo {

struct Account;
struct SupportTicket;

// "/admin/...": statistics, traffic, clients, tickets, broadcast, payments, audit log and
// administrators. Only administrators get answers; everyone else gets 403 with a "detail" text. Every
// change made here is written to the audit log.
class AdminHandlers {
public:
    static constexpr int kMaxGrantDays = 3650;
    static constexpr int kMaxDevices = 50;
    static constexpr int kMaxMessage = 4000;

    explicit AdminHandlers(ServiceDeps deps) : m_deps(std::move(deps)) {}
    void registerRoutes(Router& router);

private:
    Router::Handler adminOnly(HttpResponse (AdminHandlers::*handler)(RequestContext&));

    HttpResponse stats(RequestContext& ctx);
    HttpResponse traffic(RequestContext& ctx);
    HttpResponse trafficHistory(RequestContext& ctx);
    HttpResponse listClients(RequestContext& ctx);
    HttpResponse client(RequestContext& ctx);
    HttpResponse grantDays(RequestContext& ctx);
    HttpResponse maxDevices(RequestContext& ctx);
    HttpResponse deactivate(RequestContext& ctx);
    HttpResponse listTickets(RequestContext& ctx);
    HttpResponse ticket(RequestContext& ctx);
    HttpResponse replyTicket(RequestContext& ctx);
    HttpResponse closeTicket(RequestContext& ctx);
    HttpResponse broadcast(RequestContext& ctx);
    HttpResponse paymentMonths(RequestContext& ctx);
    HttpResponse monthPayments(RequestContext& ctx);
    HttpResponse audit(RequestContext& ctx);
    HttpResponse listAdmins(RequestContext& ctx);
    HttpResponse addAdmin(RequestContext& ctx);
    HttpResponse removeAdmin(RequestContext& ctx);

    Account* targetClient(RequestContext& ctx);
    // The ticket with that id in any account, with its owner.
    SupportTicket* findTicket(int ticketId, Account** owner);

    ServiceDeps m_deps;
};

} // namespace zorvan::demo
