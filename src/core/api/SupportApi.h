#pragma once

#include "core/json/Json.h"
#include "core/models/SupportTicket.h"
#include "core/models/SupportTicketDetails.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace zorvan {

class ApiClient;

// Support tickets and the device-limit notice. Failures: HttpError from the client, ParseError for
// an answer of the wrong shape.
class SupportApi {
public:
    explicit SupportApi(ApiClient& client);

    // GET "/me/tickets": the "tickets" array (required), each element an object, in the service's order.
    QCoro::Task<QList<SupportTicket>> tickets();
    // GET "/me/tickets/{id}": the ticket's conversation.
    QCoro::Task<SupportTicketDetails> details(qint64 ticketId);
    // POST "/me/tickets" {"subject", "message"}, both trimmed.
    QCoro::Task<> create(QString subject, QString message);
    // POST "/me/tickets/{id}/messages" {"message"}, trimmed.
    QCoro::Task<> reply(qint64 ticketId, QString message);
    // GET "/me/device-limit-notice": the notice's "id", or nothing for a null or missing "notice".
    QCoro::Task<std::optional<qint64>> notice();
    // POST "/me/device-limit-notice/{id}/acknowledge", no body.
    QCoro::Task<> acknowledge(qint64 noticeId);

    // The answer readers (throw ParseError for an answer of the wrong shape).
    static QList<SupportTicket> ticketsFromAnswer(const Json& answer);
    static SupportTicketDetails detailsFromAnswer(const Json& answer);
    static std::optional<qint64> noticeFromAnswer(const Json& answer);

private:
    ApiClient& m_client;
};

} // namespace zorvan
