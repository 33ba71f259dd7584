/*
 * Wraps the device endpoints under "/me/vpn-devices" on the shared ApiClient. Reads await a GET
 * and hand the answer to a model's fromJson or to a static reader. Changes send PATCH or POST and
 * ignore the answer. subscription() and connectionData() request the same path but keep different
 * things: the parsed links, or the raw object.
 */
#include "core/api/VpnDevicesApi.h"

#include "core/api/ApiClient.h"
#include "core/api/ApiError.h"
#include "core/json/JsonReader.h"

namespace zorvan {

VpnDevicesApi::VpnDevicesApi(ApiClient& client) : m_client(client) {}

// An empty suffix gives the device's own path, used by rename; id 5 with "/revoke" gives
// "/me/vpn-devices/5/revoke".
QString VpnDevicesApi::devicePath(qint64 deviceId, const char* suffix) {
    return QStringLiteral("/me/vpn-devices/") + QString::number(deviceId) + QLatin1String(suffix);
}

QCoro::Task<VpnDevicesSnapshot> VpnDevicesApi::list() {
    const Json answer = co_await m_client.get(QStringLiteral("/me/vpn-devices"));
    co_return VpnDevicesSnapshot::fromJson(answer);
}

QCoro::Task<VpnDeviceLinks> VpnDevicesApi::subscription(qint64 deviceId) {
    const Json answer = co_await m_client.get(devicePath(deviceId, "/subscription"));
    co_return VpnDeviceLinks::fromJson(answer);
}

QCoro::Task<Json> VpnDevicesApi::connectionData(qint64 deviceId) {
    Json answer = co_await m_client.get(devicePath(deviceId, "/subscription"));
    co_return connectionDataFromAnswer(std::move(answer));
}

// Only the top level is checked; the object passes through unchanged, whatever keys it holds. It
// is taken by value so the awaited answer can be moved in.
Json VpnDevicesApi::connectionDataFromAnswer(Json answer) {
    if (!answer.is_object())
        throw ParseError(QStringLiteral("vpn_device.subscription: expected a JSON object"));
    return answer;
}

QCoro::Task<VpnDeviceInfo> VpnDevicesApi::add(QString name, QString platform) {
    Json body = Json::object();
    body["name"] = toStd(name.trimmed());
    // The name is trimmed but the platform is sent exactly as given.
    body["platform"] = toStd(platform);
    const Json answer = co_await m_client.post(QStringLiteral("/me/vpn-devices"), std::move(body));
    co_return addedDeviceFromAnswer(answer);
}

VpnDeviceInfo VpnDevicesApi::addedDeviceFromAnswer(const Json& answer) {
    // The new device sits under "device"; a non-object answer, or an absent, null or non-object
    // "device", throws ParseError.
    return VpnDeviceInfo::fromJson(JsonReader(answer, "vpn_device.add").requiredObject("device"));
}

QCoro::Task<> VpnDevicesApi::rename(qint64 deviceId, QString name) {
    Json body = Json::object();
    body["name"] = toStd(name.trimmed());
    // PATCH on the device's own path, carrying only the new name.
    co_await m_client.patch(devicePath(deviceId), std::move(body), RequestOptions::ignoringAnswer());
}

QCoro::Task<> VpnDevicesApi::revoke(qint64 deviceId) {
    // Revoke and retry need only the id in the path, so no body is sent.
    co_await m_client.post(devicePath(deviceId, "/revoke"), std::nullopt, RequestOptions::ignoringAnswer());
}

QCoro::Task<> VpnDevicesApi::retry(qint64 deviceId) {
    co_await m_client.post(devicePath(deviceId, "/retry"), std::nullopt, RequestOptions::ignoringAnswer());
}

} // namespace zorvan
