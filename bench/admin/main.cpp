// The "/admin/clients" answer for 20,000 clients (about 5 MB), as the demo service sends it, taken
// from bytes to the list model of the clients page (parse, records, model), against parsing the same
// bytes alone with the same JSON library. Prints both medians and their ratio.
#include "DemoService.h"

#include "core/api/AdminApi.h"
#include "core/json/Json.h"
#include "features/admin/presentation/AdminClientListModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kClients = 20000;
constexpr int kRuns = 9;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The answer's bytes as they come over the wire.
QByteArray fetchClients(zorvan::demo::DemoService& service) {
    const zorvan::demo::TokenPair tokens = service.signIn(zorvan::demo::DemoService::kAdminId);
    QNetworkAccessManager network;
    QUrl url = service.baseUrl();
    url.setPath(QStringLiteral("/admin/clients"));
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

} // namespace

int main(int argc, char** argv) {
    using namespace zorvan;
    QCoreApplication app(argc, argv);

    demo::DemoService service;
    // The two named accounts and the generated ones.
    service.setGeneratedClients(kClients - 2);
    if (!service.listen()) {
        std::fprintf(stderr, "the demo service could not listen\n");
        return 1;
    }
    const QByteArray bytes = fetchClients(service);
    const std::string text = bytes.toStdString();

    std::vector<double> parseMs, pageMs;
    qsizetype rows = 0;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        const Json parsed = Json::parse(text);
        parseMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (!parsed.is_object())
            return 1;

        AdminClientListModel model;
        timer.restart();
        model.setRows(AdminApi::_listUnder<AdminClientRow>(Json::parse(text), "clients"));
        pageMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        rows = model.count();
    }
    if (rows != kClients) {
        std::fprintf(stderr, "expected %d rows, got %lld\n", kClients, static_cast<long long>(rows));
        return 1;
    }

    const double parse = median(parseMs);
    const double page = median(pageMs);
    std::printf("admin clients list (%d clients, %.1f MB, %d runs, medians)\n", kClients,
                double(bytes.size()) / 1e6, kRuns);
    std::printf("  bytes to list model: %.1f ms\n", page);
    std::printf("  JSON parse alone:    %.1f ms\n", parse);
    std::printf("  ratio: %.2f (target <= 2.0)\n", page / parse);
    return 0;
}
