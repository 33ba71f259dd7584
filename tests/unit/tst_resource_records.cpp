/*
 * Checks the fromJson parsers of SubscriptionInfo, DeviceInfo and DevicesResponse against small
 * JSON texts. In these rows, missing or null fields give the default of the record, and unknown
 * keys are ignored. Fractional numbers are cut toward zero into integers. Booleans are taken only
 * from JSON true, so a string or a number in a flag leaves it false without an error. Other fields
 * of the wrong type make the parse throw ParseError. Data-driven rows compare whole records or
 * pick out ids, counts and the current id.
 */
#include "core/api/ApiError.h"
#include "core/models/DeviceInfo.h"
#include "core/models/DevicesResponse.h"
#include "core/models/SubscriptionInfo.h"

#include <QTest>

using namespace zorvan;

namespace {

Json parse(const char* text) {
    return Json::parse(text);
}

// Arguments follow the member order of SubscriptionInfo, which the braced initialiser relies on.
SubscriptionInfo subscription(bool active, bool paid, std::optional<QString> paidUntil, bool expired,
                              qint64 days, std::optional<qint64> seconds, std::optional<QString> plan,
                              qint64 maxDevices) {
    return {active, paid, std::move(paidUntil), expired, days, seconds, std::move(plan), maxDevices};
}

} // namespace

