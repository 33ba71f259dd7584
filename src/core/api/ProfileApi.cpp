#include "core/api/ProfileApi.h"

#include "core/api/ApiClient.h"
#include "core/json/JsonReader.h"

namespace zorvan {

ProfileApi::ProfileApi(ApiClient& client) : m_client(client) {}

QCoro::Task<MeSnapshot> ProfileApi::getMe() {
    const Json answer = co_await m_client.get(QStringLiteral("/me"));
    const JsonReader r(answer, "me");
    co_return MeSnapshot{ClientProfile::fromJson(r.requiredObject("client")), r.flag("is_admin")};
}

QCoro::Task<ClientProfile> ProfileApi::updateProfile(std::optional<QString> email) {
    Json body = Json::object();
    body["email"] = email ? Json(toStd(*email)) : Json(nullptr);
    const Json answer = co_await m_client.patch(QStringLiteral("/me/profile"), std::move(body));
    co_return ClientProfile::fromJson(JsonReader(answer, "profile").requiredObject("client"));
}

} // namespace zorvan
