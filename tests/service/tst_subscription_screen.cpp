// The subscription page's state against the in-process demo service over real HTTP, with the
// recording platform fakes (messages, dialogs, URL opener).
#include "AsyncTest.h"
#include "PlatformFakes.h"
#include "ServiceHarness.h"

#include "core/api/SubscriptionApi.h"
#include "core/utils/AppFormatters.h"
#include "features/subscription/presentation/SubscriptionScreenState.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

#include <QCoroNetworkReply>

using namespace zorvan;
using namespace zorvan::test;
using demo::DemoService;
using Look = PageState::Look;

namespace {

// These paths are shared by `failNext`, `requests` and `requestCount`, so they must match the demo
// service's routes exactly.
const QString checkoutPath = QStringLiteral("/me/subscription/checkout");
const QString quotePath = QStringLiteral("/me/subscription/device-upgrade/quote");
const QString upgradePath = QStringLiteral("/me/subscription/device-upgrade/checkout");

// `h` is declared before `api` because `api` is built from `*h.api` during construction.
struct Fixture {
    Fixture() {
        h.signIn(DemoService::kClientId);
        fakes.installInto(platform);
        state.setApi(&api);
        state.setPlatform(&platform);
    }
    // Runs one full load to completion, which covers the subscription request followed by the
    // pricing request.
    void load() { runTask(state._load()); }
    // The subscription the next "/me/subscription" answers with.
    void nextSubscription(const Json& subscription) {
        // `failNext` with status 200 serves as a one-shot override. Exactly one following
        // "/me/subscription" request answers with this subscription instead of the demo's real
        // one.
        h.service.failNext(QStringLiteral("/me/subscription"), 1, 200, Json{{"subscription", subscription}});
    }

    ServiceHarness h;
    SubscriptionApi api{*h.api};
    testing::PlatformFakes fakes;
    PlatformServices platform{nullptr};
    SubscriptionScreenState state;
};

// Parses the body of the newest POST to `path`. With no such request it returns an empty `Json`,
// so an equality check fails instead of crashing.
Json sentBody(const demo::DemoService& service, const QString& path) {
    const auto requests = service.requests("POST", path);
    return requests.isEmpty() ? Json() : Json::parse(requests.constLast().body.toStdString());
}

} // namespace

class TestSubscriptionScreen : public QObject {
    Q_OBJECT
private slots:
    // Plan codes are trimmed and matched without regard to case, as the "  3M " row shows. An
    // unknown code is returned untouched, blanks included. Empty, blank-only and absent plans all
    // get the same placeholder.
    void labels_data() {
        QTest::addColumn<std::optional<QString>>("plan");
        QTest::addColumn<QString>("label");
        QTest::newRow("1m") << std::optional<QString>("1m") << "1 месяц";
        QTest::newRow("3M with blanks") << std::optional<QString>("  3M ") << "3 месяца";
        QTest::newRow("12m") << std::optional<QString>("12m") << "12 месяцев";
        QTest::newRow("trial") << std::optional<QString>("TRIAL_7D") << "Пробный период 7 дней";
        QTest::newRow("unknown, as received") << std::optional<QString>(" promo") << " promo";
        QTest::newRow("empty") << std::optional<QString>("") << "не указан";
        QTest::newRow("blanks") << std::optional<QString>("   ") << "не указан";
        QTest::newRow("absent") << std::optional<QString>() << "не указан";
    }
    void labels() {
        QFETCH(std::optional<QString>, plan);
        QFETCH(QString, label);
        QCOMPARE(SubscriptionScreenState::_planLabel(plan), label);
    }

