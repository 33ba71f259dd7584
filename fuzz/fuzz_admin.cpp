// Every administration answer: the dashboard figures, traffic and its history, clients and their
// details, tickets, broadcast results, payments, the audit log and the administrators; and the
// traffic answer read from its bytes against the same answer read from its tree.
#include "FuzzInput.h"

#include "core/api/AdminApi.h"
#include "core/models/AdminTrafficOverview.h"

using namespace zorvan;

namespace {

void displayNeverEmpty(const QString& text, const char* what) {
    if (text.trimmed().isEmpty())
        fuzz::violated(what);
}

// The traffic page reads its answer from the bytes (AdminTrafficOverview::fromText, no JSON tree): it
// must make exactly what fromJson makes of the tree that ApiClient would decode from the same bytes,
// the same record or the same refusal.
void trafficReadersAgree(const QByteArray& body) {
    using Reading = AdminTrafficOverview::TextReading;
    AdminTrafficOverview byTree;
    Reading tree = Reading::NotJson;
    if (const auto json = fuzz::answer(body)) {
        tree = fuzz::readsOrRejects([&] { byTree = AdminTrafficOverview::fromJson(*json); })
                   ? Reading::Read
                   : Reading::NotAnObject;
    }
    for (const auto parser :
         {AdminTrafficOverview::TextParser::PlainFirst, AdminTrafficOverview::TextParser::LibraryOnly}) {
        AdminTrafficOverview byText;
        byText.errors << QStringLiteral("left over"); // must not show through
        const Reading text = AdminTrafficOverview::fromText(
            std::string_view(body.constData(), size_t(body.size())), byText, parser);
        if (text != tree)
            fuzz::violated("the traffic text reader accepts and refuses what the tree reader does");
        if (!(byText == byTree))
            fuzz::violated("the traffic text reader makes the records the tree reader makes");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    trafficReadersAgree(fuzz::bytes(data, size));
    return fuzz::onAnswer(data, size, [](const Json& json) {
        fuzz::readsOrRejects([&] { AdminApi::statsFromAnswer(json); });
        fuzz::readsOrRejects([&] {
            const QList<AdminTrafficHistoryItem> history = AdminApi::trafficHistoryFromAnswer(json);
            for (const Json& item : json.at("history"))
                if (!item.is_object())
                    fuzz::violated("a history is read only when every item is an object");
            if (qsizetype(json.at("history").size()) != history.size())
                fuzz::violated("one history entry per item");
        });
        // The traffic page takes any object and never fails; each card names its client.
        const bool trafficRead = fuzz::readsOrRejects([&] {
            const AdminTrafficOverview traffic = AdminTrafficOverview::fromJson(json);
            const Json* clients = AdminTrafficClient::member(json, "clients");
            if (traffic.clients.size() != (clients && clients->is_array() ? qsizetype(clients->size()) : 0))
                fuzz::violated("one traffic card per client element");
            for (const AdminTrafficClient& card : traffic.clients) {
                displayNeverEmpty(card.rowName(), "a traffic card names its client");
                card.onlineLine();
                card.activityLine();
                card.ipLine();
            }
        });
        if (trafficRead != json.is_object())
            fuzz::violated("the traffic of an object is read, anything else is refused");
        fuzz::readsOrRejects([&] {
            for (const AdminClientRow& row : AdminApi::_listUnder<AdminClientRow>(json, "clients"))
                displayNeverEmpty(row.displayName(), "a client always has a name to show");
        });
        fuzz::readsOrRejects([&] {
            const AdminClientDetails details = AdminClientDetails::fromJson(AdminApi::_data(json, "details"));
            displayNeverEmpty(details.client.displayName(), "the client of the details has a name to show");
        });
        fuzz::readsOrRejects([&] {
            for (const AdminTicket& ticket :
                 AdminTicketsPage::fromJson(AdminApi::_data(json, "tickets")).tickets)
                displayNeverEmpty(ticket.clientName(), "a ticket's client has a name to show");
        });
        fuzz::readsOrRejects([&] {
            const AdminTicketDetails details = AdminTicketDetails::fromJson(AdminApi::_data(json, "ticket"));
            for (const AdminTicketMessage& message : details.messages)
                message.isFromAdmin();
        });
        fuzz::readsOrRejects([&] { AdminBroadcastResult::fromJson(AdminApi::_data(json, "broadcast")); });
        fuzz::readsOrRejects([&] { AdminApi::_listUnder<AdminPaymentsMonth>(json, "months"); });
        fuzz::readsOrRejects([&] {
            const AdminMonthPayments month = AdminMonthPayments::fromJson(AdminApi::_data(json, "month"));
            for (const AdminMonthPayment& payment : month.payments)
                displayNeverEmpty(payment.clientDisplay(), "a payment's client has a text to show");
        });
        fuzz::readsOrRejects([&] { AdminApi::_listUnder<AdminAuditEntry>(json, "entries"); });
        fuzz::readsOrRejects([&] {
            for (const AdminEntry& admin : AdminApi::_listUnder<AdminEntry>(json, "admins"))
                displayNeverEmpty(admin.displayName(), "an administrator has a name to show");
        });
    });
}
