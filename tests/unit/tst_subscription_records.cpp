/*
 * Checks how subscription answers become records. pricingFromAnswer reads a price table keyed
 * first by month count and then by device count, and upgradeQuoteFromAnswer reads an amount and a
 * paid-until text. Prices and amounts stay as text in the form they arrived, numbers included. A
 * bad single entry only leaves that lookup without a price, while an answer of the wrong overall
 * shape throws ParseError.
 */
#include "core/api/ApiError.h"
#include "core/api/SubscriptionApi.h"
#include "core/models/SubscriptionPrices.h"
#include "core/models/SubscriptionUpgradeQuote.h"

#include <QTest>

using namespace zorvan;

namespace {

// Parses the test's JSON text; constData passes the null-terminated bytes.
Json parse(const QByteArray& text) {
    return Json::parse(text.constData());
}

} // namespace

class TestSubscriptionRecords : public QObject {
    Q_OBJECT
private slots:
    // A price is kept in the form the service sent it; what cannot be a price is no price.
    void prices_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("months");
        QTest::addColumn<int>("devices");
        QTest::addColumn<std::optional<QString>>("price");
        const std::optional<QString> none;
        // Outer keys are month counts and inner keys are device counts, both as strings. For
        // example, 1 month with 2 devices gives 198, and 12 months with 5 devices gives the text 4
        // 000 unchanged.
        const QByteArray good = R"({"currency": "RUB", "device_prices": {"1": {"1": 99, "2": 198},
                                    "3": {"1": 297.5}, "12": {"5": "4 000"}}})";
        QTest::newRow("whole number") << good << 1 << 2 << std::optional<QString>("198");
        QTest::newRow("fraction") << good << 3 << 1 << std::optional<QString>("297.5");
        QTest::newRow("text") << good << 12 << 5 << std::optional<QString>("4 000");
        // A missing device count or month count gives no price rather than an error.
        QTest::newRow("no such count") << good << 1 << 3 << none;
        QTest::newRow("no such length") << good << 6 << 1 << none;
        // Numbers are turned into the Json type's text form, so 99.0 keeps its point and 1e300
        // comes out as 1e+300.
        QTest::newRow("written with a point") << QByteArray(R"({"device_prices": {"1": {"1": 99.0}}})") << 1
                                              << 1 << std::optional<QString>("99.0");
        QTest::newRow("huge number shown as sent") << QByteArray(R"({"device_prices": {"1": {"1": 1e300}}})")
                                                   << 1 << 1 << std::optional<QString>("1e+300");
        QTest::newRow("null price") << QByteArray(R"({"device_prices": {"1": {"1": null}}})") << 1 << 1
                                    << none;
        // A malformed month entry gives no price for that month, but it does not reject the whole
        // table.
        QTest::newRow("length entry not an object")
            << QByteArray(R"({"device_prices": {"1": [99], "3": {"1": 297}}})") << 1 << 1 << none;
        QTest::newRow("length entry null")
            << QByteArray(R"({"device_prices": {"1": null}})") << 1 << 1 << none;
        // Keys are compared exactly as written, so "01" is not month 1 and "1.0" is not one
        // device.
        QTest::newRow("keys are texts as written")
            << QByteArray(R"({"device_prices": {"01": {"1": 99}, "1": {"1.0": 99}}})") << 1 << 1 << none;
        QTest::newRow("empty") << QByteArray(R"({"device_prices": {}})") << 1 << 1 << none;
    }
    void prices() {
        QFETCH(QByteArray, json);
        QFETCH(int, months);
        QFETCH(int, devices);
        // QTEST compares price(months, devices) with the price column of the current row.
        QTEST(SubscriptionApi::pricingFromAnswer(parse(json)).price(months, devices), "price");
    }

    void pricesReject_data() {
        QTest::addColumn<QByteArray>("json");
        // The whole answer is rejected only when it is not an object, or when device_prices is not
        // an object.
        QTest::newRow("answer not an object") << QByteArray(R"([{"1": {"1": 99}}])");
        QTest::newRow("device_prices absent") << QByteArray(R"({"prices": {}})");
        QTest::newRow("device_prices null") << QByteArray(R"({"device_prices": null})");
        QTest::newRow("device_prices an array") << QByteArray(R"({"device_prices": []})");
        QTest::newRow("device_prices a text") << QByteArray(R"({"device_prices": "99"})");
    }
    void pricesReject() {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(ParseError, SubscriptionApi::pricingFromAnswer(parse(json)));
    }

    // Both fields are shown as they come: nothing but an answer that is no object fails.
    void quote_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<std::optional<QString>>("amount");
        QTest::addColumn<std::optional<QString>>("paidUntil");
        const std::optional<QString> none;
        QTest::newRow("good") << QByteArray(R"({"amount": 92.5, "paid_until": "2026-03-05T10:05:00"})")
                              << std::optional<QString>("92.5")
                              << std::optional<QString>("2026-03-05T10:05:00");
        // An amount of any non-null type becomes text, so true gives "true".
        QTest::newRow("whole amount")
            << QByteArray(R"({"amount": 138})") << std::optional<QString>("138") << none;
        QTest::newRow("text amount") << QByteArray(R"({"amount": "92,50"})")
                                     << std::optional<QString>("92,50") << none;
        QTest::newRow("amount 1e300")
            << QByteArray(R"({"amount": 1e300})") << std::optional<QString>("1e+300") << none;
        QTest::newRow("odd amount in its text form")
            << QByteArray(R"({"amount": true})") << std::optional<QString>("true") << none;
        QTest::newRow("empty") << QByteArray("{}") << none << none;
        QTest::newRow("nulls") << QByteArray(R"({"amount": null, "paid_until": null})") << none << none;
        // paid_until is taken only when it is a string; a number there is dropped, not converted.
        QTest::newRow("paid_until not a text") << QByteArray(R"({"paid_until": 1772705100})") << none << none;
    }
    void quote() {
        QFETCH(QByteArray, json);
        const SubscriptionUpgradeQuote q = SubscriptionApi::upgradeQuoteFromAnswer(parse(json));
        QTEST(q.amount, "amount");
        QTEST(q.paidUntil, "paidUntil");
    }

    void quoteRejectsAnythingButAnObject() {
        // An array, null, a string and a bare number all throw ParseError.
        for (const char* json : {"[]", "null", "\"92.5\"", "92.5"})
            QVERIFY_THROWS_EXCEPTION(ParseError, SubscriptionApi::upgradeQuoteFromAnswer(parse(json)));
    }
};

#include "TestMain.h"
ZORVAN_TEST_GUILESS_MAIN(TestSubscriptionRecords)
#include "tst_subscription_records.moc"