    // `_expiryLabel` checks the expired flag before the day count. Zero or negative days give the
    // plain active label, with no count. `_clampDevices` limits the device count to 1..5: 0 and -2
    // become 1, 7 becomes 5, and 3 stays 3.
    void expiryAndClamp() {
        QCOMPARE(SubscriptionScreenState::_expiryLabel(true, 12), QString("Истекла"));
        QCOMPARE(SubscriptionScreenState::_expiryLabel(false, 0), QString("Активна"));
        QCOMPARE(SubscriptionScreenState::_expiryLabel(false, -3), QString("Активна"));
        QCOMPARE(SubscriptionScreenState::_expiryLabel(false, 1), QString("Осталось 1 дн."));
        const QList<std::pair<qint64, int>> clamp{{0, 1}, {-2, 1}, {1, 1}, {3, 3}, {5, 5}, {7, 5}};
        for (const auto& [given, chosen] : clamp)
            QCOMPARE(SubscriptionScreenState::_clampDevices(given), chosen);
    }

    // The table is keyed first by months, then by devices, both as text. Lookup uses the plain
    // decimal form of each number, so "01" matches neither 1. A missing key, a non-object month
    // entry or a null price each gives a dash. A found price is shown exactly as sent, including
    // text and a placeholder-like "%1 и %2" that is not substituted.
    void priceTable_data() {
        QTest::addColumn<QByteArray>("prices");
        QTest::addColumn<int>("months");
        QTest::addColumn<int>("devices");
        QTest::addColumn<QString>("text");
        const QByteArray only99 = R"({"1": {"1": 99}})";
        QTest::newRow("found") << only99 << 1 << 1 << "Стоимость: 99 ₽ за 1 мес.";
        QTest::newRow("no such length") << only99 << 3 << 1 << "Стоимость: — ₽ за 3 мес.";
        QTest::newRow("no such count") << only99 << 1 << 2 << "Стоимость: — ₽ за 1 мес.";
        QTest::newRow("length entry not an object")
            << QByteArray(R"({"1": 99})") << 1 << 1 << "Стоимость: — ₽ за 1 мес.";
        QTest::newRow("no prices") << QByteArray() << 12 << 5
                                   << "Стоимость: — ₽ за 12 мес.";
        QTest::newRow("shown as sent") << QByteArray(R"({"12": {"5": 1234.5}})") << 12 << 5
                                       << "Стоимость: 1234.5 ₽ за 12 мес.";
        QTest::newRow("a text price") << QByteArray(R"({"3": {"2": "594,00"}})") << 3 << 2
                                      << "Стоимость: 594,00 ₽ за 3 мес.";
        QTest::newRow("a null price")
            << QByteArray(R"({"1": {"1": null}})") << 1 << 1 << "Стоимость: — ₽ за 1 мес.";
        QTest::newRow("keys as the service writes them")
            << QByteArray(R"({"01": {"1": 99}, "1": {"01": 99}})") << 1 << 1
            << "Стоимость: — ₽ за 1 мес.";
        QTest::newRow("a price holding a placeholder") << QByteArray(R"({"3": {"1": "%1 и %2"}})") << 3 << 1
                                                       << "Стоимость: %1 и %2 ₽ за 3 мес.";
    }
    void priceTable() {
        QFETCH(QByteArray, prices);
        QFETCH(int, months);
        QFETCH(int, devices);
        QFETCH(QString, text);
        // Empty bytes stand for no price table at all (nullopt), which differs from an empty
        // table.
        const std::optional<SubscriptionPrices> map =
            prices.isEmpty() ? std::nullopt
                             : std::optional<SubscriptionPrices>(
                                   SubscriptionPrices::fromJson(Json::parse(prices.toStdString())));
        QCOMPARE(SubscriptionScreenState::_priceText(map, months, devices), text);
    }

