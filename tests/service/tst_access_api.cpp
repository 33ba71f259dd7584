/*
 * Runs AccessApi and VpnDevicesApi against the demo service through ConnectionRig, which signs in
 * and exposes the service's store, its request log and the preferences. getAccess(client) lists
 * the VPN devices and uses the device stored for that client, or else the legacy one. It then
 * fetches that device's links and the account's subscription. The tests check which device is
 * chosen and which requests are made. They also check how the access flag is derived and which
 * error type and user message each failure produces. failureOf captures the exception, and errorAs
 * and userApiError inspect it.
 */
#include "AsyncTest.h"
#include "ConnectionRig.h"

#include "core/api/ApiError.h"
#include "core/api/ErrorMessages.h"
#include "core/api/VpnDevicesApi.h"
#include "core/json/JsonText.h"

#include <QTest>

using namespace zorvan;
using namespace zorvan::test;
using demo::DemoService;

namespace {
// StateError message when no device can be chosen at all.
const QString kAddDevice = QStringLiteral("Добавьте VPN-устройство во вкладке «Устройства»");
// StateError message when the device stored for the client is not usable.
const QString kDeviceUnavailable =
    QStringLiteral("Выбранное VPN-устройство недоступно. Проверьте вкладку «Устройства»");
// Devices of the demo account: the device list returns 301 first and flags it legacy, and 302 is
// another of its devices.
constexpr qint64 kLegacyDevice = 301;
constexpr qint64 kOtherDevice = 302;
constexpr qint64 kClient = DemoService::kClientId;

// A wrong error type gives a marker text, so QTEST reports it as a mismatched message rather than
// crashing on a null pointer.
QString stateMessage(const std::exception_ptr& failure) {
    const auto state = errorAs<StateError>(failure);
    return state ? state->message() : QStringLiteral("<not a state failure>");
}
} // namespace

class TestAccessApi : public QObject {
    Q_OBJECT
private slots:
    void legacyDeviceWithoutStoredChoice() {
        ConnectionRig rig;
        rig.signIn();
        // With nothing stored, getAccess uses the legacy device.
        const AccessInfo access = runTask(rig.accessApi().getAccess(kClient));
        QCOMPARE(access.deviceId, std::optional<qint64>(kLegacyDevice));
        QVERIFY(access.access);
        QVERIFY(access.subscriptionActive);
        QVERIFY(access.expiresAt);
        QVERIFY(!access.manualUrls.isEmpty());
        QVERIFY(!access.servers.isEmpty());
        // The legacy choice is not stored.
        QVERIFY(!rig.preferences().contains(AccessApi::deviceKey(kClient)));
        // Exactly one request each for the device list, the legacy device's links and the
        // subscription, so nothing is fetched twice.
        QCOMPARE(rig.service().requestCount("GET", "/me/vpn-devices"), 1);
        QCOMPARE(rig.service().requestCount("GET", "/me/vpn-devices/301/subscription"), 1);
        QCOMPARE(rig.service().requestCount("GET", "/me/subscription"), 1);
    }

