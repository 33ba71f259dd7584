/*
 * Wraps the two device-session endpoints: the list is decoded into DevicesResponse, and a
 * revocation posts the id and accepts any 2xx answer without reading its body.
 */
#include "core/api/DevicesApi.h"

#include "core/api/ApiClient.h"

namespace zorvan {

DevicesApi::DevicesApi(ApiClient& client) : m_client(client) {}

QCoro::Task<DevicesResponse> DevicesApi::getDevices() {
    const Json answer = co_await m_client.get(QStringLiteral("/me/devices"));
    co_return DevicesResponse::fromJson(answer);
}

QCoro::Task<> DevicesApi::revokeDevice(qint64 deviceId) {
    Json body = Json::object();
    body["device_id"] = deviceId;
    co_await m_client.post(QStringLiteral("/me/devices/revoke"), std::move(body),
                           RequestOptions::ignoringAnswer());
}

} // namespace zorvan