    void loadsTheSubscriptionThenThePrices() {
        Fixture f;
        // Before the first load the page is in the Loading look.
        QCOMPARE(f.state.look(), Look::Loading);
        f.load();
        QCOMPARE(f.state.look(), Look::Content);
        QCOMPARE(f.state.activeBadge(), QString("Подписка активна"));
        QCOMPARE(f.state.periodBadge(), QString("Платный период"));
        QVERIFY(f.state.expiryBadge().startsWith("Осталось "));
        QVERIFY(f.state.expiryBadgePositive());
        QCOMPARE(f.state.maxDevicesText(), QString("3"));
        QCOMPARE(f.state.planText(), QString("1 месяц"));
        // The device choice starts at the subscription's own limit, which is 3 for the seeded
        // client. The month choice starts at 1.
        QCOMPARE(f.state.selectedDevices(), 3); // from the subscription's limit
        QCOMPARE(f.state.selectedMonths(), 1);
        QCOMPARE(f.state.priceText(), QString("Стоимость: 297 ₽ за 1 мес."));
        f.state.selectMonths(3);
        // Changing the months recomputes the price from the already loaded table. The request
        // counts below confirm that each endpoint was fetched only once.
        QCOMPARE(f.state.priceText(), QString("Стоимость: 891 ₽ за 3 мес."));
        QCOMPARE(f.h.service.requestCount("GET", "/me/subscription"), 1);
        QCOMPARE(f.h.service.requestCount("GET", "/web/pricing"), 1);
    }

    // Each row gives the next load's max_devices and the device choice the clamp should produce
    // from it.
    void deviceCountFollowsEveryLoad_data() {
        QTest::addColumn<int>("maxDevices");
        QTest::addColumn<int>("selected");
        QTest::newRow("0 gives 1") << 0 << 1;
        QTest::newRow("7 gives 5") << 7 << 5;
        QTest::newRow("2 stays") << 2 << 2;
    }
    // The first load and a choice of 4 devices and 12 months come first. The second load must
    // reset the device choice from the new limit, clamped (7 becomes 5), while the month choice
    // survives.
    void deviceCountFollowsEveryLoad() {
        QFETCH(int, maxDevices);
        QFETCH(int, selected);
        Fixture f;
        f.load();
        f.state.selectDevices(4);
        f.state.selectMonths(12);
        f.nextSubscription(Json{{"is_active", true}, {"is_paid", true}, {"max_devices", maxDevices}});
        f.load();
        QCOMPARE(f.state.selectedDevices(), selected);
        QCOMPARE(f.state.selectedMonths(), 12); // the length is kept
    }

    // With no paid period, both the active and period badges depend only on is_active. `days_left`
    // 0 falls into the plain active expiry label. A missing paid_until and plan show a dash and
    // the placeholder.
    void neitherActiveNorExpired() {
        Fixture f;
        f.nextSubscription(Json{{"is_active", false}, {"is_expired", false}, {"days_left", 0}});
        f.load();
        QCOMPARE(f.state.activeBadge(), QString("Подписка не активна"));
        QVERIFY(!f.state.isActive());
        QCOMPARE(f.state.periodBadge(), QString("Нет активного периода"));
        QVERIFY(!f.state.isActive()); // both badges follow is_active
        QCOMPARE(f.state.expiryBadge(), QString("Активна"));
        QVERIFY(f.state.expiryBadgePositive());
        QCOMPARE(f.state.paidUntilText(), QString("—"));
        QCOMPARE(f.state.planText(), QString("не указан"));
    }

