/*
 * Maps each administration action to one request on the shared ApiClient. Paths are built from
 * decimal ids, each query value is percent-encoded as a single parameter, and answers must be JSON
 * objects before the model types read them. Actions whose answer is not used are posted with
 * ignoringAnswer, so a success body that is not JSON does not fail them. The traffic overview is
 * parsed straight from the reply bytes through a body reader, without building a JSON tree.
 */
#include "core/api/AdminApi.h"

#include "core/api/ApiClient.h"
#include "core/api/ApiError.h"
#include "core/json/JsonReader.h"

#include <QUrl>
#include <QUrlQuery>

namespace zorvan {

namespace {

// For example, clientPath(7, "/grant-days") gives "/admin/clients/7/grant-days"; the default empty
// suffix gives the bare client path.
QString clientPath(qint64 clientId, const char* suffix = "") {
    return QStringLiteral("/admin/clients/") + QString::number(clientId) + QLatin1String(suffix);
}

QString ticketPath(qint64 ticketId, const char* suffix = "") {
    return QStringLiteral("/admin/tickets/") + QString::number(ticketId) + QLatin1String(suffix);
}

// One query parameter, fully percent-encoded: a "+" or "%" typed by the user must reach the service as
// itself, not as a blank or an escape.
RequestOptions queryWith(const char* key, const QString& value) {
    RequestOptions options;
    // For example, the text "a+b c" is sent as "search=a%2Bb%20c".
    options.query.setQuery(QLatin1String(key) + QLatin1Char('=') +
                           QString::fromLatin1(QUrl::toPercentEncoding(value)));
    return options;
}

} // namespace

AdminApi::AdminApi(ApiClient& client) : m_client(client) {}

// Returns the very object it was given. `context` only names the answer in the error message, and
// _listUnder passes its key there.
const Json& AdminApi::_data(const Json& answer, const char* context) {
    if (!answer.is_object())
        throw ParseError(QStringLiteral("%1: expected a JSON object").arg(QLatin1String(context)));
    return answer;
}

QCoro::Task<AdminStats> AdminApi::getStats() {
    const Json answer = co_await m_client.get(QStringLiteral("/admin/stats"));
    co_return statsFromAnswer(answer);
}

AdminStats AdminApi::statsFromAnswer(const Json& answer) {
    const JsonReader r(_data(answer, "admin_stats_response"), "admin_stats_response");
    return AdminStats::fromJson(r.requiredObject("stats"));
}

QCoro::Task<AdminTrafficOverview> AdminApi::traffic() {
    // The answer of many clients is read from its bytes into the records, without a JSON tree; by
    // the rules of AdminTrafficOverview::fromJson.
    AdminTrafficOverview overview;
    auto reading = AdminTrafficOverview::TextReading::NotAnObject; // no body read: as a null answer
    RequestOptions options;
    // The lambda refers to locals of this coroutine frame, and they outlive the awaited request.
    // The client calls it only for a 2xx answer. Returning false makes the client throw its "not
    // JSON" ParseError; any other reading is accepted there and judged below.
    options.bodyReader = [&overview, &reading](const QByteArray& body) {
        reading =
            AdminTrafficOverview::fromText(std::string_view(body.constData(), size_t(body.size())), overview);
        return reading != AdminTrafficOverview::TextReading::NotJson;
    };
    const QString path = QStringLiteral("/admin/traffic");
    co_await m_client.get(path, std::move(options));
    // NotAnObject, and every other result except Read, ends here. So JSON that is not an object
    // fails with the same message _data would give.
    if (reading != AdminTrafficOverview::TextReading::Read)
        throw ParseError(QStringLiteral("admin_traffic: expected a JSON object")); // as _data's
    co_return overview;
}

QCoro::Task<QList<AdminTrafficHistoryItem>> AdminApi::trafficHistory(qint64 clientId) {
    const Json answer = co_await m_client.get(clientPath(clientId, "/traffic-history"));
    co_return trafficHistoryFromAnswer(answer);
}

QList<AdminTrafficHistoryItem> AdminApi::trafficHistoryFromAnswer(const Json& answer) {
    const JsonReader r(_data(answer, "admin_traffic_history"), "admin_traffic_history");
    const Json& list = r.requiredArrayRef("history");
    QList<AdminTrafficHistoryItem> history;
    history.reserve(qsizetype(list.size()));
    // Every item must be an object: one that is not fails the whole history.
    for (const Json& item : list)
        history.append(AdminTrafficHistoryItem::fromJson(item));
    return history;
}

QCoro::Task<QList<AdminClientRow>> AdminApi::listClients(QString search) {
    // A blank or whitespace-only search sends no query at all, rather than an empty "search=".
    const QString text = search.trimmed();
    // Named, not made inside the co_await: GCC 12 destroys such temporaries twice.
    RequestOptions options = text.isEmpty() ? RequestOptions{} : queryWith("search", text);
    const Json answer = co_await m_client.get(QStringLiteral("/admin/clients"), std::move(options));
    co_return _listUnder<AdminClientRow>(answer, "clients");
}

QCoro::Task<AdminClientDetails> AdminApi::getClient(qint64 clientId) {
    const Json answer = co_await m_client.get(clientPath(clientId));
    // The whole answer object is the record; there is no wrapping key, unlike the "stats" answer.
    co_return AdminClientDetails::fromJson(_data(answer, "admin_client_details"));
}

QCoro::Task<> AdminApi::grantDays(qint64 clientId, qint64 days) {
    Json body = Json::object();
    // The count is sent as given. No range is checked here, so zero or negative values reach the
    // service.
    body["days"] = days;
    co_await m_client.post(clientPath(clientId, "/grant-days"), std::move(body),
                           RequestOptions::ignoringAnswer());
}

QCoro::Task<> AdminApi::setMaxDevices(qint64 clientId, qint64 maxDevices) {
    Json body = Json::object();
    body["max_devices"] = maxDevices;
    co_await m_client.post(clientPath(clientId, "/max-devices"), std::move(body),
                           RequestOptions::ignoringAnswer());
}

QCoro::Task<> AdminApi::deactivateClient(qint64 clientId) {
    // std::nullopt means no body: no Content-Type header and an empty POST payload.
    co_await m_client.post(clientPath(clientId, "/deactivate"), std::nullopt,
                           RequestOptions::ignoringAnswer());
}

QCoro::Task<AdminTicketsPage> AdminApi::listTickets(std::optional<QString> status) {
    // An empty filter is treated like none, so "" lists all tickets instead of sending "status=".
    const bool filtered = status && !status->isEmpty();
    RequestOptions options = filtered ? queryWith("status", *status) : RequestOptions{};
    const Json answer = co_await m_client.get(QStringLiteral("/admin/tickets"), std::move(options));
    co_return AdminTicketsPage::fromJson(_data(answer, "admin_tickets_page"));
}

QCoro::Task<AdminTicketDetails> AdminApi::getTicket(qint64 ticketId) {
    const Json answer = co_await m_client.get(ticketPath(ticketId));
    co_return AdminTicketDetails::fromJson(_data(answer, "admin_ticket_details"));
}

QCoro::Task<> AdminApi::replyTicket(qint64 ticketId, QString message) {
    Json body = Json::object();
    body["message"] = toStd(message);
    co_await m_client.post(ticketPath(ticketId, "/messages"), std::move(body),
                           RequestOptions::ignoringAnswer());
}

QCoro::Task<> AdminApi::closeTicket(qint64 ticketId) {
    co_await m_client.post(ticketPath(ticketId, "/close"), std::nullopt, RequestOptions::ignoringAnswer());
}

QCoro::Task<AdminBroadcastResult> AdminApi::broadcast(QString audience, QString message) {
    Json body = Json::object();
    body["message"] = toStd(message);
    body["audience"] = toStd(audience);
    // Unlike the other posts, this answer is kept and must be a JSON object. The audience text is
    // not checked here.
    const Json answer = co_await m_client.post(QStringLiteral("/admin/broadcast"), std::move(body));
    co_return AdminBroadcastResult::fromJson(_data(answer, "admin_broadcast"));
}

QCoro::Task<QList<AdminPaymentsMonth>> AdminApi::listPaymentMonths() {
    const Json answer = co_await m_client.get(QStringLiteral("/admin/payments/months"));
    co_return _listUnder<AdminPaymentsMonth>(answer, "months");
}

QCoro::Task<AdminMonthPayments> AdminApi::listPaymentsForMonth(QString month) {
    // The month is always sent, even when empty, in which case the query is "month=".
    RequestOptions options = queryWith("month", month);
    const Json answer = co_await m_client.get(QStringLiteral("/admin/payments"), std::move(options));
    co_return AdminMonthPayments::fromJson(_data(answer, "admin_month_payments"));
}

QCoro::Task<QList<AdminAuditEntry>> AdminApi::listAudit() {
    const Json answer = co_await m_client.get(QStringLiteral("/admin/audit"));
    co_return _listUnder<AdminAuditEntry>(answer, "entries");
}

QCoro::Task<QList<AdminEntry>> AdminApi::listAdmins() {
    const Json answer = co_await m_client.get(QStringLiteral("/admin/admins"));
    co_return _listUnder<AdminEntry>(answer, "admins");
}

QCoro::Task<> AdminApi::addAdmin(std::optional<QString> email, std::optional<QString> telegramId,
                                 std::optional<QString> comment) {
    Json body = Json::object();
    // Empty strings are left out like absent ones, so with nothing given the body is {}.
    if (email && !email->isEmpty())
        body["email"] = toStd(*email);
    if (telegramId && !telegramId->isEmpty())
        body["telegram_id"] = toStd(*telegramId);
    if (comment && !comment->isEmpty())
        body["comment"] = toStd(*comment);
    co_await m_client.post(QStringLiteral("/admin/admins"), std::move(body),
                           RequestOptions::ignoringAnswer());
}

QCoro::Task<> AdminApi::removeAdmin(qint64 adminId) {
    // Removal is a POST, not an HTTP DELETE; id 5 gives "/admin/admins/5/delete".
    co_await m_client.post(QStringLiteral("/admin/admins/") + QString::number(adminId) +
                               QStringLiteral("/delete"),
                           std::nullopt, RequestOptions::ignoringAnswer());
}

} // namespace zorvan
