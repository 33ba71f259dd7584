/*
 * Checks the admin API against the in-process demo service, signed in as the admin. Tests cover
 * what each call puts in its query or body, what it reads from seeded data, and that actions
 * change the service and land in the audit log. They also check that answers of the wrong shape
 * fail as parse errors, that a signed-in client gets a 403 everywhere, and that an expired token
 * is renewed once. init gives each test a fresh harness and AdminApi, and cleanup destroys the API
 * before the harness it was built from. Sent requests are read back from the service's log, and
 * forced answers are queued with failNext and failNextRaw.
 */
#include "ServiceHarness.h"

#include "core/api/AdminApi.h"
#include "core/api/ApiError.h"
#include "core/api/ErrorMessages.h"

#include <QTest>

#include <functional>

using namespace zorvan;
using zorvan::demo::DemoService;
using zorvan::test::errorAs;
using zorvan::test::failureOf;
using zorvan::test::runTask;

namespace {

// The body exactly as sent, keys in their order.
QString sentBody(const demo::RecordedRequest& request) {
    // An empty body yields a null string without parsing.
    if (request.body.isEmpty())
        return {};
    // Re-dumping gives a compact text, so the expected bodies below are written without blanks.
    return toQString(Json::parse(request.body.toStdString()).dump());
}

} // namespace

class TestAdminApi : public QObject {
    Q_OBJECT
    std::unique_ptr<test::ServiceHarness> h;
    // Built from *h->api, so it must not outlive the harness; cleanup resets it first.
    std::unique_ptr<AdminApi> admin;

    DemoService& service() { return h->service; }
    // The newest recorded request with this method and path; qFatal stops the run when none was
    // sent, since an empty list has no last item.
    demo::RecordedRequest last(const QByteArray& method, const QString& path) {
        const QList<demo::RecordedRequest> requests = service().requests(method, path);
        if (requests.isEmpty())
            qFatal("no %s %s was sent", method.constData(), qPrintable(path));
        return requests.last();
    }

private slots:
    // A fresh harness per test keeps request logs and changed data from carrying over.
    void init() {
        h = std::make_unique<test::ServiceHarness>();
        h->signIn(DemoService::kAdminId);
        admin = std::make_unique<AdminApi>(*h->api);
    }
    void cleanup() {
        admin.reset();
        h.reset();
    }

    void searchQuery_data() {
        QTest::addColumn<QString>("search");
        // A null query means the request must carry no "search" item and, checked below, no query
        // string at all.
        QTest::addColumn<QString>("query"); // as the service decoded it; null: no "search" at all
        // Empty and blank-only searches send no query; other searches go out trimmed, with plus,
        // percent and ampersand kept as text.
        QTest::newRow("empty") << "" << QString();
        QTest::newRow("blanks only") << "   \t " << QString();
        QTest::newRow("trimmed") << "  ann  "
                                 << "ann";
        QTest::newRow("plus, percent and ampersand stay themselves") << " a+b %41&x=1 "
                                                                     << "a+b %41&x=1";
        QTest::newRow("cyrillic") << "Смирнова"
                                  << "Смирнова";
    }
    void searchQuery() {
        QFETCH(QString, search);
        QFETCH(QString, query);
        runTask(admin->listClients(search));
        const demo::RecordedRequest request = last("GET", "/admin/clients");
        QUrlQuery sent(request.query);
        // A null expectation requires an entirely empty query string, not merely a missing
        // "search" item.
        if (query.isNull()) {
            QVERIFY2(!sent.hasQueryItem("search"), qPrintable(request.query));
            QCOMPARE(request.query, QString());
        } else {
            QCOMPARE(request.queryItem("search"), query);
            // A literal "+" would read as a blank to most servers.
            QVERIFY2(!request.query.contains('+'), qPrintable(request.query));
        }
    }

