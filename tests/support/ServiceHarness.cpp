/*
 * Starts the demo service and wires the client stack to it, signs accounts in by storing their
 * pair, and reads the stored pair back from the secret store's JSON entry.
 */
#include "ServiceHarness.h"

#include "RequestsInFlight.h"

#include <stdexcept>

namespace zorvan::test {

namespace {
QString pairField(const MemorySecretStore& secrets, const char* key) {
    const auto stored = secrets.entry(QString::fromLatin1(TokenStorage::pairKey));
    if (!stored)
        return {};
    // Parses without exceptions; bad JSON gives a value that fails is_object, so a missing or
    // malformed entry, key or value all yield an empty string.
    const Json pair = Json::parse(stored->toStdString(), nullptr, false);
    if (!pair.is_object() || !pair.contains(key) || !pair[key].is_string())
        return {};
    return toQString(pair[key].get<std::string>());
}
} // namespace

ServiceHarness::ServiceHarness(ApiTimeouts timeouts) {
    if (!service.listen())
        throw std::runtime_error("the demo service could not listen: " + service.errorString().toStdString());
    api = std::make_unique<ApiClient>(tokens, service.baseUrl(), timeouts);
    profileApi = std::make_unique<ProfileApi>(*api);
    authApi = std::make_unique<AuthApi>(*api, tokens);
    session = std::make_unique<SessionController>(tokens, *profileApi, *authApi);
}

ServiceHarness::~ServiceHarness() {
    if (api)
        waitForRequestsInFlight(*api);
}

demo::TokenPair ServiceHarness::signIn(qint64 clientId) {
    demo::TokenPair pair = service.signIn(clientId);
    runTask(tokens.saveTokens(pair.accessToken, pair.refreshToken));
    // Drops the record of the save, so tests see only the secret-store operations that follow.
    secrets.clearOperations();
    return pair;
}

QString ServiceHarness::storedAccessToken() const {
    return pairField(secrets, "a");
}
QString ServiceHarness::storedRefreshToken() const {
    return pairField(secrets, "r");
}

} // namespace zorvan::test