class TestResourceRecords : public QObject {
    Q_OBJECT
private slots:
    void subscriptionInfo_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<SubscriptionInfo>("expected");
        // An empty object must equal a default-built record, which fixes what every default is.
        QTest::newRow("empty object") << QByteArray("{}") << SubscriptionInfo{};
        // The unknown extra key must not affect the result.
        QTest::newRow("full") << QByteArray(R"({"is_active": true, "is_paid": true,
                                  "paid_until": "2025-01-31T10:00:00Z", "is_expired": false, "days_left": 30,
                                  "seconds_left": 2592000, "plan_code": "1m", "max_devices": 3, "extra": [1]})")
                              << subscription(true, true, "2025-01-31T10:00:00Z", false, 30, 2592000, "1m",
                                              3);
        // Neither the string "true" nor the number 1 sets a flag, and neither throws.
        QTest::newRow("string true is no flag")
            << QByteArray(R"({"is_active": "true", "is_paid": 1})") << SubscriptionInfo{};
        // Cut toward zero: 2.9 gives 2, -1.7 gives -1, and 5.0 gives 5.
        QTest::newRow("numbers cut toward zero")
            << QByteArray(R"({"days_left": 2.9, "seconds_left": -1.7, "max_devices": 5.0})")
            << subscription(false, false, {}, false, 2, -1, {}, 5);
        // Null behaves like an absent key for each of these fields.
        QTest::newRow("nulls take defaults")
            << QByteArray(R"({"is_active": null, "paid_until": null, "days_left": null, "seconds_left": null,
                              "plan_code": null, "max_devices": null})")
            << SubscriptionInfo{};
        // Fields not given keep their defaults: days and max devices 0, seconds empty.
        QTest::newRow("expired trial") << QByteArray(R"({"is_expired": true, "plan_code": "trial_7d"})")
                                       << subscription(false, false, {}, true, 0, {}, "trial_7d", 0);
    }
    void subscriptionInfo() {
        QFETCH(QByteArray, json);
        QFETCH(SubscriptionInfo, expected);
        QCOMPARE(SubscriptionInfo::fromJson(Json::parse(json.constData())), expected);
    }

    void wrongTypesFailTheParse_data() {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QByteArray>("json");
        // Unlike the flags, a text or other wrong type in a number, string or list field fails the
        // whole parse.
        QTest::newRow("subscription: days_left text")
            << "subscription" << QByteArray(R"({"days_left": "3"})");
        QTest::newRow("subscription: paid_until number")
            << "subscription" << QByteArray(R"({"paid_until": 5})");
        QTest::newRow("subscription: plan_code list")
            << "subscription" << QByteArray(R"({"plan_code": ["1m"]})");
        // The top level must itself be an object.
        QTest::newRow("subscription: not an object") << "subscription" << QByteArray(R"([])");
        QTest::newRow("device: id text") << "device" << QByteArray(R"({"id": "7"})");
        QTest::newRow("device: device_name number") << "device" << QByteArray(R"({"device_name": 1})");
        QTest::newRow("device: last_seen_at object") << "device" << QByteArray(R"({"last_seen_at": {}})");
        QTest::newRow("devices: devices object") << "devices" << QByteArray(R"({"devices": {}})");
        QTest::newRow("devices: element not an object") << "devices" << QByteArray(R"({"devices": [1]})");
        // One bad field inside a device element fails the whole list.
        QTest::newRow("devices: bad element field")
            << "devices" << QByteArray(R"({"devices": [{"id": true}]})");
        QTest::newRow("devices: limit list") << "devices" << QByteArray(R"({"limit": []})");
        QTest::newRow("devices: active_devices text")
            << "devices" << QByteArray(R"({"limit": {"active_devices": "2"}})");
        // max_devices is type-checked even though no test reads it back from the record.
        QTest::newRow("devices: unkept max_devices text")
            << "devices" << QByteArray(R"({"limit": {"active_devices": 1, "max_devices": "5"}})");
        QTest::newRow("devices: current_device_id text")
            << "devices" << QByteArray(R"({"current_device_id": "3"})");
    }
    void wrongTypesFailTheParse() {
        QFETCH(QString, record);
        QFETCH(QByteArray, json);
        const Json value = Json::parse(json.constData());
        // The record column picks the parser. Every name other than subscription or device goes to
        // DevicesResponse.
        if (record == "subscription")
            QVERIFY_THROWS_EXCEPTION(ParseError, SubscriptionInfo::fromJson(value));
        else if (record == "device")
            QVERIFY_THROWS_EXCEPTION(ParseError, DeviceInfo::fromJson(value));
        else
            QVERIFY_THROWS_EXCEPTION(ParseError, DevicesResponse::fromJson(value));
    }

    void deviceInfo() {
        // id 12.8 becomes 12, is_revoked "yes" becomes false without an error, and a null
        // created_at stays empty.
        const DeviceInfo d = DeviceInfo::fromJson(parse(R"({"id": 12.8, "device_uid": "zorvan-linux-1-abc",
            "platform": "linux", "device_name": "Ubuntu 24.04 LTS", "app_version": "0.1.0+7",
            "os_version": "Ubuntu 24.04 LTS", "is_active": true, "is_revoked": "yes",
            "last_seen_at": "2024-05-01T10:05:00Z", "created_at": null, "updated_at": "2024-05-01T10:00:00Z"})"));
        QCOMPARE(d.id, 12);
        QCOMPARE(d.deviceUid, std::optional<QString>("zorvan-linux-1-abc"));
        QCOMPARE(d.platform, std::optional<QString>("linux"));
        QCOMPARE(d.deviceName, std::optional<QString>("Ubuntu 24.04 LTS"));
        QCOMPARE(d.appVersion, std::optional<QString>("0.1.0+7"));
        QCOMPARE(d.osVersion, std::optional<QString>("Ubuntu 24.04 LTS"));
        QVERIFY(d.isActive);
        QVERIFY(!d.isRevoked);
        QCOMPARE(d.lastSeenAt, std::optional<QString>("2024-05-01T10:05:00Z"));
        QCOMPARE(d.createdAt, std::nullopt);
        QCOMPARE(d.updatedAt, std::optional<QString>("2024-05-01T10:00:00Z"));

        // An empty object gives a default DeviceInfo.
        QCOMPARE(DeviceInfo::fromJson(Json::object()), DeviceInfo{});
    }

    void devicesResponse_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<qint64>("active");
        QTest::addColumn<std::optional<qint64>>("current");
        QTest::newRow("empty answer")
            << QByteArray("{}") << QList<qint64>{} << qint64(0) << std::optional<qint64>();
        // Null devices, limit and current id act like missing ones: no devices, zero active and no
        // current id.
        QTest::newRow("nulls") << QByteArray(R"({"devices": null, "limit": null, "current_device_id": null})")
                               << QList<qint64>{} << qint64(0) << std::optional<qint64>();
        // Devices keep the order of the array. active_devices 2.6 becomes 2 and current id 2.0
        // becomes 2, while the string can_add_more does not stop the parse.
        QTest::newRow("server order kept") << QByteArray(R"({"devices": [{"id": 9}, {"id": 2}, {"id": 5}],
                              "limit": {"active_devices": 2.6, "max_devices": 5, "can_add_more": "yes"},
                              "current_device_id": 2.0})")
                                           << QList<qint64>{9, 2, 5} << qint64(2) << std::optional<qint64>(2);
        // An empty limit object gives zero active devices. The current id is read from the top
        // level on its own.
        QTest::newRow("limit without count") << QByteArray(R"({"limit": {}, "current_device_id": 4})")
                                             << QList<qint64>{} << qint64(0) << std::optional<qint64>(4);
    }
    void devicesResponse() {
        QFETCH(QByteArray, json);
        QFETCH(QList<qint64>, ids);
        QFETCH(qint64, active);
        QFETCH(std::optional<qint64>, current);
        const DevicesResponse r = DevicesResponse::fromJson(Json::parse(json.constData()));
        QList<qint64> gotIds;
        // Ids are collected in list order so that the order of devices is checked, not just which
        // ids appear.
        for (const DeviceInfo& d : r.devices)
            gotIds << d.id;
        QCOMPARE(gotIds, ids);
        QCOMPARE(r.activeDevices, active);
        QCOMPARE(r.currentDeviceId, current);
    }
};

#include "TestMain.h"
ZORVAN_TEST_GUILESS_MAIN(TestResourceRecords)
#include "tst_resource_records.moc"
