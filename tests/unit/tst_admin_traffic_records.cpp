#include "core/api/AdminApi.h"
#include "core/api/ApiError.h"
#include "core/models/AdminTrafficHistoryItem.h"
#include "core/models/AdminTrafficOverview.h"

#include <QTest>

#include <limits>

using namespace zorvan;

namespace {

Json parse(const QByteArray& text) {
    return Json::parse(text.constData());
}

} // namespace

class TestAdminTrafficRecords : public QObject {
    Q_OBJECT
private slots:
    // The service is expected to send every key; one that is missing or mistyped never fails the page.
    void overview_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<std::optional<QString>>("onlineNow");
        QTest::addColumn<double>("trafficBytes");
        QTest::addColumn<std::optional<QString>>("generatedAt");
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<int>("clients");
        const std::optional<QString> none;

        QTest::newRow("good") << QByteArray(R"({"summary": {"online_now": 2, "traffic_bytes": 1610612736},
                                   "generated_at": "2026-03-01T10:00:00Z", "errors": ["Узел A недоступен"],
                                   "clients": [{"client_id": 7}, {"client_id": 8}]})")
                              << std::optional<QString>("2") << 1610612736.0
                              << std::optional<QString>("2026-03-01T10:00:00Z")
                              << QStringList{"Узел A недоступен"} << 2;
        QTest::newRow("empty") << QByteArray("{}") << none << 0.0 << none << QStringList() << 0;
        QTest::newRow("nulls") << QByteArray(R"({"summary": null, "generated_at": null, "errors": null,
                                    "clients": null})")
                               << none << 0.0 << none << QStringList() << 0;
        QTest::newRow("summary without its keys")
            << QByteArray(R"({"summary": {}})") << none << 0.0 << none << QStringList() << 0;
        QTest::newRow("wrong types") << QByteArray(R"({"summary": [2], "generated_at": 5, "errors": "x",
                                          "clients": {"client_id": 7}})")
                                     << none << 0.0 << none << QStringList() << 0;
        QTest::newRow("summary values of other types")
            << QByteArray(R"({"summary": {"online_now": "два", "traffic_bytes": "много"}})")
            << std::optional<QString>("два") << 0.0 << none << QStringList() << 0;
        QTest::newRow("bytes 1e300 kept as a number")
            << QByteArray(R"({"summary": {"traffic_bytes": 1e300}})") << none << 1e300 << none
            << QStringList() << 0;
        QTest::newRow("error items in their text form")
            << QByteArray(R"({"errors": [{"node": "b"}, 3, null, "c"]})") << none << 0.0 << none
            << QStringList{R"({"node":"b"})", "3", "null", "c"} << 0;
        QTest::newRow("every client element a card")
            << QByteArray(R"({"clients": [{"client_id": 1}, 5, null, "x"]})") << none << 0.0 << none
            << QStringList() << 4;
    }
    void overview() {
        QFETCH(QByteArray, json);
        QFETCH(int, clients);
        const AdminTrafficOverview o = AdminTrafficOverview::fromJson(parse(json));
        QTEST(o.onlineNow, "onlineNow");
        QTEST(o.trafficBytes, "trafficBytes");
        QTEST(o.generatedAt, "generatedAt");
        QTEST(o.errors, "errors");
        QCOMPARE(o.clients.size(), clients);
    }

    // The cards are the ones the client reader makes of each element, in order.
    void overviewCards() {
        const Json answer = parse(R"({"clients": [
            {"client_id": 7, "full_name": "Анна", "online_now": true, "traffic_bytes": 536870912},
            {"client_id": 1e300, "email": "e@x"}, 5]})");
        const AdminTrafficOverview o = AdminTrafficOverview::fromJson(answer);
        QCOMPARE(o.clients.size(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(o.clients[i], AdminTrafficClient::fromJson(answer.at("clients").at(i)));
        QCOMPARE(o.clients[0].onlineLine(), "Сейчас онлайн · 0.50 ГБ");
        QCOMPARE(o.clients[1].clientId, std::numeric_limits<qint64>::max());
        QCOMPARE(o.clients[2].title, "Клиент #—");
    }

    void overviewRejectsAnythingButAnObject() {
        for (const char* json : {"[]", "null", "\"x\"", "5"})
            QVERIFY_THROWS_EXCEPTION(ParseError, AdminTrafficOverview::fromJson(parse(json)));
    }

    void historyItem_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<std::optional<QString>>("observedAt");
        QTest::addColumn<bool>("online");
        QTest::addColumn<std::optional<QString>>("ipCount");
        QTest::addColumn<std::optional<QString>>("maxDevices");
        QTest::addColumn<bool>("exceeded");
        const std::optional<QString> none;
        QTest::newRow("good") << QByteArray(R"({"observed_at": "2026-03-01T10:00:00", "online": true,
                                   "ip_count": 4, "max_devices": 3, "exceeded": true})")
                              << std::optional<QString>("2026-03-01T10:00:00") << true
                              << std::optional<QString>("4") << std::optional<QString>("3") << true;
        QTest::newRow("empty") << QByteArray("{}") << none << false << none << none << false;
        QTest::newRow("flags only for true")
            << QByteArray(R"({"online": 1, "exceeded": "true"})") << none << false << none << none << false;
        QTest::newRow("wrong types") << QByteArray(
                                            R"({"observed_at": 5, "ip_count": "4", "max_devices": [3]})")
                                     << none << false << std::optional<QString>("4")
                                     << std::optional<QString>("[3]") << false;
        QTest::newRow("numbers as written")
            << QByteArray(R"({"ip_count": 1e300, "max_devices": 2.0})") << none << false
            << std::optional<QString>("1e+300") << std::optional<QString>("2.0") << false;
    }
    void historyItem() {
        QFETCH(QByteArray, json);
        const AdminTrafficHistoryItem h = AdminTrafficHistoryItem::fromJson(parse(json));
        QTEST(h.observedAt, "observedAt");
        QTEST(h.online, "online");
        QTEST(h.ipCount, "ipCount");
        QTEST(h.maxDevices, "maxDevices");
        QTEST(h.exceeded, "exceeded");
    }

    void historyAnswer() {
        const QList<AdminTrafficHistoryItem> history = AdminApi::trafficHistoryFromAnswer(
            parse(R"({"history": [{"ip_count": 1}, {"ip_count": 2}, {}]})"));
        QCOMPARE(history.size(), 3);
        QCOMPARE(history[0].ipCount, std::optional<QString>("1"));
        QCOMPARE(history[1].ipCount, std::optional<QString>("2"));
        QCOMPARE(history[2], AdminTrafficHistoryItem{});
    }

    void historyAnswerRejects_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("not an object") << QByteArray(R"([{"online": true}])");
        QTest::newRow("history absent") << QByteArray("{}");
        QTest::newRow("history null") << QByteArray(R"({"history": null})");
        QTest::newRow("history an object") << QByteArray(R"({"history": {}})");
        QTest::newRow("an item not an object") << QByteArray(R"({"history": [{}, 1]})");
        QTest::newRow("an item null") << QByteArray(R"({"history": [null]})");
    }
    void historyAnswerRejects() {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(ParseError, AdminApi::trafficHistoryFromAnswer(parse(json)));
    }
};

#include "TestMain.h"
ZORVAN_TEST_GUILESS_MAIN(TestAdminTrafficRecords)
#include "tst_admin_traffic_records.moc"
