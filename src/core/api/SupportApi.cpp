#include "core/api/SupportApi.h"

#include "core/api/ApiClient.h"
#include "core/api/ApiError.h"
#include "core/json/JsonReader.h"

namespace zorvan {

namespace {

QString ticketPath(qint64 ticketId, const char* suffix = "") {
    return QStringLiteral("/me/tickets/") + QString::number(ticketId) + QLatin1String(suffix);
}

} // namespace

SupportApi::SupportApi(ApiClient& client) : m_client(client) {}

QCoro::Task<QList<Json>> SupportApi::tickets() {
    Json answer = co_await m_client.get(QStringLiteral("/me/tickets"));
    co_return ticketsFromAnswer(std::move(answer));
}

QList<Json> SupportApi::ticketsFromAnswer(const Json& answer) {
    const Json list = JsonReader(answer, "tickets_response").requiredArray("tickets");
    QList<Json> tickets;
    tickets.reserve(qsizetype(list.size()));
    for (const Json& ticket : list) {
        if (!ticket.is_object())
            throw ParseError(QStringLiteral("tickets_response.tickets: expected objects"));
        tickets.append(ticket);
    }
    return tickets;
}

QCoro::Task<Json> SupportApi::details(qint64 ticketId) {
    Json answer = co_await m_client.get(ticketPath(ticketId));
    co_return detailsFromAnswer(std::move(answer));
}

Json SupportApi::detailsFromAnswer(Json answer) {
    if (!answer.is_object())
        throw ParseError(QStringLiteral("ticket_details: expected a JSON object"));
    return answer;
}

QCoro::Task<> SupportApi::create(QString subject, QString message) {
    Json body = Json::object();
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
    const std::optional<Json> notice = JsonReader(answer, "device_limit_notice").optObject("notice");
    if (!notice)
        return std::nullopt;
    return JsonReader(*notice, "device_limit_notice.notice").optInt("id");
}

QCoro::Task<> SupportApi::acknowledge(qint64 noticeId) {
    co_await m_client.post(QStringLiteral("/me/device-limit-notice/") + QString::number(noticeId) +
                               QStringLiteral("/acknowledge"),
                           std::nullopt, RequestOptions::ignoringAnswer());
}

} // namespace zorvan
