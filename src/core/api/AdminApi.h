#pragma once

#include "core/json/Json.h"
#include "core/json/JsonReader.h"
#include "core/models/AdminAuditEntry.h"
#include "core/models/AdminBroadcastResult.h"
#include "core/models/AdminClientDetails.h"
#include "core/models/AdminClientRow.h"
#include "core/models/AdminEntry.h"
#include "core/models/AdminMonthPayments.h"
#include "core/models/AdminPaymentsMonth.h"
#include "core/models/AdminStats.h"
#include "core/models/AdminTicketDetails.h"
#include "core/models/AdminTicketsPage.h"
#include "core/models/AdminTrafficHistoryItem.h"
#include "core/models/AdminTrafficOverview.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace zorvan {

class ApiClient;

// The administration endpoints. Every request goes through the main client (bearer token, one renewal
// and repetition on a 401, the client's time-outs). Failures: HttpError from the client, ParseError for
// an answer of the wrong shape; nothing is caught here. Ids in paths are written in decimal.
class AdminApi {
public:
    explicit AdminApi(ApiClient& client);

    // GET "/admin/stats": the object under "stats" (required).
    QCoro::Task<AdminStats> getStats();
    // GET "/admin/traffic": the answer object, read leniently (see AdminTrafficOverview), straight
    // from the answer's bytes (AdminTrafficOverview::fromText); the same failures as fromJson.
    QCoro::Task<AdminTrafficOverview> traffic();
    // GET "/admin/clients/{id}/traffic-history": "history", a list whose every item is an object.
    QCoro::Task<QList<AdminTrafficHistoryItem>> trafficHistory(qint64 clientId);

    // GET "/admin/clients", with "search" = the trimmed text only when that is not empty.
    QCoro::Task<QList<AdminClientRow>> listClients(QString search);
    // GET "/admin/clients/{id}".
    QCoro::Task<AdminClientDetails> getClient(qint64 clientId);
    // POST "/admin/clients/{id}/grant-days" {"days"}.
    QCoro::Task<> grantDays(qint64 clientId, qint64 days);
    // POST "/admin/clients/{id}/max-devices" {"max_devices"}.
    QCoro::Task<> setMaxDevices(qint64 clientId, qint64 maxDevices);
    // POST "/admin/clients/{id}/deactivate", no body.
    QCoro::Task<> deactivateClient(qint64 clientId);

    // GET "/admin/tickets", with "status" only when a filter is given and not empty.
    QCoro::Task<AdminTicketsPage> listTickets(std::optional<QString> status);
    // GET "/admin/tickets/{id}".
    QCoro::Task<AdminTicketDetails> getTicket(qint64 ticketId);
    // POST "/admin/tickets/{id}/messages" {"message"}.
    QCoro::Task<> replyTicket(qint64 ticketId, QString message);
    // POST "/admin/tickets/{id}/close", no body.
    QCoro::Task<> closeTicket(qint64 ticketId);

    // POST "/admin/broadcast" {"message", "audience"} in this order; `audience` is "all" or "active".
    QCoro::Task<AdminBroadcastResult> broadcast(QString audience, QString message);

    // GET "/admin/payments/months": "months" (required list).
    QCoro::Task<QList<AdminPaymentsMonth>> listPaymentMonths();
    // GET "/admin/payments" with "month" = the key exactly as the months list gave it.
    QCoro::Task<AdminMonthPayments> listPaymentsForMonth(QString month);

    // GET "/admin/audit": "entries" (required list).
    QCoro::Task<QList<AdminAuditEntry>> listAudit();
    // GET "/admin/admins": "admins" (required list).
    QCoro::Task<QList<AdminEntry>> listAdmins();
    // POST "/admin/admins" {"email", "telegram_id", "comment"} in this order, each only when given and
    // not empty (so possibly {}).
    QCoro::Task<> addAdmin(std::optional<QString> email, std::optional<QString> telegramId,
                           std::optional<QString> comment);
    // POST "/admin/admins/{id}/delete", no body.
    QCoro::Task<> removeAdmin(qint64 adminId);

    // The readers of the answers that need more than a record or "list under K" (also used by the
    // fuzz targets): the "stats" object, and "history" whose every item must be an object.
    static AdminStats statsFromAnswer(const Json& answer);
    static QList<AdminTrafficHistoryItem> trafficHistoryFromAnswer(const Json& answer);

    // The answer as a JSON object; anything else throws ParseError.
    static const Json& _data(const Json& answer, const char* context);
    // "List under K": the value under `key` of the answer object must be a list; its object items
    // become records, the others are skipped.
    template <class Record> static QList<Record> _listUnder(const Json& answer, const char* key) {
        const JsonReader r(_data(answer, key), key);
        return JsonReader::objectRecords<Record>(&r.requiredArrayRef(key));
    }

private:
    ApiClient& m_client;
};

} // namespace zorvan
