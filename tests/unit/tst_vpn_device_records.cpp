/*
 * Checks how VpnDeviceInfo, VpnDevicesSnapshot and VpnDeviceLinks are built from parsed JSON, and
 * when each throws ParseError. A device needs a numeric id and a string name. Its optional text
 * fields may be absent or null but not of another type, and its flags count only for a literal
 * true. A snapshot needs a devices array of valid device objects and a limit object with numeric
 * counts, and one bad device rejects the whole snapshot. Links never fail on a single field,
 * because anything other than a non-blank string is simply no link, but a top-level value that is
 * not an object throws.
 */
#include "core/api/ApiError.h"
#include "core/models/VpnDeviceInfo.h"
#include "core/models/VpnDeviceLinks.h"
#include "core/models/VpnDevicesSnapshot.h"

#include <QTest>

using namespace zorvan;

namespace {
// Row text is parsed here, so each row's JSON must itself be valid; only the fromJson calls are
// expected to throw.
Json parse(const char* text) {
    return Json::parse(text);
}
} // namespace

class TestVpnDeviceRecords : public QObject {
    Q_OBJECT
private slots:
    // When fields are absent, the expected defaults are platform "other" and status "pending".
    void device_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("isLegacy");
        QTest::addColumn<bool>("isRevoked");
        QTest::addColumn<bool>("isReady");

