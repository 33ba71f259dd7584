/*
 * Exercises the typed API clients for subscriptions, login sessions, VPN devices and support
 * against the in-process demo service, each test on a fresh harness with one signed-in session.
 * failNext and failNextRaw script the next answers for a path. The tests check the parsed results,
 * the recorded request bodies, queries and headers, and how each failure is classified as
 * StateError, ParseError or HttpError, together with the text userApiError derives from it. Two
 * table tests run several operations under one scripted answer: calls that ignore the answer
 * accept any 2xx, while calls that read it require JSON.
 */
#include "ServiceHarness.h"

#include "core/api/ApiError.h"
#include "core/api/DevicesApi.h"
#include "core/api/ErrorMessages.h"
#include "core/api/SubscriptionApi.h"
#include "core/api/SupportApi.h"
#include "core/api/VpnDevicesApi.h"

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
    // A request sent without a body compares as empty instead of reaching the parser.
    if (request.body.isEmpty())
        return {};
    // The sent body is reparsed and dumped compactly, so spacing in what the client wrote does not
    // matter. The expected text has the form {"months":3,"max_devices":2}.
    return toQString(Json::parse(request.body.toStdString()).dump());
}

// Returns the most recent matching request. When none was recorded it aborts via qFatal, naming
// the method and path, rather than reading from an empty list.
demo::RecordedRequest lastRequest(DemoService& service, const QByteArray& method, const QString& path) {
    const QList<demo::RecordedRequest> requests = service.requests(method, path);
    if (requests.isEmpty())
        qFatal("no %s %s was sent", method.constData(), qPrintable(path));
    return requests.last();
}

// One call of an endpoint group, for tables over several operations.
struct Operation {
    const char* name;
    QByteArray method;
    QString path;
    std::function<QCoro::Task<>()> run;
};

// A scripted successful answer: status, body and its content type.
struct Answer {
    int status;
    QByteArray body;
    QByteArray contentType;
};

// Falls back to a placeholder when the failure is not a StateError, so QCOMPARE reports a readable
// mismatch instead of dereferencing nothing.
QString stateMessage(const std::exception_ptr& failure) {
    const auto state = errorAs<StateError>(failure);
    return state ? state->message() : QStringLiteral("<no state failure>");
}

} // namespace

// Registers Answer so it can be a QTest data column.
Q_DECLARE_METATYPE(Answer)

class TestResourceApis : public QObject {
    Q_OBJECT
    std::unique_ptr<test::ServiceHarness> h;
    // Holds the tokens from signing in; subscriptionIsRead checks that the Authorization header
    // carries this access token.
    demo::TokenPair m_session;

    DemoService& service() { return h->service; }

private slots:
    // A new harness for every test function and data row keeps scripted answers, recorded requests
    // and service state from leaking; cleanup destroys it.
    void init() {
        h = std::make_unique<test::ServiceHarness>();
        m_session = h->signIn();
    }
    void cleanup() { h.reset(); }

    // ---- subscription

    void subscriptionIsRead() {
        demo::SubscriptionState state;
        state.active = true;
        state.paid = true;
        // Ten days plus an hour keeps the remaining time above ten whole days while the request
        // runs, so daysLeft reads 10 and secondsLeft exceeds 864000.
        state.paidUntil = QDateTime::currentDateTimeUtc().addDays(10).addSecs(3600);
        state.planCode = "3m";
        state.maxDevices = 2;
        service().setSubscription(DemoService::kClientId, state);

        SubscriptionApi api(*h->api);
        const SubscriptionInfo info = runTask(api.getSubscription());
        QVERIFY(info.isActive);
        QVERIFY(info.isPaid);
        QVERIFY(!info.isExpired);
        QCOMPARE(info.daysLeft, 10);
        QCOMPARE(info.planCode, std::optional<QString>("3m"));
        QCOMPARE(info.maxDevices, 2);
        // The end date is expected as UTC text ending in "Z".
        QVERIFY(info.paidUntil && info.paidUntil->endsWith('Z'));
        QVERIFY(info.secondsLeft && *info.secondsLeft > 10 * 86400);

        const demo::RecordedRequest request = lastRequest(service(), "GET", "/me/subscription");
        QCOMPARE(request.header("Authorization"), "Bearer " + m_session.accessToken.toUtf8());
    }

