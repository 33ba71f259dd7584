// The long answers of the administration panel, as the demo service sends them, taken from bytes to
// the list model their page shows (parse, records, model; the traffic answer as the app reads it,
// from its bytes without a JSON tree), each against parsing the same bytes into a tree alone with the
// same JSON library: the clients list of 20,000 clients, the traffic answer of 20,000 clients
// and one month of 10,000 payments. Prints the medians and their ratios.
#include "DemoService.h"

#include "core/api/AdminApi.h"
#include "core/json/Json.h"
#include "features/admin/presentation/AdminClientListModel.h"
#include "features/admin/presentation/AdminPaymentMonthModel.h"
#include "features/admin/presentation/AdminTrafficScreenState.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using namespace zorvan;

constexpr int kClients = 20000;
constexpr int kPayments = 10000;
// Enough generated clients for a traffic answer of kClients and a month of kPayments: not every
// client was ever online, and the busiest month holds about a third of them.
constexpr int kGeneratedClients = 40000;
constexpr int kRuns = 9;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// An answer's bytes as they come over the wire.
QByteArray fetch(demo::DemoService& service, const QString& path, const QString& query = {}) {
    const demo::TokenPair tokens = service.signIn(demo::DemoService::kAdminId);
    QNetworkAccessManager network;
    QUrl url = service.baseUrl();
    url.setPath(path);
    if (!query.isEmpty())
        url.setQuery(query);
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", "Bearer " + tokens.accessToken.toUtf8());
    QNetworkReply* reply = network.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray bytes = reply->readAll();
    reply->deleteLater();
    return bytes;
}

// The answer with its list under `key` cut to `count` items, written as the service writes it; empty
// when the list is shorter.
std::string cut(const QByteArray& bytes, const char* key, int count) {
    Json answer = Json::parse(bytes.toStdString());
    Json& list = answer[key];
    if (!list.is_array() || list.size() < size_t(count))
        return {};
    list.erase(list.begin() + count, list.end());
    return answer.dump();
}

// Medians of parsing `text` alone and of taking it to the page's model (`toModel` gives the rows made).
bool report(const char* what, const std::string& text, qsizetype expectedRows,
            const std::function<qsizetype(const std::string&)>& toModel) {
    std::vector<double> parseMs, pageMs;
    qsizetype rows = 0;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        const Json parsed = Json::parse(text);
        parseMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (!parsed.is_object())
            return false;
        timer.restart();
        rows = toModel(text);
        pageMs.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    if (rows != expectedRows) {
        std::fprintf(stderr, "%s: expected %lld rows, got %lld\n", what, static_cast<long long>(expectedRows),
                     static_cast<long long>(rows));
        return false;
    }
    const double parse = median(parseMs);
    const double page = median(pageMs);
    std::printf("%s (%.1f MB, %d runs, medians)\n", what, double(text.size()) / 1e6, kRuns);
    std::printf("  bytes to list model: %.1f ms\n", page);
    std::printf("  JSON parse alone:    %.1f ms\n", parse);
    std::printf("  ratio: %.2f (target <= 2.0)\n", page / parse);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);

    demo::DemoService service;
    service.setGeneratedClients(kGeneratedClients);
    if (!service.listen()) {
        std::fprintf(stderr, "the demo service could not listen\n");
        return 1;
    }

    const std::string clients = cut(fetch(service, QStringLiteral("/admin/clients")), "clients", kClients);
    const std::string traffic = cut(fetch(service, QStringLiteral("/admin/traffic")), "clients", kClients);
    // The busiest month.
    std::string month;
    const Json months = Json::parse(fetch(service, QStringLiteral("/admin/payments/months")).toStdString());
    const auto busiest =
        std::max_element(months["months"].begin(), months["months"].end(),
                         [](const Json& a, const Json& b) { return a["count"] < b["count"]; });
    if (busiest != months["months"].end()) {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("month"), toQString((*busiest)["month"].get<std::string>()));
        month = cut(fetch(service, QStringLiteral("/admin/payments"), query.toString(QUrl::FullyEncoded)),
                    "payments", kPayments);
    }
    if (clients.empty() || traffic.empty() || month.empty()) {
        std::fprintf(stderr, "the demo answers are shorter than the benchmark needs\n");
        return 1;
    }

    const bool ok =
        report("admin clients list, 20,000 clients", clients, kClients,
               [](const std::string& text) {
                   AdminClientListModel model;
                   model.setRows(AdminApi::_listUnder<AdminClientRow>(Json::parse(text), "clients"));
                   return qsizetype(model.count());
               }) &&
        report("admin traffic, 20,000 clients", traffic, kClients,
               [](const std::string& text) {
                   // As AdminApi::traffic reads it: from the bytes, without a tree.
                   AdminTrafficOverview overview;
                   if (AdminTrafficOverview::fromText(text, overview) !=
                       AdminTrafficOverview::TextReading::Read)
                       return qsizetype(-1);
                   AdminTrafficScreenState state;
                   state._show(std::move(overview));
                   return qsizetype(state.clients()->count());
               }) &&
        report("admin payments, one month of 10,000 payments", month, kPayments + 1,
               [](const std::string& text) {
                   const AdminMonthPayments payments = AdminMonthPayments::fromJson(
                       AdminApi::_data(Json::parse(text), "admin_month_payments"));
                   AdminPaymentMonthModel model;
                   model.setMonths({{payments.month, QString(), true, true, payments.payments}});
                   return qsizetype(model.count());
               });
    return ok ? 0 : 1;
}
