/*
 * Fetches and updates the signed-in client's record; each request hands the decoded answer to a
 * static reader, so the decoding can also run without a network call.
 */
#include "core/api/ProfileApi.h"

#include "core/api/ApiClient.h"
#include "core/json/JsonReader.h"

namespace zorvan {

ProfileApi::ProfileApi(ApiClient& client) : m_client(client) {}

QCoro::Task<MeSnapshot> ProfileApi::getMe() {
    Json answer = co_await m_client.get(QStringLiteral("/me"));
    co_return meFromAnswer(std::move(answer));
}

QCoro::Task<ClientProfile> ProfileApi::updateProfile(std::optional<QString> email) {
    Json body = Json::object();
    // The key is always sent; std::nullopt becomes an explicit JSON null.
    body["email"] = email ? Json(toStd(*email)) : Json(nullptr);
    Json answer = co_await m_client.patch(QStringLiteral("/me/profile"), std::move(body));
    co_return profileFromAnswer(std::move(answer));
}

MeSnapshot ProfileApi::meFromAnswer(const Json& answer) {
    const JsonReader r(answer, "me");
    // Only "client" is required; an absent "is_admin" gives false rather than an error.
    return MeSnapshot{ClientProfile::fromJson(r.requiredObject("client")), r.flag("is_admin")};
}

ClientProfile ProfileApi::profileFromAnswer(const Json& answer) {
    return ClientProfile::fromJson(JsonReader(answer, "profile").requiredObject("client"));
}

} // namespace zorvan