    // A null or an absent subscription both become a StateError. userApiError then returns its
    // message, not the caller's fallback.
    void subscriptionMissingIsAStateFailure_data() {
        QTest::addColumn<QString>("body");
        QTest::newRow("null") << R"({"subscription": null})";
        QTest::newRow("absent") << R"({"other": 1})";
    }
    void subscriptionMissingIsAStateFailure() {
        QFETCH(QString, body);
        service().failNext("/me/subscription", 1, 200, Json::parse(body.toStdString()));
        SubscriptionApi api(*h->api);
        const std::exception_ptr failure = failureOf(api.getSubscription());
        QCOMPARE(stateMessage(failure), "Сервер не вернул данные подписки");
        QCOMPARE(userApiError(failure, "fallback"), "Сервер не вернул данные подписки");
    }

    void subscriptionOfWrongShapeFailsTheParse() {
        // days_left sent as the string "5" is a ParseError, and userApiError returns the caller's
        // fallback text for it.
        service().failNext("/me/subscription", 1, 200, Json{{"subscription", {{"days_left", "5"}}}});
        SubscriptionApi api(*h->api);
        const std::exception_ptr failure = failureOf(api.getSubscription());
        QVERIFY(errorAs<ParseError>(failure));
        QCOMPARE(userApiError(failure, "Не удалось загрузить подписку"), "Не удалось загрузить подписку");
    }

    void pricingGivesTheDevicePrices() {
        SubscriptionApi api(*h->api);
        const SubscriptionPrices prices = runTask(api.pricing());
        // Prices exist for terms of 1, 3 and 12 months with 1 and 5 devices, but not with 6.
        for (int months : {1, 3, 12}) {
            QVERIFY2(prices.price(months, 1) && prices.price(months, 5), qPrintable(QString::number(months)));
            QVERIFY(!prices.price(months, 6));
        }
        QCOMPARE(prices.price(1, 1), std::optional<QString>("99"));
        QCOMPARE(prices.byMonths.size(), 3);
        // A single GET: looking up prices afterwards does not call the service again.
        QCOMPARE(service().requestCount("GET", "/web/pricing"), 1);

        // An empty device_prices list is rejected as a ParseError, not read as "no prices".
        service().failNext("/web/pricing", 1, 200, Json{{"device_prices", Json::array()}});
        QVERIFY(errorAs<ParseError>(failureOf(api.pricing())));
    }

    void checkoutSendsMonthsAndDevices() {
        SubscriptionApi api(*h->api);
        // Three months and two devices go out as {"months":3,"max_devices":2}, and the link comes
        // back under the service's "/pay/" path.
        const QString url = runTask(api.createCheckout(3, 2));
        QVERIFY2(url.startsWith(service().baseUrl().toString() + "/pay/"), qPrintable(url));
        QCOMPARE(sentBody(lastRequest(service(), "POST", "/me/subscription/checkout")),
                 R"({"months":3,"max_devices":2})");
    }

    // An empty, null or absent payment_url all count as a missing link, a StateError.
    void checkoutWithoutLinkIsAStateFailure_data() {
        QTest::addColumn<QString>("body");
        QTest::newRow("empty") << R"({"payment_url": ""})";
        QTest::newRow("null") << R"({"payment_url": null})";
        QTest::newRow("absent") << R"({"order_id": "x"})";
    }
    void checkoutWithoutLinkIsAStateFailure() {
        QFETCH(QString, body);
        service().failNext("/me/subscription/checkout", 1, 200, Json::parse(body.toStdString()));
        SubscriptionApi api(*h->api);
        QCOMPARE(stateMessage(failureOf(api.createCheckout(1, 1))), "Сервер не вернул ссылку на оплату");
    }

    void checkoutRefusalCarriesTheServiceText() {
        SubscriptionApi api(*h->api);
        // A two-month term is refused by the service with 400. The user text is the service's own
        // message listing the allowed terms.
        const std::exception_ptr failure = failureOf(api.createCheckout(2, 1));
        const auto http = errorAs<HttpError>(failure);
        QVERIFY(http);
        QCOMPARE(http->status(), 400);
        QCOMPARE(userApiError(failure, "fallback"), "Срок подписки: 1, 3 или 12 месяцев");
    }

