#pragma once

#include "core/json/Json.h"
#include "core/models/VpnDeviceInfo.h"
#include "core/models/VpnDeviceLinks.h"
#include "core/models/VpnDevicesSnapshot.h"

#include <QCoroTask>
#include <QString>

namespace zorvan {

class ApiClient;

// The account's VPN devices ("/me/vpn-devices"). Failures: HttpError from the client, ParseError for
// an answer of the wrong shape.
class VpnDevicesApi {
public:
    explicit VpnDevicesApi(ApiClient& client);

    QCoro::Task<VpnDevicesSnapshot> list();
    // GET "/me/vpn-devices/{id}/subscription": the device's links.
    QCoro::Task<VpnDeviceLinks> subscription(qint64 deviceId);
    // The same request's whole answer object: the "vpn" part of an access record.
    QCoro::Task<Json> connectionData(qint64 deviceId);
    QCoro::Task<VpnDeviceInfo> add(QString name, QString platform);
    QCoro::Task<> rename(qint64 deviceId, QString name);
    QCoro::Task<> revoke(qint64 deviceId);
    QCoro::Task<> retry(qint64 deviceId);

    // The answer readers (throw ParseError for an answer of the wrong shape).
    static Json connectionDataFromAnswer(Json answer);
    static VpnDeviceInfo addedDeviceFromAnswer(const Json& answer);

private:
    static QString devicePath(qint64 deviceId, const char* suffix = "");

    ApiClient& m_client;
};

} // namespace zorvan