    void noUsableDevice_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("requests"); // requests beyond the device list
        QTest::newRow("no stored and no legacy device") << "no-legacy" << kAddDevice << 0;
        QTest::newRow("revoked legacy, ready other") << "revoke-legacy" << kAddDevice << 0;
        QTest::newRow("stored device pending") << "stored-pending" << kDeviceUnavailable << 0;
        QTest::newRow("stored device expired") << "stored-expired" << kDeviceUnavailable << 0;
        QTest::newRow("stored device gone") << "stored-gone" << kDeviceUnavailable << 0;
    }
    // In every row getAccess stops right after the device list, so no subscription or links are
    // fetched for a device that cannot be used.
    void noUsableDevice() {
        QFETCH(QString, setup);
        ConnectionRig rig;
        rig.signIn();
        // The account is edited in place in the demo store, so the next requests see the change.
        demo::Account& account = rig.service().store().accounts()[kClient];
        // Clearing every legacy flag leaves nothing to fall back to when no choice is stored.
        if (setup == "no-legacy") {
            for (auto& d : account.vpnDevices)
                d.isLegacy = false;
        } else if (setup == "revoke-legacy") {
            // A revoked legacy device gives the add-device message even though 302 is usable, so
            // there is no fallback to another device.
            account.vpnDevice(int(kLegacyDevice))->isRevoked = true;
        } else if (setup == "stored-pending") {
            // A stored choice that is pending, that is expired or whose id (999) is not in the
            // list gives the unavailable message.
            rig.preferences().setValue(AccessApi::deviceKey(kClient), kOtherDevice);
            rig.service().setVpnDeviceStatus(kClient, int(kOtherDevice), "pending");
        } else if (setup == "stored-expired") {
            rig.preferences().setValue(AccessApi::deviceKey(kClient), kOtherDevice);
            rig.service().setVpnDeviceStatus(kClient, int(kOtherDevice), "expired");
        } else if (setup == "stored-gone") {
            rig.preferences().setValue(AccessApi::deviceKey(kClient), qint64(999));
        }
        // Sign-in requests are dropped so that the counts below cover getAccess alone.
        rig.service().clearRequests();
        const std::exception_ptr failure = failureOf(rig.accessApi().getAccess(kClient));
        QTEST(stateMessage(failure), "message");
        // userApiError returns the StateError's own text, not the fallback.
        QTEST(userApiError(failure, "fallback"), "message");
        QCOMPARE(rig.service().requestCount("GET", "/me/vpn-devices"), 1);
        // Requests after the single device-list call must equal the row's count.
        QTEST(int(rig.service().requests().size()) - 1, "requests");
    }

    void storedDeviceIsUsed() {
        ConnectionRig rig;
        rig.signIn();
        // selectDevice stores the choice under deviceKey(kClient), which is "zorvan.vpn_device.42"
        // for this client.
        runTask(rig.accessApi().selectDevice(kClient, kOtherDevice));
        QCOMPARE(rig.preferences().value("zorvan.vpn_device.42").toLongLong(), kOtherDevice);
        QCOMPARE(runTask(rig.accessApi().selectedDevice(kClient)), std::optional<qint64>(kOtherDevice));
        const AccessInfo access = runTask(rig.accessApi().getAccess(kClient));
        QCOMPARE(access.deviceId, std::optional<qint64>(kOtherDevice));
        // The links request goes to the stored device 302 instead of the legacy one.
        QCOMPARE(rig.service().requestCount("GET", "/me/vpn-devices/302/subscription"), 1);
    }

    void choiceKeptPerClient() {
        ConnectionRig rig;
        rig.signIn();
        // Client 7 chose a device that is not usable; client 8 has no choice and gets the legacy one.
        runTask(rig.accessApi().selectDevice(7, 999));
        QCOMPARE(rig.preferences().value("zorvan.vpn_device.7").toLongLong(), 999);
        QCOMPARE(runTask(rig.accessApi().selectedDevice(7)), std::optional<qint64>(999));
        QCOMPARE(runTask(rig.accessApi().selectedDevice(8)), std::nullopt);
        QCOMPARE(stateMessage(failureOf(rig.accessApi().getAccess(7))), kDeviceUnavailable);
        // Client 8 has no stored choice and still gets the legacy device.
        QCOMPARE(runTask(rig.accessApi().getAccess(8)).deviceId, std::optional<qint64>(kLegacyDevice));
    }

    void accessFlag_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("access");
        QTest::newRow("active") << "" << true;
        QTest::newRow("inactive subscription") << "inactive" << false;
        QTest::newRow("expired subscription") << "expired" << false;
        QTest::newRow("active but marked expired") << "active-expired" << false;
        QTest::newRow("active as a string") << "active-text" << false;
        QTest::newRow("empty manual urls") << "no-urls" << false;
        QTest::newRow("null manual urls") << "null-urls" << false;
    }
    void accessFlag() {
        QFETCH(QString, setup);
        ConnectionRig rig;
        rig.signIn();
        // failNext makes the next answer from the path use the given status and body.
        if (setup == "inactive")
            rig.service().setSubscriptionInactive(kClient);
        else if (setup == "expired")
            rig.service().setSubscriptionExpired(kClient);
        else if (setup == "active-expired")
            rig.service().failNext("/me/subscription", 1, 200,
                                   Json{{"subscription", {{"is_active", true}, {"is_expired", true}}}});
        else if (setup == "active-text")
            rig.service().failNext("/me/subscription", 1, 200,
                                   Json{{"subscription", {{"is_active", "true"}}}});
        else if (setup == "no-urls")
            rig.service().setManualUrlsEmpty(kClient, true);
        else if (setup == "null-urls")
            rig.service().failNext(
                "/me/vpn-devices/301/subscription", 1, 200,
                Json{{"manual_urls", nullptr}, {"subscription_url", "https://sub.example/x"}});
        const AccessInfo access = runTask(rig.accessApi().getAccess(kClient));
        // One expected column checks both fields, so empty or null manual urls must also leave
        // subscriptionActive false.
        QTEST(access.access, "access");
        QTEST(access.subscriptionActive, "access");
        if (setup == "no-urls") { // the links are still filled
            QVERIFY(access.manualUrls.isEmpty());
            // The other links are still filled, so preferredHappUrl returns a value.
            QVERIFY(access.preferredHappUrl());
        }
    }

    void malformedAnswersFail_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("subscription missing") << "/me/subscription" << QByteArray(R"({"x": 1})");
        QTest::newRow("subscription null") << "/me/subscription" << QByteArray(R"({"subscription": null})");
        QTest::newRow("manual_urls of a wrong type")
            << "/me/vpn-devices/301/subscription"
            << QByteArray::fromStdString(Json{{"manual_urls", "vless://a"}}.dump());
        QTest::newRow("connection data not an object")
            << "/me/vpn-devices/301/subscription" << QByteArray("[]");
        QTest::newRow("device list without limit") << "/me/vpn-devices" << QByteArray(R"({"devices": []})");
    }
    void malformedAnswersFail() {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        ConnectionRig rig;
        rig.signIn();
        // failNextRaw sends the body bytes as given, so malformed shapes reach the parser.
        rig.service().failNextRaw(path, 1, 200, body, "application/json");
        const std::exception_ptr failure = failureOf(rig.accessApi().getAccess(kClient));
        // Each malformed answer raises ParseError, for which userApiError gives the caller's
        // fallback text.
        QVERIFY(errorAs<ParseError>(failure));
        QCOMPARE(userApiError(failure, "Не удалось загрузить данные подключения"),
                 "Не удалось загрузить данные подключения");
    }

    void requestFailurePassesThrough() {
        ConnectionRig rig;
        rig.signIn();
        // The HttpError keeps the 503 status, and userApiError returns the server's detail field.
        rig.service().failNext("/me/subscription", 1, 503, Json{{"detail", "Техработы"}});
        const std::exception_ptr failure = failureOf(rig.accessApi().getAccess(kClient));
        QVERIFY(errorAs<HttpError>(failure));
        QCOMPARE(errorAs<HttpError>(failure)->status(), 503);
        QCOMPARE(userApiError(failure, "fallback"), "Техработы");
    }

    void preferencesUnreadable() {
        ConnectionRig rig;
        rig.signIn();
        // A preference read that fails surfaces as StorageError instead of counting as no stored
        // choice.
        rig.preferences().setFailReads(true);
        QVERIFY(errorAs<StorageError>(failureOf(rig.accessApi().getAccess(kClient))));
    }

    void vpnDevicesOperations() {
        ConnectionRig rig;
        rig.signIn();
        VpnDevicesApi api(rig.client());
        const VpnDevicesSnapshot before = runTask(api.list());
        QCOMPARE(before.devices.size(), 3);
        QCOMPARE(before.devices[0].id, kLegacyDevice);
        QVERIFY(before.devices[0].isLegacy);
        // The third device is in the revoking state; the retry frees its slot before a new device
        // is added.
        QCOMPARE(before.devices[2].status, "revoking"); // its slot is taken until retried
        runTask(api.retry(before.devices[2].id));

        // Surrounding spaces are trimmed both in the returned name and in the body sent to the
        // service.
        const VpnDeviceInfo added = runTask(api.add("  Ноутбук Linux  ", "linux"));
        QCOMPARE(added.name, "Ноутбук Linux");
        QCOMPARE(added.platform, "linux");
        const auto addRequest = rig.service().requests("POST", "/me/vpn-devices");
        QCOMPARE(addRequest.size(), 1);
        QVERIFY(Json::parse(addRequest[0].body.toStdString()) ==
                (Json{{"name", "Ноутбук Linux"}, {"platform", "linux"}}));

        // Rename trims the name the same way.
        runTask(api.rename(added.id, "  Рабочий  "));
        const QString devicePath = QStringLiteral("/me/vpn-devices/%1").arg(added.id);
        QVERIFY(Json::parse(rig.service().requests("PATCH", devicePath)[0].body.toStdString()) ==
                (Json{{"name", "Рабочий"}}));
        runTask(api.retry(added.id));
        QCOMPARE(rig.service().requestCount("POST", devicePath + "/retry"), 1);
        runTask(api.revoke(added.id));
        QCOMPARE(rig.service().requestCount("POST", devicePath + "/revoke"), 1);

        const VpnDeviceLinks links = runTask(api.subscription(kLegacyDevice));
        QVERIFY(links.subscriptionUrl);
        const Json connection = runTask(api.connectionData(kLegacyDevice));
        QVERIFY(connection.is_object());
        // connectionData returns the raw object, and its subscription_url equals the one parsed
        // into the links.
        QCOMPARE(stringField(connection, "subscription_url"), links.subscriptionUrl);
        const VpnDevicesSnapshot after = runTask(api.list());
        // Four devices: the three listed plus the added one, which revoke does not remove and
        // which now carries its new name.
        QCOMPARE(after.devices.size(), 4);
        QCOMPARE(after.devices[3].name, "Рабочий");
    }

    void legacyAccessEndpoint() {
        ConnectionRig rig;
        rig.signIn();
        // getAccess with no client reads /vpn/access, and access.vpn.type fills type.
        rig.service().failNext("/vpn/access", 1, 200,
                               Json{{"access", {{"access", true}, {"vpn", {{"type", "x"}}}}}});
        const AccessInfo access = runTask(rig.accessApi().getAccess());
        QVERIFY(access.access);
        QCOMPARE(access.type, std::optional<QString>("x"));

        // An access field that is not an object is reported as an HttpError with a fixed message,
        // not as a ParseError.
        rig.service().failNext("/vpn/access", 1, 200, Json{{"access", "yes"}});
        const std::exception_ptr failure = failureOf(rig.accessApi().getAccess());
        QVERIFY(errorAs<HttpError>(failure));
        QCOMPARE(errorAs<HttpError>(failure)->message(),
                 "Некорректный ответ сервера: отсутствует поле access");
    }
};

#include "TestMain.h"
ZORVAN_TEST_GUILESS_MAIN(TestAccessApi)
#include "tst_access_api.moc"