    void upgradeQuoteAndCheckout() {
        service().setSubscriptionActive(DemoService::kClientId, 20, true);
        const qint64 current = service().subscription(DemoService::kClientId).maxDevices;
        // Keeping the current limit below 5 keeps current + 1 within the five devices the pricing
        // covers.
        QVERIFY(current < 5);
        const qint64 target = current + 1;

        SubscriptionApi api(*h->api);
        const SubscriptionUpgradeQuote quote = runTask(api.upgradeQuote(target));
        QVERIFY(quote.amount && !quote.amount->isEmpty());
        QVERIFY(quote.paidUntil);
        const demo::RecordedRequest quoteRequest =
            lastRequest(service(), "GET", "/me/subscription/device-upgrade/quote");
        // The quote sends the target as a query parameter, while the checkout below sends it in a
        // JSON body.
        QCOMPARE(quoteRequest.query, "target_max_devices=" + QString::number(target));

        const QString url = runTask(api.upgradeCheckout(target));
        QVERIFY(url.startsWith(service().baseUrl().toString() + "/pay/"));
        QCOMPARE(sentBody(lastRequest(service(), "POST", "/me/subscription/device-upgrade/checkout")),
                 QStringLiteral(R"({"target_max_devices":%1})").arg(target));
    }

    void upgradeCheckoutNeedsALinkText() {
        service().setSubscriptionActive(DemoService::kClientId, 20, true);
        // An upgrade answer without a link text is a ParseError, unlike createCheckout, where a
        // missing link is a StateError.
        service().failNext("/me/subscription/device-upgrade/checkout", 1, 200, Json{{"amount", 100}});
        SubscriptionApi api(*h->api);
        const std::exception_ptr failure = failureOf(api.upgradeCheckout(5));
        QVERIFY(errorAs<ParseError>(failure));
        QCOMPARE(userApiError(failure, "Не удалось оформить оплату"), "Не удалось оформить оплату");
    }

    // ---- login sessions

    void sessionsAreListedAndRevoked() {
        // A second sign-in for the same client under another device uid creates a login session
        // that can be revoked besides the current one.
        service().signIn(DemoService::kClientId, "zorvan-linux-other");
        DevicesApi api(*h->api);
        const DevicesResponse before = runTask(api.getDevices());
        QVERIFY(before.currentDeviceId);
        QVERIFY(before.devices.size() >= 2);
        qint64 active = 0;
        std::optional<DeviceInfo> other;
        for (const DeviceInfo& d : before.devices) {
            // Counts the sessions that are not revoked, to check the activeDevices figure against
            // the list.
            active += d.isRevoked ? 0 : 1;
            if (d.deviceUid == QStringLiteral("zorvan-linux-other"))
                other = d;
        }
        QCOMPARE(before.activeDevices, active);
        QVERIFY(other);
        QVERIFY(other->id != *before.currentDeviceId);

        runTask(api.revokeDevice(other->id));
        QCOMPARE(sentBody(lastRequest(service(), "POST", "/me/devices/revoke")),
                 QStringLiteral(R"({"device_id":%1})").arg(other->id));

        const DevicesResponse after = runTask(api.getDevices());
        // After revoking, the active count drops by one; if the revoked entry is still listed, it
        // must be marked revoked.
        QCOMPARE(after.activeDevices, before.activeDevices - 1);
        for (const DeviceInfo& d : after.devices)
            if (d.id == other->id)
                QVERIFY(d.isRevoked);
    }

    void revokingAnUnknownSessionFails() {
        DevicesApi api(*h->api);
        // An unknown id gives 404, and the user text comes from the service.
        const std::exception_ptr failure = failureOf(api.revokeDevice(987654));
        QCOMPARE(errorAs<HttpError>(failure)->status(), 404);
        QCOMPARE(userApiError(failure, "fallback"), "Устройство не найдено");
    }

    // ---- support