    void searchFindsTheSeededClient() {
        // The search is trimmed and finds the seeded client even in lower case; an empty search
        // lists at least 300 clients.
        const QList<AdminClientRow> rows = runTask(admin->listClients(" смирнова "));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].id, DemoService::kClientId);
        QCOMPARE(rows[0].displayName(), "Анна Смирнова");
        QVERIFY(rows[0].isActive);
        QVERIFY(runTask(admin->listClients(QString())).size() >= 300);
    }

    void statusAndMonthQueries() {
        // Both nullopt and an empty status send no query; only a non-empty status becomes
        // status=<value>.
        runTask(admin->listTickets(std::nullopt));
        QCOMPARE(last("GET", "/admin/tickets").query, QString());
        runTask(admin->listTickets(QString()));
        QCOMPARE(last("GET", "/admin/tickets").query, QString());
        const AdminTicketsPage open = runTask(admin->listTickets(QStringLiteral("open")));
        QCOMPARE(last("GET", "/admin/tickets").query, "status=open");
        QVERIFY(!open.tickets.isEmpty());
        for (const AdminTicket& t : open.tickets)
            QCOMPARE(t.status, "open");
        // openCount must equal the number of tickets returned for the open filter.
        QCOMPARE(open.openCount, open.tickets.size());

        const QList<AdminPaymentsMonth> months = runTask(admin->listPaymentMonths());
        QVERIFY(months.size() >= 3);
        // The month text of the first entry from the month list goes out as the month query item,
        // and the payments returned match that entry's count.
        const AdminMonthPayments month = runTask(admin->listPaymentsForMonth(months[0].month));
        QCOMPARE(last("GET", "/admin/payments").queryItem("month"), months[0].month);
        QCOMPARE(month.payments.size(), months[0].count);
        QCOMPARE(month.count, months[0].count);
    }

    void bodiesKeepTheirKeysAndOrder() {
        // The body puts message before audience, though broadcast takes the audience first.
        const AdminBroadcastResult result = runTask(admin->broadcast("active", "Плановые работы ночью"));
        QCOMPARE(sentBody(last("POST", "/admin/broadcast")),
                 R"({"message":"Плановые работы ночью","audience":"active"})");
        QVERIFY(result.total > 0);
        QCOMPARE(result.sent + result.failed, result.total);

        // A null email and an empty comment are left out, so only telegram_id is sent.
        runTask(admin->addAdmin(std::nullopt, QStringLiteral("123456"), QString()));
        QCOMPARE(sentBody(last("POST", "/admin/admins")), R"({"telegram_id":"123456"})");
        runTask(admin->addAdmin(QStringLiteral("ops@zorvan.example"), QStringLiteral("654321"),
                                QStringLiteral("Дежурный")));
        QCOMPARE(sentBody(last("POST", "/admin/admins")),
                 R"({"email":"ops@zorvan.example","telegram_id":"654321","comment":"Дежурный"})");
        // Nothing given: an empty object goes out (and the service refuses it).
        const std::exception_ptr failure = failureOf(admin->addAdmin(QString(), std::nullopt, QString()));
        QCOMPARE(sentBody(last("POST", "/admin/admins")), "{}");
        QCOMPARE(extractApiErrorMessage(failure, "fallback"), "Укажите email или Telegram ID");

        runTask(admin->grantDays(DemoService::kClientId, 30));
        QCOMPARE(sentBody(last("POST", "/admin/clients/42/grant-days")), R"({"days":30})");
        runTask(admin->setMaxDevices(DemoService::kClientId, 50));
        QCOMPARE(sentBody(last("POST", "/admin/clients/42/max-devices")), R"({"max_devices":50})");
        runTask(admin->replyTicket(701, "Проверили, всё работает"));
        QCOMPARE(sentBody(last("POST", "/admin/tickets/701/messages")),
                 R"({"message":"Проверили, всё работает"})");
        runTask(admin->closeTicket(701));
        // Close and deactivate send no body at all, not an empty JSON object.
        QCOMPARE(last("POST", "/admin/tickets/701/close").body, QByteArray());
        runTask(admin->deactivateClient(5001));
        QCOMPARE(last("POST", "/admin/clients/5001/deactivate").body, QByteArray());
    }

    // Admin actions reach the client's own side and the audit log.
    void actionsChangeTheServiceAndAreAudited() {
        // Granting 30 days moves the paid-until time forward by exactly 30 days.
        const QDateTime before = service().subscription(DemoService::kClientId).paidUntil;
        runTask(admin->grantDays(DemoService::kClientId, 30));
        QCOMPARE(service().subscription(DemoService::kClientId).paidUntil, before.addDays(30));
        runTask(admin->setMaxDevices(DemoService::kClientId, 7));

        const AdminClientDetails details = runTask(admin->getClient(DemoService::kClientId));
        QCOMPARE(details.client.id, DemoService::kClientId);
        QCOMPARE(details.subscription.maxDevices, std::optional<qint64>(7));
        QVERIFY(details.subscription.daysLeft && *details.subscription.daysLeft >= 49);
        QCOMPARE(details.devices.size(), 3);
        QVERIFY(details.payments.size() >= 3);
        QVERIFY(details.notes && details.notes->contains('='));

        runTask(admin->deactivateClient(DemoService::kClientId));
        QVERIFY(!runTask(admin->getClient(DemoService::kClientId)).client.isActive);

        // The audit lists newest first: deactivate, then set_max_devices with details "7", then
        // grant_days naming the client and the admin's e-mail.
        const QList<AdminAuditEntry> audit = runTask(admin->listAudit());
        QVERIFY(audit.size() >= 3);
        QCOMPARE(audit[0].action, "deactivate");
        QCOMPARE(audit[1].action, "set_max_devices");
        QCOMPARE(audit[1].details, std::optional<QString>("7"));
        QCOMPARE(audit[2].action, "grant_days");
        QCOMPARE(audit[2].targetClientId, std::optional<qint64>(DemoService::kClientId));
        QCOMPARE(audit[2].admin, DemoService::adminEmail());
    }

    void seededPanelData() {
        const AdminStats stats = runTask(admin->getStats());
        QVERIFY(stats.totalClients >= 302);
        QVERIFY(stats.activeClients > 0 && stats.trialClients > 0 && stats.expiringClients > 0);
        QVERIFY(stats.expiredClients > 0 && stats.revenueMonth > 0);

        const AdminTrafficOverview traffic = runTask(admin->traffic());
        QVERIFY(traffic.onlineNow && traffic.onlineNow->toInt() > 0);
        QCOMPARE(traffic.errors.size(), 1);
        QVERIFY(!traffic.clients.isEmpty());
        QVERIFY(!runTask(admin->trafficHistory(DemoService::kClientId)).isEmpty());

        const AdminTicketDetails ticket = runTask(admin->getTicket(701));
        // Seeded ticket 701 has two messages: the first from the client, the second from an admin.
        QCOMPARE(ticket.ticket.client->displayName(), "Анна Смирнова");
        QCOMPARE(ticket.messages.size(), 2);
        QVERIFY(!ticket.messages[0].isFromAdmin());
        QVERIFY(ticket.messages[1].isFromAdmin());
        for (const char* status : {"open", "answered", "closed"})
            QVERIFY2(!runTask(admin->listTickets(QString::fromLatin1(status))).tickets.isEmpty(), status);

        const QList<AdminEntry> admins = runTask(admin->listAdmins());
        QVERIFY(admins.size() >= 3);
        // The first admin comes from the environment and cannot be removed; the second is stored,
        // has an id and can be removed.
        QCOMPARE(admins[0].source, "env");
        QVERIFY(!admins[0].removable);
        QCOMPARE(admins[1].source, "db");
        QVERIFY(admins[1].removable && admins[1].id);
        runTask(admin->removeAdmin(*admins[1].id));
        QCOMPARE(runTask(admin->listAdmins()).size(), admins.size() - 1);
        // Removal posts to /admin/admins/<id>/delete with no body, and the list shrinks by one.
        QCOMPARE(last("POST", QStringLiteral("/admin/admins/%1/delete").arg(*admins[1].id)).body,
                 QByteArray());
    }

    // Each row answers 200 with a body that does not fit; for example, the audit list is read from
    // "entries", so {"audit": []} fails, and a text id "1" fails where a number is needed.
    void answersOfTheWrongShapeFail_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("stats without stats") << "/admin/stats" << QByteArray(R"({"total_clients": 3})");
        QTest::newRow("stats not an object") << "/admin/stats" << QByteArray(R"({"stats": [1]})");
        QTest::newRow("clients missing") << "/admin/clients" << QByteArray(R"({})");
        QTest::newRow("clients an object") << "/admin/clients" << QByteArray(R"({"clients": {}})");
        QTest::newRow("clients body a list") << "/admin/clients" << QByteArray(R"([{"id": 1}])");
        QTest::newRow("clients with a text id")
            << "/admin/clients" << QByteArray(R"({"clients": [{"id": "1"}]})");
        QTest::newRow("months null") << "/admin/payments/months" << QByteArray(R"({"months": null})");
        QTest::newRow("entries missing") << "/admin/audit" << QByteArray(R"({"audit": []})");
        QTest::newRow("admins text") << "/admin/admins" << QByteArray(R"({"admins": "none"})");
        QTest::newRow("history item not an object")
            << "/admin/clients/42/traffic-history" << QByteArray(R"({"history": [{"online": true}, 3]})");
        QTest::newRow("traffic a list") << "/admin/traffic" << QByteArray(R"([])");
        QTest::newRow("client details a list") << "/admin/clients/42" << QByteArray(R"([])");
        QTest::newRow("tickets page text") << "/admin/tickets" << QByteArray(R"("tickets")");
    }
    void answersOfTheWrongShapeFail() {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        // Replaces only the next answer on this path with the given status and body.
        service().failNext(path, 1, 200, Json::parse(body.constData()));
        std::exception_ptr failure;
        // Picks the call by path; the final branch covers the client details at /admin/clients/42.
        if (path == "/admin/stats")
            failure = failureOf(admin->getStats());
        else if (path == "/admin/clients")
            failure = failureOf(admin->listClients("x"));
        else if (path == "/admin/payments/months")
            failure = failureOf(admin->listPaymentMonths());
        else if (path == "/admin/audit")
            failure = failureOf(admin->listAudit());
        else if (path == "/admin/admins")
            failure = failureOf(admin->listAdmins());
        else if (path == "/admin/traffic")
            failure = failureOf(admin->traffic());
        else if (path == "/admin/tickets")
            failure = failureOf(admin->listTickets(std::nullopt));
        else if (path.endsWith("traffic-history"))
            failure = failureOf(admin->trafficHistory(42));
        else
            failure = failureOf(admin->getClient(42));
        // A parse error carries no detail, so the message is the fallback passed in.
        QVERIFY(errorAs<ParseError>(failure));
        QCOMPARE(extractApiErrorMessage(failure, "Не удалось загрузить статистику"),
                 "Не удалось загрузить статистику");
    }

    void listsSkipItemsThatAreNoObjects() {
        // A list item that is not an object (7) is skipped instead of failing the call; the client
        // without a name is shown by its e-mail.
        service().failNext("/admin/clients", 1, 200,
                           Json::parse(R"({"clients": [{"id": 5, "email": "x@y.ru"}, 7]})"));
        const QList<AdminClientRow> rows = runTask(admin->listClients(""));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].displayName(), "x@y.ru");

        // Actions ignore whatever a successful answer carries.
        service().failNextRaw("/admin/clients/42/deactivate", 1, 204, QByteArray(), "text/plain");
        QVERIFY(!failureOf(admin->deactivateClient(42)));
    }

    void clientsAreRefusedWithADetail() {
        // Signing in as the client makes the same harness send the client's credentials.
        h->signIn(DemoService::kClientId);
        const std::exception_ptr failure = failureOf(admin->getStats());
        const auto http = errorAs<HttpError>(failure);
        QVERIFY(http);
        QCOMPARE(http->status(), 403);
        QCOMPARE(extractApiErrorMessage(failure, "Не удалось загрузить статистику"),
                 "Недостаточно прав: нужен доступ администратора");
        QVERIFY(failureOf(admin->grantDays(DemoService::kClientId, 30)));
        // The refused grant still reached the service once; the refusal comes from the service's
        // answer.
        QCOMPARE(service().requestCount("POST", "/admin/clients/42/grant-days"), 1);
    }

    void everyEndpointRefusesClients() {
        h->signIn(DemoService::kClientId);
        // One call per endpoint, each returning the failure it raised.
        const QList<std::pair<const char*, std::function<std::exception_ptr()>>> calls = {
            {"stats", [&] { return failureOf(admin->getStats()); }},
            {"traffic", [&] { return failureOf(admin->traffic()); }},
            {"history", [&] { return failureOf(admin->trafficHistory(42)); }},
            {"clients", [&] { return failureOf(admin->listClients("")); }},
            {"client", [&] { return failureOf(admin->getClient(42)); }},
            {"grant", [&] { return failureOf(admin->grantDays(42, 30)); }},
            {"limit", [&] { return failureOf(admin->setMaxDevices(42, 5)); }},
            {"deactivate", [&] { return failureOf(admin->deactivateClient(42)); }},
            {"tickets", [&] { return failureOf(admin->listTickets(std::nullopt)); }},
            {"ticket", [&] { return failureOf(admin->getTicket(701)); }},
            {"reply", [&] { return failureOf(admin->replyTicket(701, "x")); }},
            {"close", [&] { return failureOf(admin->closeTicket(701)); }},
            {"broadcast", [&] { return failureOf(admin->broadcast("all", "Привет всем")); }},
            {"months", [&] { return failureOf(admin->listPaymentMonths()); }},
            {"month", [&] { return failureOf(admin->listPaymentsForMonth("2026-12")); }},
            {"audit", [&] { return failureOf(admin->listAudit()); }},
            {"admins", [&] { return failureOf(admin->listAdmins()); }},
            {"add", [&] { return failureOf(admin->addAdmin(QStringLiteral("x@y.ru"), {}, {})); }},
            {"remove", [&] { return failureOf(admin->removeAdmin(1)); }},
        };
        for (const auto& [name, call] : calls) {
            const auto http = errorAs<HttpError>(call());
            // The status check comes first, so a missing HttpError fails the test before body() is
            // called on it.
            QVERIFY2(http && http->status() == 403, name);
            QVERIFY2(http->body().contains("detail"), name);
        }
        // Nothing changed on the way.
        QVERIFY(service().subscription(DemoService::kClientId).active);
        // The audit is read after signing back in as the admin, because the client would be
        // refused this list too.
        h->signIn(DemoService::kAdminId);
        QCOMPARE(runTask(admin->listAudit()).size(), 4);
    }

    void detailListGivesTheFallback() {
        // A detail given as a list of validation items is not used as the message; the fallback is
        // returned.
        service().failNext("/admin/clients/42/grant-days", 1, 422,
                           Json::parse(R"({"detail": [{"loc": ["body", "days"], "msg": "bad"}]})"));
        const std::exception_ptr failure = failureOf(admin->grantDays(42, 30));
        QCOMPARE(extractApiErrorMessage(failure, "Не удалось выполнить действие"),
                 "Не удалось выполнить действие");
    }

    void expiredTokenIsRenewedOnce() {
        // Expired tokens make the first stats request fail; one refresh follows and the request is
        // sent a second time.
        service().expireAccessTokens();
        const AdminStats stats = runTask(admin->getStats());
        QVERIFY(stats.totalClients > 0);
        QCOMPARE(service().requestCount("POST", "/app/auth/refresh"), 1);
        QCOMPARE(service().requestCount("GET", "/admin/stats"), 2);
    }

    // The traffic answer is read from its bytes (no JSON tree): what the request delivers and how it
    // fails stay those of every other request.
    void trafficIsReadFromTheAnswersBytes() {
        // The summary's online_now number is read as the text "1", traffic_bytes as a double, and
        // the client's title falls back to its e-mail; unknown nested keys are ignored.
        service().failNextRaw(
            "/admin/traffic", 1, 200,
            R"({"summary": {"online_now": 1, "traffic_bytes": 1073741824}, "generated_at": "t",
                                  "errors": [], "clients": [{"client_id": 5, "email": "e@x", "x": {"y": [1]}}]})",
            "application/json");
        const AdminTrafficOverview traffic = runTask(admin->traffic());
        QCOMPARE(traffic.onlineNow, std::optional<QString>("1"));
        QCOMPARE(traffic.trafficBytes, 1073741824.0);
        QCOMPARE(traffic.clients.size(), 1);
        QCOMPARE(traffic.clients[0].clientId, std::optional<qint64>(5));
        QCOMPARE(traffic.clients[0].title, "e@x");
    }

    void trafficAnswerThatIsNoObjectOrNoJsonFails_data() {
        QTest::addColumn<QByteArray>("body");
        // Truncated, blank and empty bodies are not JSON; a list and null are JSON but no object.
        // All of them become a ParseError with the fallback message.
        QTest::newRow("not JSON") << QByteArray("{\"clients\": [");
        QTest::newRow("blank") << QByteArray(" \n");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("a list") << QByteArray("[{}]");
        QTest::newRow("null") << QByteArray("null");
    }
    void trafficAnswerThatIsNoObjectOrNoJsonFails() {
        QFETCH(QByteArray, body);
        service().failNextRaw("/admin/traffic", 1, 200, body, "application/json");
        const std::exception_ptr failure = failureOf(admin->traffic());
        QVERIFY(errorAs<ParseError>(failure));
        QCOMPARE(userApiError(failure, "Не удалось получить трафик"), "Не удалось получить трафик");
    }

    void trafficErrorAnswerKeepsItsDetail() {
        // For a 503 the HttpError keeps the answer's body, and userApiError returns its detail
        // instead of the fallback.
        service().failNext("/admin/traffic", 1, 503, Json{{"detail", "Панели недоступны"}});
        const std::exception_ptr failure = failureOf(admin->traffic());
        const auto http = errorAs<HttpError>(failure);
        QVERIFY(http);
        QCOMPARE(http->status(), 503);
        QCOMPARE(toQString(http->body().at("detail").get<std::string>()), "Панели недоступны");
        QCOMPARE(userApiError(failure, "Не удалось получить трафик"), "Панели недоступны");
    }

    void trafficIsRenewedOnceAndReadFromTheRepetition() {
        service().expireAccessTokens();
        // The repeated request after renewal is the one read: two GETs and one refresh.
        const AdminTrafficOverview traffic = runTask(admin->traffic());
        QVERIFY(!traffic.clients.isEmpty());
        QCOMPARE(traffic.errors.size(), 1);
        QCOMPARE(service().requestCount("POST", "/app/auth/refresh"), 1);
        QCOMPARE(service().requestCount("GET", "/admin/traffic"), 2);
    }

    // After a renewal, a repetition that is JSON but no object fails as such; one that is no JSON at
    // all gives the first 401, as for every request.
    void trafficRepetitionFailuresAreThoseOfEveryRequest() {
        // Queued in order on the same path: the first request gets the 401, and the repetition
        // after renewal gets the raw answer queued next.
        service().failNext("/admin/traffic", 1, 401, Json{{"detail", "expired"}});
        service().failNextRaw("/admin/traffic", 1, 200, "[]", "application/json");
        QVERIFY(errorAs<ParseError>(failureOf(admin->traffic())));

        service().failNext("/admin/traffic", 1, 401, Json{{"detail", "expired"}});
        // An HTML repetition is no JSON at all, so the failure reported is the first 401, not a
        // parse error; each of the two calls renewed once, making two refreshes.
        service().failNextRaw("/admin/traffic", 1, 200, "<html>", "text/html");
        const auto http = errorAs<HttpError>(failureOf(admin->traffic()));
        QVERIFY(http);
        QCOMPARE(http->status(), 401);
        QCOMPARE(service().requestCount("POST", "/app/auth/refresh"), 2);
    }
};

#include "TestMain.h"
ZORVAN_TEST_GUILESS_MAIN(TestAdminApi)
#include "tst_admin_api.moc"