        QTest::newRow("defaults") << R"({"id": 3, "name": "Ноутбук"})" << qint64(3) << "Ноутбук"
                                  << "other"
                                  << "pending" << false << false << false;
        QTest::newRow("ready") << R"({"id": 4, "name": "a", "platform": "linux", "status": "ready"})"
                               << qint64(4) << "a"
                               << "linux"
                               << "ready" << false << false << true;
        // isReady needs status "ready" and an unrevoked device, so a revoked device is not ready
        // even with "ready".
        QTest::newRow("ready but revoked")
            << R"({"id": 4, "name": "a", "status": "ready", "is_revoked": true})" << qint64(4) << "a"
            << "other"
            << "ready" << false << true << false;
        // Status is stored as sent, and "Ready" is not ready, so the comparison is case sensitive.
        QTest::newRow("status differs in case")
            << R"({"id": 4, "name": "a", "status": "Ready"})" << qint64(4) << "a"
            << "other"
            << "Ready" << false << false << false;
        QTest::newRow("nulls take defaults")
            << R"({"id": 5, "name": "b", "platform": null, "status": null, "is_legacy": null})" << qint64(5)
            << "b"
            << "other"
            << "pending" << false << false << false;
        // Only a JSON true sets a flag. The string "true" and the number 1 give false without
        // rejecting the record.
        QTest::newRow("flag only for true")
            << R"({"id": 6, "name": "c", "is_legacy": "true", "is_revoked": 1})" << qint64(6) << "c"
            << "other"
            << "pending" << false << false << false;
        QTest::newRow("legacy") << R"({"id": 7, "name": "d", "is_legacy": true, "status": "ready"})"
                                << qint64(7) << "d"
                                << "other"
                                << "ready" << true << false << true;
        // Fractional ids are truncated toward zero: 8.9 gives 8, and -2.5 in the next row gives
        // -2.
        QTest::newRow("id truncated") << R"({"id": 8.9, "name": "e"})" << qint64(8) << "e"
                                      << "other"
                                      << "pending" << false << false << false;
        QTest::newRow("unknown keys ignored")
            << R"({"id": -2.5, "name": "f", "extra": [1]})" << qint64(-2) << "f"
            << "other"
            << "pending" << false << false << false;
    }
    void device() {
        QFETCH(QString, json);
        const VpnDeviceInfo d = VpnDeviceInfo::fromJson(parse(json.toUtf8().constData()));
        QTEST(d.id, "id");
        QTEST(d.name, "name");
        QTEST(d.platform, "platform");
        QTEST(d.status, "status");
        QTEST(d.isLegacy, "isLegacy");
        QTEST(d.isRevoked, "isRevoked");
        QTEST(d.isReady(), "isReady");
    }

    // A missing or null id, a missing name, or a text field of another JSON type throws, whereas
    // wrongly typed flags only fall back to false.
    void deviceRejects_data() {
        QTest::addColumn<QString>("json");
        QTest::newRow("id absent") << R"({"name": "a"})";
        QTest::newRow("id null") << R"({"id": null, "name": "a"})";
        QTest::newRow("name absent") << R"({"id": 1})";
        QTest::newRow("id text") << R"({"id": "1", "name": "a"})";
        QTest::newRow("name number") << R"({"id": 1, "name": 5})";
        QTest::newRow("status number") << R"({"id": 1, "name": "a", "status": 1})";
        QTest::newRow("platform bool") << R"({"id": 1, "name": "a", "platform": true})";
        QTest::newRow("not an object") << R"([1])";
    }
    void deviceRejects() {
        QFETCH(QString, json);
        QVERIFY_THROWS_EXCEPTION(ParseError, VpnDeviceInfo::fromJson(parse(json.toUtf8().constData())));
    }

    // active_devices 2.7 truncates to 2, and the devices keep the server's order, with id 2 before
    // id 1.
    void snapshot() {
        const Json devices = Json::array(
            {Json{{"id", 2}, {"name", "b"}}, Json{{"id", 1}, {"name", "a"}, {"status", "ready"}}});
        const auto s = VpnDevicesSnapshot::fromJson(
            Json{{"devices", devices},
                 {"limit", {{"active_devices", 2.7}, {"max_devices", 3}, {"can_add_more", true}}}});
        QCOMPARE(s.devices.size(), 2);
        QCOMPARE(s.devices[0].id, 2); // server order kept
        QCOMPARE(s.devices[1].id, 1);
        QVERIFY(s.devices[1].isReady());
        QCOMPARE(s.activeDevices, 2);
        QCOMPARE(s.maxDevices, 3);
        QVERIFY(s.canAddMore);
        QCOMPARE(s.devicesList().size(), 2);
    }

    // Each row breaks one requirement: the devices array, the limit object, a numeric active or
    // max count, or a valid device object.
    void snapshotRejects_data() {
        QTest::addColumn<QString>("json");
        QTest::newRow("devices absent") << R"({"limit": {"active_devices": 0, "max_devices": 1}})";
        QTest::newRow("limit absent") << R"({"devices": []})";
        QTest::newRow("limit null") << R"({"devices": [], "limit": null})";
        QTest::newRow("active absent") << R"({"devices": [], "limit": {"max_devices": 1}})";
        QTest::newRow("max text") << R"({"devices": [], "limit": {"active_devices": 0, "max_devices": "1"}})";
        QTest::newRow("devices object")
            << R"({"devices": {}, "limit": {"active_devices": 0, "max_devices": 1}})";
        QTest::newRow("device not an object")
            << R"({"devices": [1], "limit": {"active_devices": 0, "max_devices": 1}})";
        QTest::newRow("bad device")
            << R"({"devices": [{"id": 1}], "limit": {"active_devices": 0, "max_devices": 1}})";
    }
    void snapshotRejects() {
        QFETCH(QString, json);
        QVERIFY_THROWS_EXCEPTION(ParseError, VpnDevicesSnapshot::fromJson(parse(json.toUtf8().constData())));
    }

    // can_add_more follows the device-flag rule: "yes" gives false rather than a failure, and an
    // empty devices array is accepted.
    void snapshotCanAddMoreOnlyForTrue() {
        const auto s = VpnDevicesSnapshot::fromJson(parse(
            R"({"devices": [], "limit": {"active_devices": 0, "max_devices": 1, "can_add_more": "yes"}})"));
        QVERIFY(!s.canAddMore);
        QVERIFY(s.devices.isEmpty());
    }

    // A link is a text that is not blank, trimmed; anything else is no link, and never a failure.
    void links_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<VpnDeviceLinks>("links");
        // Wraps a literal as an engaged optional for the expected values.
        const auto some = [](const char* text) { return std::optional<QString>(text); };
        // One literal a line: moc takes "//" inside a raw string that spans lines for a comment.
        QTest::newRow("good")
            << R"({"subscription_url": "https://s/1", "happ_import_url": "happ://add/1", )"
               R"("happ_connect_url": "https://c/happ", "hiddify_import_url": "hiddify://1", )"
               R"("hiddify_connect_url": "https://c/hiddify", "manual_urls": ["vless://x"]})"
            << VpnDeviceLinks{some("https://s/1"), some("happ://add/1"), some("https://c/happ"),
                              some("hiddify://1"), some("https://c/hiddify")};
        QTest::newRow("empty") << "{}" << VpnDeviceLinks{};
        QTest::newRow("nulls") << R"({"subscription_url": null, "happ_import_url": null})"
                               << VpnDeviceLinks{};
        QTest::newRow("blank and empty")
            << R"({"subscription_url": "", "happ_import_url": "  \n\t"})" << VpnDeviceLinks{};
        // Whitespace such as spaces and tabs is trimmed from both ends before the blank check.
        QTest::newRow("trimmed") << R"({"subscription_url": "  https://s/1 \t"})"
                                 << VpnDeviceLinks{some("https://s/1"), {}, {}, {}, {}};
        // Numbers, arrays, objects, booleans and even 1e300 give no link rather than a ParseError.
        QTest::newRow("wrong types") << R"({"subscription_url": 5, "happ_import_url": ["happ://x"], )"
                                        R"("happ_connect_url": {}, "hiddify_import_url": true, )"
                                        R"("hiddify_connect_url": 1e300})"
                                     << VpnDeviceLinks{};
    }
    void links() {
        QFETCH(QString, json);
        // QTEST compares the whole struct, so every link must match, including the ones expected
        // to be empty.
        QTEST(VpnDeviceLinks::fromJson(parse(json.toUtf8().constData())), "links");
    }

    // Unlike wrongly typed fields inside an object, a top-level array, null, string or number
    // throws.
    void linksRejectAnythingButAnObject() {
        for (const char* json : {"[]", "null", "\"https://s/1\"", "5"})
            QVERIFY_THROWS_EXCEPTION(ParseError, VpnDeviceLinks::fromJson(parse(json)));
    }
};

#include "TestMain.h"
ZORVAN_TEST_GUILESS_MAIN(TestVpnDeviceRecords)
#include "tst_vpn_device_records.moc"