    void ticketIsCreatedReadAndAnswered() {
        SupportApi api(*h->api);
        // Blanks, tabs and newlines around the subject and the message are trimmed before sending.
        runTask(api.create("  Не открывается Happ \n", "\tПосле обновления ничего не происходит.  "));
        QCOMPARE(sentBody(lastRequest(service(), "POST", "/me/tickets")),
                 R"({"subject":"Не открывается Happ","message":"После обновления ничего не происходит."})");

        const QList<SupportTicket> tickets = runTask(api.tickets());
        QVERIFY(!tickets.isEmpty());
        // The first ticket is taken as the new one, relying on the service listing the newest
        // first.
        const SupportTicket& newest = tickets.first();
        QCOMPARE(newest.subject, std::optional<QString>("Не открывается Happ"));
        const qint64 id = newest.id;

        runTask(api.reply(id, "  Ещё подробности  "));
        QCOMPARE(sentBody(lastRequest(service(), "POST", QStringLiteral("/me/tickets/%1/messages").arg(id))),
                 R"({"message":"Ещё подробности"})");

        const SupportTicketDetails details = runTask(api.details(id));
        // lastRequest aborts when nothing was recorded, so this confirms the details GET was sent
        // for this id.
        QCOMPARE(lastRequest(service(), "GET", QStringLiteral("/me/tickets/%1").arg(id)).method, "GET");
        const QList<SupportMessage>& messages = details.messages;
        QVERIFY(messages.size() >= 2);
        // The opening message comes first and the reply second; the reply is marked as sent by the
        // client.
        QCOMPARE(messages.at(0).text, "После обновления ничего не происходит.");
        QCOMPARE(messages.at(1).text, "Ещё подробности");
        QVERIFY(messages.at(1).fromClient);
    }

    void ticketsKeepTheServiceOrder() {
        // The ids 3, 9, 1 are out of order and one subject is null. The client keeps the service's
        // order and accepts the null.
        service().failNext(
            "/me/tickets", 1, 200,
            Json{{"tickets", Json::array({{{"id", 3}}, {{"id", 9}, {"subject", nullptr}}, {{"id", 1}}})}});
        SupportApi api(*h->api);
        const QList<SupportTicket> tickets = runTask(api.tickets());
        QCOMPARE(tickets.size(), 3);
        QCOMPARE(tickets.at(0).id, 3);
        QCOMPARE(tickets.at(1).id, 9);
        QCOMPARE(tickets.at(2).id, 1);
    }

    void ticketAnswersOfWrongShapeFail_data() {
        QTest::addColumn<QString>("body");
        QTest::newRow("tickets absent") << R"({})";
        QTest::newRow("tickets null") << R"({"tickets": null})";
        // One element that is not an object fails the whole list.
        QTest::newRow("element not an object") << R"({"tickets": [{"id": 1}, 2]})";
    }
    void ticketAnswersOfWrongShapeFail() {
        QFETCH(QString, body);
        service().failNext("/me/tickets", 1, 200, Json::parse(body.toStdString()));
        SupportApi api(*h->api);
        QVERIFY(errorAs<ParseError>(failureOf(api.tickets())));
    }

    void deviceLimitNoticeIsReadAndAcknowledged() {
        SupportApi api(*h->api);
        service().setDeviceLimitNotice(DemoService::kClientId, 7);
        QCOMPARE(runTask(api.notice()), std::optional<qint64>(7));

        // Acknowledging posts to the notice's own path with no body, after which the service
        // reports no notice.
        runTask(api.acknowledge(7));
        const demo::RecordedRequest ack =
            lastRequest(service(), "POST", "/me/device-limit-notice/7/acknowledge");
        QVERIFY(ack.body.isEmpty());
        QCOMPARE(runTask(api.notice()), std::nullopt);
    }