    // Each row makes one of the two load requests fail, through an error status or a 200 answer of
    // the wrong shape.
    void failedLoadKeepsWhatWasLoaded_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("subscription, server detail not shown")
            << "/me/subscription" << 500 << QByteArray(R"({"detail": "Сбой"})");
        QTest::newRow("prices") << "/web/pricing" << 503 << QByteArray("null");
        QTest::newRow("subscription null")
            << "/me/subscription" << 200 << QByteArray(R"({"subscription": null})");
        QTest::newRow("prices not an object")
            << "/web/pricing" << 200 << QByteArray(R"({"device_prices": []})");
    }
    // After a good load, a failed reload switches the look to Failed with one generic error text,
    // never the server's detail. The subscription, device limit and price from the earlier load
    // stay shown. `failNext` covers one request only, so the retry succeeds, and load failures
    // post no messages.
    void failedLoadKeepsWhatWasLoaded() {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        Fixture f;
        f.load();
        f.h.service.failNext(path, 1, status, Json::parse(body.toStdString()));
        f.load();
        QCOMPARE(f.state.look(), Look::Failed);
        QCOMPARE(f.state.errorText(), QString("Не удалось загрузить подписку"));
        QVERIFY(f.state.subscription());
        QCOMPARE(f.state.maxDevicesText(), QString("3"));
        QCOMPARE(f.state.priceText(), QString("Стоимость: 297 ₽ за 1 мес."));
        f.load(); // "Повторить"
        QCOMPARE(f.state.look(), Look::Content);
        QVERIFY(f.fakes.messages.texts().isEmpty());
    }

    // The upgrade button needs an active, paid, unexpired subscription and a device choice above
    // the current limit of 3. Each row breaks exactly one of these conditions except the first.
    void upgradeButtonConditions_data() {
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("paid");
        QTest::addColumn<bool>("expired");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("shown");
        QTest::newRow("paid, more devices") << true << true << false << 4 << true;
        QTest::newRow("trial") << true << false << false << 4 << false;
        QTest::newRow("not active") << false << true << false << 4 << false;
        QTest::newRow("expired") << true << true << true << 4 << false;
        QTest::newRow("same count") << true << true << false << 3 << false;
        QTest::newRow("fewer devices") << true << true << false << 2 << false;
    }
    void upgradeButtonConditions() {
        QFETCH(bool, active);
        QFETCH(bool, paid);
        QFETCH(bool, expired);
        QFETCH(int, selected);
        QFETCH(bool, shown);
        Fixture f;
        f.nextSubscription(
            Json{{"is_active", active}, {"is_paid", paid}, {"is_expired", expired}, {"max_devices", 3}});
        f.load();
        f.state.selectDevices(selected);
        QCOMPARE(f.state.upgradeVisible(), shown);
    }

    void checkoutOpensThePaymentPage() {
        Fixture f;
        f.load();
        f.state.selectMonths(3);
        f.state.selectDevices(2);
        runTask(f.state._openCheckout());
        QVERIFY(sentBody(f.h.service, checkoutPath) == (Json{{"months", 3}, {"max_devices", 2}}));
        QCOMPARE(f.fakes.opener.opened.size(), 1);
        QCOMPARE(f.fakes.opener.opened[0].host(), QString("127.0.0.1"));
        QVERIFY(f.fakes.opener.opened[0].path().startsWith("/pay/"));
        QVERIFY(f.fakes.messages.texts().isEmpty());
        QVERIFY(!f.state.busy());
        // Nothing is reloaded: the user presses "Обновить" after paying.
        QCOMPARE(f.h.service.requestCount("GET", "/me/subscription"), 1);
    }

    // Status 0 means no failure is queued. The real checkout then succeeds and only the opener
    // refuses.
    void checkoutFailures_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty URL") << 200 << QByteArray(R"({"payment_url": ""})") << true
                                   << "Сервер не вернул ссылку на оплату";
        QTest::newRow("no URL") << 200 << QByteArray(R"({"order_id": "x"})") << true
                                << "Сервер не вернул ссылку на оплату";
        QTest::newRow("server detail") << 400 << QByteArray(R"({"detail": "Платёжный шлюз недоступен"})")
                                       << true << "Платёжный шлюз недоступен";
        QTest::newRow("no detail") << 502 << QByteArray(R"({"error": "bad gateway"})") << true
                                   << "Не удалось создать платёж";
        QTest::newRow("no browser") << 0 << QByteArray() << false << "Не удалось открыть страницу оплаты";
        // A payment link that is no web page is never handed on.
        QTest::newRow("not a web page") << 200 << QByteArray("{\"payment_url\": \"file:///etc/passwd\"}")
                                        << true << "Не удалось открыть страницу оплаты";
    }
    // Every failure case ends with exactly one message, nothing opened and `busy` cleared again.
    void checkoutFailures() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, opens);
        QFETCH(QString, message);
        Fixture f;
        f.load();
        if (status)
            f.h.service.failNext(checkoutPath, 1, status, Json::parse(body.toStdString()));
        f.fakes.opener.opens = opens;
        runTask(f.state._openCheckout());
        QCOMPARE(f.fakes.messages.texts(), QStringList{message});
        QVERIFY(f.fakes.opener.opened.isEmpty());
        QVERIFY(!f.state.busy());
    }

    // The 300 ms delay keeps the checkout pending long enough to observe it. `changed` must fire
    // exactly twice during the checkout, first with busy set and then with it cleared.
    void busyDisablesTheChoicesWhileTheCheckoutRuns() {
        Fixture f;
        f.load();
        f.h.service.setDelay(checkoutPath, 300);
        QList<bool> busy;
        connect(&f.state, &SubscriptionScreenState::changed, this, [&] { busy << f.state.busy(); });
        // The task starts at once and runs up to its first wait, so `busy` is already true before
        // `runTask` drives it to the end.
        auto checkout = f.state._openCheckout();
        QVERIFY(f.state.busy());
        f.state.selectMonths(12); // a choice while busy is refused
        QCOMPARE(f.state.selectedMonths(), 1);
        runTask(std::move(checkout));
        QCOMPARE(busy, (QList<bool>{true, false}));
    }

    // The upgrade first fetches a quote for the chosen 5 devices as a query parameter, then asks
    // through the dialog. The queued "pay" answer leads on to the upgrade checkout and one opened
    // page.
    void upgradeShowsTheQuoteAndOpensItsPayment() {
        Fixture f;
        f.load();
        f.state.selectDevices(5);
        f.fakes.dialogs.answer(QStringLiteral("pay"));
        runTask(f.state._upgrade());
        QCOMPARE(f.h.service.requests("GET", quotePath).constFirst().query, QString("target_max_devices=5"));
        QCOMPARE(f.fakes.dialogs.questions().size(), 1);
        const DialogRequest& dialog = f.fakes.dialogs.questions().constFirst();
        QCOMPARE(dialog.title, QString("Докупить устройства"));
        // The expected date is the demo subscription's paid-until time, run through the same
        // formatter the state uses.
        const QString until = AppFormatters::dateTime(
            f.h.service.subscription(DemoService::kClientId).paidUntil.toString(Qt::ISODate));
        QVERIFY2(dialog.text.startsWith("Новый лимит: 5 устройств. Доплата: "), qPrintable(dialog.text));
        QVERIFY2(dialog.text.endsWith(" ₽ до " + until + ". Срок подписки не изменится."),
                 qPrintable(dialog.text));
        QCOMPARE(dialog.buttons.size(), 2);
        QCOMPARE(dialog.buttons[0].label, QString("Отмена"));
        QCOMPARE(dialog.buttons[1].label, QString("Перейти к оплате"));
        QCOMPARE(dialog.buttons[1].role, DialogButton::Role::Normal);
        QVERIFY(sentBody(f.h.service, upgradePath) == (Json{{"target_max_devices", 5}}));
        QCOMPARE(f.fakes.opener.opened.size(), 1);
        QVERIFY(f.fakes.messages.texts().isEmpty());
        QVERIFY(!f.state.busy());
    }

    // The amount is inserted as given (92.5), and an ISO paid_until becomes "dd.MM.yyyy HH:mm". A
    // quote with neither field shows a dash for each.
    void quoteTextIsExact() {
        const auto quote = [](const char* json) {
            return SubscriptionUpgradeQuote::fromJson(Json::parse(json));
        };
        QCOMPARE(
            SubscriptionScreenState::_upgradeQuoteText(
                4, quote(R"({"amount": 92.5, "paid_until": "2026-03-05T10:05:00"})")),
            QString(
                "Новый лимит: 4 устройств. Доплата: 92.5 ₽ до 05.03.2026 10:05. Срок подписки не "
                "изменится."));
        QCOMPARE(
            SubscriptionScreenState::_upgradeQuoteText(5, quote("{}")),
            QString(
                "Новый лимит: 5 устройств. Доплата: — ₽ до —. Срок подписки не изменится."));
        // The amount is shown as it came, placeholders included.
        QCOMPARE(
            SubscriptionScreenState::_upgradeQuoteText(2, quote(R"({"amount": "%1%3"})")),
            QString(
                "Новый лимит: 2 устройств. Доплата: %1%3 ₽ до —. Срок подписки не изменится."));
    }

    // Each row gives the queued dialog answer, the endpoint to fail, whether the opener works, the
    // expected messages and the expected number of upgrade checkout POSTs.
    void upgradeOutcomes_data() {
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::addColumn<QString>("failPath");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("checkouts");
        QTest::newRow("cancelled") << std::optional<QString>("cancel") << QString() << true << QStringList()
                                   << 0;
        QTest::newRow("dismissed") << std::optional<QString>() << QString() << true << QStringList() << 0;
        QTest::newRow("opener fails") << std::optional<QString>("pay") << QString() << false
                                      << QStringList{"Не удалось открыть оплату"} << 1;
        QTest::newRow("quote refused")
            << std::optional<QString>() << quotePath << true << QStringList{"Платёжный шлюз недоступен"} << 0;
        QTest::newRow("checkout refused") << std::optional<QString>("pay") << upgradePath << true
                                          << QStringList{"Платёжный шлюз недоступен"} << 1;
    }
    // Cancelling or dismissing the dialog sends no checkout and posts no message. A refused quote
    // or checkout shows the server's detail, unlike a load failure. A refused checkout still
    // counts as one POST.
    void upgradeOutcomes() {
        QFETCH(std::optional<QString>, answer);
        QFETCH(QString, failPath);
        QFETCH(bool, opens);
        QFETCH(QStringList, messages);
        QFETCH(int, checkouts);
        Fixture f;
        f.load();
        f.state.selectDevices(4);
        if (!failPath.isEmpty())
            f.h.service.failNext(failPath, 1, 400, Json{{"detail", "Платёжный шлюз недоступен"}});
        // When the quote fails, no dialog is shown, so no answer is queued.
        if (failPath != quotePath)
            f.fakes.dialogs.answer(answer);
        f.fakes.opener.opens = opens;
        runTask(f.state._upgrade());
        QCOMPARE(f.fakes.messages.texts(), messages);
        QCOMPARE(f.h.service.requestCount("POST", upgradePath), checkouts);
        QVERIFY(f.fakes.opener.opened.isEmpty() || opens);
        QVERIFY(!f.state.busy());
    }

    // The whole journey on the demo: checkout, the payment page paid as a browser would, "Обновить".
    void paidOrderShowsAfterReload() {
        // The page is paid through its "/confirm" form, as a browser would. After the reload, the
        // plan becomes 3 months and the limit becomes 4. The remaining days grow by 90, and the
        // device choice follows the new limit.
        Fixture f;
        f.load();
        const qint64 daysBefore = f.state.daysLeftText().toLongLong();
        f.state.selectMonths(3);
        f.state.selectDevices(4);
        runTask(f.state._openCheckout());
        QCOMPARE(f.fakes.opener.opened.size(), 1);
        QNetworkAccessManager browser;
        QNetworkRequest confirm(QUrl(f.fakes.opener.opened[0].toString() + "/confirm"));
        confirm.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        // The coroutine takes the manager by reference and the request by value. `runTask`
        // finishes before `browser` leaves scope, and the returned reply belongs to the test,
        // which frees it with `deleteLater`.
        QNetworkReply* reply =
            runTask([](QNetworkAccessManager& b, QNetworkRequest r) -> QCoro::Task<QNetworkReply*> {
                co_return co_await b.post(r, QByteArray());
            }(browser, confirm));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        reply->deleteLater();

        f.load();
        QCOMPARE(f.state.maxDevicesText(), QString("4"));
        QCOMPARE(f.state.planText(), QString("3 месяца"));
        QCOMPARE(f.state.daysLeftText().toLongLong(), daysBefore + 90);
        QCOMPARE(f.state.selectedDevices(), 4);
    }
};

#include "TestMain.h"
ZORVAN_TEST_GUILESS_MAIN(TestSubscriptionScreen)
#include "tst_subscription_screen.moc"
