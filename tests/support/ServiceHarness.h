#pragma once

#include "AsyncTest.h"

#include "DemoService.h"
#include "core/api/ApiClient.h"
#include "core/api/AuthApi.h"
#include "core/api/ProfileApi.h"
#include "core/session/SessionController.h"
#include "core/storage/MemorySecretStore.h"
#include "core/storage/TokenStorage.h"

#include <memory>

namespace zorvan::test {

// The in-process demo service on 127.0.0.1 and the client stack wired to it as the app wires it:
// an in-memory secret store, TokenStorage, ApiClient, ProfileApi, AuthApi and SessionController.
class ServiceHarness {
public:
    // Generous enough for a loaded machine, short enough that a hang fails fast.
    static ApiTimeouts testTimeouts() {
        return {std::chrono::seconds(8), std::chrono::seconds(8), std::chrono::seconds(8)};
    }

    explicit ServiceHarness(ApiTimeouts timeouts = testTimeouts());
    ~ServiceHarness();

    // Opens a session for the account on the service and stores its pair, as a finished sign-in does.
    demo::TokenPair signIn(qint64 clientId = demo::DemoService::kClientId);
    // The pair as stored ("auth_tokens_v2"), or empty strings.
    QString storedAccessToken() const;
    QString storedRefreshToken() const;

    demo::DemoService service;
    MemorySecretStore secrets;
    TokenStorage tokens{secrets};
    std::unique_ptr<ApiClient> api;
    std::unique_ptr<ProfileApi> profileApi;
    std::unique_ptr<AuthApi> authApi;
    std::unique_ptr<SessionController> session;
};

} // namespace zorvan::test
