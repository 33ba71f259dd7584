#pragma once

#include "core/models/ClientProfile.h"
#include "core/models/MeSnapshot.h"

#include <QCoroTask>

#include <optional>

namespace zorvan {

class ApiClient;

// The client's own record: "/me" and "/me/profile".
class ProfileApi {
public:
    explicit ProfileApi(ApiClient& client);

    // GET "/me": the "client" object and the top-level "is_admin" (only JSON true counts).
    QCoro::Task<MeSnapshot> getMe();
    // PATCH "/me/profile" with {"email": text} or {"email": null}; gives the updated "client".
    QCoro::Task<ClientProfile> updateProfile(std::optional<QString> email);

    // The answer readers (throw ParseError for an answer of the wrong shape).
    static MeSnapshot meFromAnswer(const Json& answer);
    static ClientProfile profileFromAnswer(const Json& answer);

private:
    ApiClient& m_client;
};

} // namespace zorvan
