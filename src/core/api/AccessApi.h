#pragma once

#include "core/api/VpnDevicesApi.h"
#include "core/models/AccessInfo.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace zorvan {

class ApiClient;
class PreferencesStore;

// What VPN access the signed-in client has right now, through the VPN device chosen on this
// installation (remembered per client under "zorvan.vpn_device.<client id>").
class AccessApi {
public:
    AccessApi(ApiClient& client, PreferencesStore& preferences);

    // With a client id: the access of the device stored for that client, else of the account's
    // legacy device. Fails with StateError when no usable device exists, with HttpError/ParseError
    // from the requests.
    QCoro::Task<AccessInfo> getAccess(std::optional<qint64> clientId = std::nullopt);

    QCoro::Task<std::optional<qint64>> selectedDevice(qint64 clientId);
    QCoro::Task<> selectDevice(qint64 clientId, qint64 deviceId);

    static QString deviceKey(qint64 clientId);

    // The answer readers. The access record from the device's connection data and the answer of
    // "/me/subscription" (ParseError for the wrong shape); the record of "/vpn/access".
    static AccessInfo accessFromAnswers(Json connectionData, const Json& subscriptionAnswer);
    static AccessInfo legacyAccessFromAnswer(const Json& answer);

private:
    QCoro::Task<AccessInfo> _legacyAccess();

    ApiClient& m_client;
    PreferencesStore& m_preferences;
    VpnDevicesApi m_vpnDevices;
};

} // namespace zorvan
