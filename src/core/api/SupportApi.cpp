/*
 * Builds the support requests on the shared ApiClient and turns their answers into ticket records.
 * Each network method awaits one GET or POST. Reads hand the answer to a static reader, which can
 * also be run without a client. Writes trim their text and tell the client to ignore the answer.
 * Ticket paths come from one helper, so details and replies agree on the "/me/tickets/{id}" form.
 */
#include "core/api/SupportApi.h"

#include "core/api/ApiClient.h"
#include "core/json/JsonReader.h"

namespace zorvan {

namespace {

// The default empty suffix gives the ticket's own path; id 42 with "/messages" gives
// "/me/tickets/42/messages".
QString ticketPath(qint64 ticketId, const char* suffix = "") {
    return QStringLiteral("/me/tickets/") + QString::number(ticketId) + QLatin1String(suffix);
}

} // namespace

SupportApi::SupportApi(ApiClient& client) : m_client(client) {}

QCoro::Task<QList<SupportTicket>> SupportApi::tickets() {
    const Json answer = co_await m_client.get(QStringLiteral("/me/tickets"));
    co_return ticketsFromAnswer(answer);
}

QList<SupportTicket> SupportApi::ticketsFromAnswer(const Json& answer) {
    const JsonReader r(answer, "tickets_response");
    // Refers into the answer without copying the array; an absent, null or non-array "tickets"
    // throws ParseError.
    const Json& list = r.requiredArrayRef("tickets");
    QList<SupportTicket> tickets;
    tickets.reserve(qsizetype(list.size()));
    // Every element must be an object: one that is not fails the whole list.
    for (const Json& ticket : list)
        tickets.append(SupportTicket::fromJson(ticket));
    return tickets;
}

QCoro::Task<SupportTicketDetails> SupportApi::details(qint64 ticketId) {
    const Json answer = co_await m_client.get(ticketPath(ticketId));
    co_return detailsFromAnswer(answer);
}

// The whole answer is the details record; no wrapper key is read here.
SupportTicketDetails SupportApi::detailsFromAnswer(const Json& answer) {
    return SupportTicketDetails::fromJson(answer);
}

QCoro::Task<> SupportApi::create(QString subject, QString message) {
    Json body = Json::object();
    // Trimmed before sending, so "  Hi \n" goes out as "Hi" and an all-space text goes out empty.
    body["subject"] = toStd(subject.trimmed());
    body["message"] = toStd(message.trimmed());
    co_await m_client.post(QStringLiteral("/me/tickets"), std::move(body), RequestOptions::ignoringAnswer());
}

QCoro::Task<> SupportApi::reply(qint64 ticketId, QString message) {
    Json body = Json::object();
    body["message"] = toStd(message.trimmed());
    co_await m_client.post(ticketPath(ticketId, "/messages"), std::move(body),
                           RequestOptions::ignoringAnswer());
}

QCoro::Task<std::optional<qint64>> SupportApi::notice() {
    Json answer = co_await m_client.get(QStringLiteral("/me/device-limit-notice"));
    co_return noticeFromAnswer(std::move(answer));
}

std::optional<qint64> SupportApi::noticeFromAnswer(const Json& answer) {
    // A missing or null "notice" means there is no notice; a "notice" that is not an object throws
    // ParseError.
    const std::optional<Json> notice = JsonReader(answer, "device_limit_notice").optObject("notice");
    if (!notice)
        return std::nullopt;
    // An object with no "id", or a null one, also yields nothing; a non-number id throws, and 7.9
    // is cut to 7.
    return JsonReader(*notice, "device_limit_notice.notice").optInt("id");
}

// Sends no body and ignores the answer; the id sits between the prefix and "/acknowledge".
QCoro::Task<> SupportApi::acknowledge(qint64 noticeId) {
    co_await m_client.post(QStringLiteral("/me/device-limit-notice/") + QString::number(noticeId) +
                               QStringLiteral("/acknowledge"),
                           std::nullopt, RequestOptions::ignoringAnswer());
}

} // namespace zorvan
