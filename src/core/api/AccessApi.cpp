/*
 * Produces the AccessInfo of the signed-in client. Without a client id it reads the "/vpn/access"
 * answer. With an id it lists the VPN devices, takes the remembered device or the first live
 * legacy one, and checks that the device is ready. It then fetches that device's connection data
 * and the subscription, one request after the other, and merges them in the static readers, which
 * hold every shape check.
 */
#include "core/api/AccessApi.h"

#include "core/api/ApiClient.h"
#include "core/api/ApiError.h"
#include "core/json/JsonReader.h"
#include "core/storage/PreferencesStore.h"

namespace zorvan {

AccessApi::AccessApi(ApiClient& client, PreferencesStore& preferences)
    : m_client(client), m_preferences(preferences), m_vpnDevices(client) {}

// The id is written in decimal, so client 42 is kept under "zorvan.vpn_device.42".
QString AccessApi::deviceKey(qint64 clientId) {
    return QStringLiteral("zorvan.vpn_device.") + QString::number(clientId);
}

QCoro::Task<std::optional<qint64>> AccessApi::selectedDevice(qint64 clientId) {
    co_return co_await m_preferences.getInt(deviceKey(clientId));
}

QCoro::Task<> AccessApi::selectDevice(qint64 clientId, qint64 deviceId) {
    co_await m_preferences.setInt(deviceKey(clientId), deviceId);
}

QCoro::Task<AccessInfo> AccessApi::_legacyAccess() {
    const QString path = QStringLiteral("/vpn/access");
    const Json answer = co_await m_client.get(path);
    co_return legacyAccessFromAnswer(answer);
}

AccessInfo AccessApi::legacyAccessFromAnswer(const Json& answer) {
    // A non-object answer is handled like one without the field. Either way this fails as an
    // HttpError of kind Status, carrying status 200 and the answer, not as a ParseError.
    const auto access = answer.is_object() ? answer.find("access") : answer.end();
    if (access == answer.end() || !access->is_object())
        throw HttpError(HttpError::Kind::Status, QStringLiteral("GET"), QStringLiteral("/vpn/access"), 200,
                        answer, QStringLiteral("Некорректный ответ сервера: отсутствует поле access"));
    return AccessInfo::fromJson(*access);
}

QCoro::Task<AccessInfo> AccessApi::getAccess(std::optional<qint64> clientId) {
    if (!clientId)
        co_return co_await _legacyAccess();

    const VpnDevicesSnapshot devices = co_await m_vpnDevices.list();
    // The device list fetched above serves both the fallback and the readiness check, so a stored
    // id is never used unchecked.
    std::optional<qint64> deviceId = co_await selectedDevice(*clientId);
    if (!deviceId) {
        // Only the first legacy, unrevoked device in list order is taken, for this call only; it
        // is not saved with selectDevice.
        for (const VpnDeviceInfo& d : devices.devices) {
            if (d.isLegacy && !d.isRevoked) {
                deviceId = d.id;
                break;
            }
        }
    }
    if (!deviceId)
        throw StateError(QStringLiteral("Добавьте VPN-устройство во вкладке «Устройства»"));

    // A stored id that is missing from the list fails here too.
    const bool ready = std::any_of(devices.devices.cbegin(), devices.devices.cend(),
                                   [&](const VpnDeviceInfo& d) { return d.id == *deviceId && d.isReady(); });
    if (!ready)
        throw StateError(
            QStringLiteral("Выбранное VPN-устройство недоступно. Проверьте вкладку «Устройства»"));

    Json vpn = co_await m_vpnDevices.connectionData(*deviceId);

    const Json subscriptionAnswer = co_await m_client.get(QStringLiteral("/me/subscription"));
    co_return accessFromAnswers(std::move(vpn), subscriptionAnswer);
}

AccessInfo AccessApi::accessFromAnswers(Json vpn, const Json& subscriptionAnswer) {
    const JsonReader answer(subscriptionAnswer, "me.subscription");
    const Json subscription = answer.requiredObject("subscription");

    const auto isTrue = [](const Json& object, const char* key) {
        const auto it = object.find(key);
        return it != object.end() && it->is_boolean() && it->get<bool>();
    };
    // Only JSON booleans count: "is_active": "true" or 1 gives no access, and a missing
    // "is_expired" counts as not expired.
    bool access = isTrue(subscription, "is_active") && !isTrue(subscription, "is_expired");
    if (access) {
        const JsonReader connection(vpn, "vpn_device.subscription");
        const auto urls = connection.optArray("manual_urls");
        // For example, an active subscription with "manual_urls": ["x"] gives true, and [] gives
        // false. The connection data is read only when the subscription already allows access.
        access = urls && !urls->empty();
    }

    Json record = Json::object();
    record["access"] = access;
    record["subscription_active"] = access;
    const auto paidUntil = subscription.find("paid_until");
    // "paid_until" is copied whatever its type; when it is absent, "expires_at" is null. The vpn
    // data is moved only after its reader's scope has ended.
    record["expires_at"] = paidUntil != subscription.end() ? *paidUntil : Json();
    record["vpn"] = std::move(vpn);
    return AccessInfo::fromJson(record);
}

} // namespace zorvan