    void noticeAnswers_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<std::optional<qint64>>("expected");
        QTest::addColumn<bool>("parseFailure");
        QTest::newRow("null notice") << R"({"notice": null})" << std::optional<qint64>() << false;
        QTest::newRow("no notice key") << R"({})" << std::optional<qint64>() << false;
        // 7.0 is accepted as id 7. A text id or a list in place of the notice is a ParseError,
        // while a null or missing notice means none.
        QTest::newRow("number cut") << R"({"notice": {"id": 7.0}})" << std::optional<qint64>(7) << false;
        QTest::newRow("id text") << R"({"notice": {"id": "7"}})" << std::optional<qint64>() << true;
        QTest::newRow("notice list") << R"({"notice": [7]})" << std::optional<qint64>() << true;
    }
    void noticeAnswers() {
        QFETCH(QString, body);
        QFETCH(std::optional<qint64>, expected);
        QFETCH(bool, parseFailure);
        service().failNext("/me/device-limit-notice", 1, 200, Json::parse(body.toStdString()));
        SupportApi api(*h->api);
        if (parseFailure) {
            QVERIFY(errorAs<ParseError>(failureOf(api.notice())));
            return;
        }
        QCOMPARE(runTask(api.notice()), expected);
    }

    // ---- answers that the caller ignores or reads

    // Operations that ignore the answer succeed on any 2xx, whatever its body: the service did the work.
    void ignoredAnswersSucceedOnAnySuccess_data() {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("afterRenewal");
        // The rows span an empty 200, a bodiless 204, plain text, HTML with 201 and JSON. The last
        // row repeats plain text after a 401.
        QTest::newRow("empty 200") << Answer{200, "", "text/plain"} << false;
        QTest::newRow("204 without body") << Answer{204, "", ""} << false;
        QTest::newRow("plain text") << Answer{200, "OK", "text/plain; charset=utf-8"} << false;
        QTest::newRow("html 201") << Answer{201, "<html>Created</html>", "text/html"} << false;
        QTest::newRow("json") << Answer{200, R"({"ok": true})", "application/json"} << false;
        QTest::newRow("plain text after a renewal") << Answer{200, "OK", "text/plain; charset=utf-8"} << true;
    }
    void ignoredAnswersSucceedOnAnySuccess() {
        QFETCH(Answer, answer);
        QFETCH(bool, afterRenewal);
        DevicesApi devices(*h->api);
        VpnDevicesApi vpnDevices(*h->api);
        SupportApi support(*h->api);
        const QList<Operation> operations{
            {"revoke login session", "POST", "/me/devices/revoke", [&] { return devices.revokeDevice(11); }},
            {"revoke VPN device", "POST", "/me/vpn-devices/5/revoke", [&] { return vpnDevices.revoke(5); }},
            {"retry VPN device", "POST", "/me/vpn-devices/5/retry", [&] { return vpnDevices.retry(5); }},
            {"rename VPN device", "PATCH", "/me/vpn-devices/5",
             [&] { return vpnDevices.rename(5, "Ноутбук"); }},
            {"create ticket", "POST", "/me/tickets", [&] { return support.create("Тема", "Текст"); }},
            {"reply", "POST", "/me/tickets/3/messages", [&] { return support.reply(3, "Ещё"); }},
            {"acknowledge notice", "POST", "/me/device-limit-notice/7/acknowledge",
             [&] { return support.acknowledge(7); }},
        };
        for (const Operation& op : operations) {
            // The 401 is scripted first for the same method and path. The client must repeat the
            // call, so two requests are recorded.
            if (afterRenewal)
                service().failNext(op.path, 1, 401, nullptr, op.method);
            service().failNextRaw(op.path, 1, answer.status, answer.body, answer.contentType, op.method);
            const std::exception_ptr failure = failureOf(op.run());
            QVERIFY2(!failure, op.name);
            QCOMPARE(service().requestCount(op.method, op.path), afterRenewal ? 2 : 1);
            // Clearing the records makes each operation's count start from zero.
            service().clearRequests();
        }
    }

    // Operations that read the answer still fail on a body that is not JSON.
    void readAnswersMustBeJson() {
        DevicesApi devices(*h->api);
        VpnDevicesApi vpnDevices(*h->api);
        SupportApi support(*h->api);
        SubscriptionApi subscription(*h->api);
        // Wraps a value-returning task into a Task<> so it fits Operation::run; awaiting it still
        // rethrows the failure.
        const auto discard = [](auto task) -> QCoro::Task<> { co_await std::move(task); };
        const QList<Operation> operations{
            {"login sessions", "GET", "/me/devices", [&] { return discard(devices.getDevices()); }},
            {"VPN devices", "GET", "/me/vpn-devices", [&] { return discard(vpnDevices.list()); }},
            {"add VPN device", "POST", "/me/vpn-devices",
             [&] { return discard(vpnDevices.add("Ноутбук", "linux")); }},
            {"tickets", "GET", "/me/tickets", [&] { return discard(support.tickets()); }},
            {"notice", "GET", "/me/device-limit-notice", [&] { return discard(support.notice()); }},
            {"subscription", "GET", "/me/subscription",
             [&] { return discard(subscription.getSubscription()); }},
            {"checkout", "POST", "/me/subscription/checkout",
             [&] { return discard(subscription.createCheckout(1, 1)); }},
        };
        for (const Operation& op : operations) {
            // The same plain "OK" answer that the calls ignoring their answers accept must fail
            // every reader with a ParseError.
            service().failNextRaw(op.path, 1, 200, "OK", "text/plain; charset=utf-8", op.method);
            QVERIFY2(errorAs<ParseError>(failureOf(op.run())), op.name);
        }
    }
};

#include "TestMain.h"
ZORVAN_TEST_GUILESS_MAIN(TestResourceApis)
#include "tst_resource_apis.moc"
