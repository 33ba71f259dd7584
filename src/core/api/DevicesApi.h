#pragma once

#include "core/models/DevicesResponse.h"

#include <QCoroTask>

namespace zorvan {

class ApiClient;

// The account's login sessions ("/me/devices"). Failures: HttpError from the client, ParseError for
// an answer of the wrong shape.
class DevicesApi {
public:
    explicit DevicesApi(ApiClient& client);

    // GET "/me/devices".
    QCoro::Task<DevicesResponse> getDevices();
    // POST "/me/devices/revoke" {"device_id": id}; the answer body is ignored.
    QCoro::Task<> revokeDevice(qint64 deviceId);

private:
    ApiClient& m_client;
};

} // namespace zorvan
