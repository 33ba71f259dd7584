#pragma once

#include "FakeConnectivityMonitor.h"
#include "TestVpnRuntime.h"

#include "DemoService.h"
#include "core/api/AccessApi.h"
#include "core/api/ApiClient.h"
#include "core/api/AuthApi.h"
#include "core/api/ProfileApi.h"
#include "core/session/SessionController.h"
#include "core/storage/MemoryPreferencesStore.h"
#include "core/storage/MemorySecretStore.h"
#include "core/storage/TokenStorage.h"
#include "features/access/application/ConnectionController.h"
#include "features/split_tunnel/application/SplitTunnelController.h"

#include <chrono>
#include <memory>

namespace zorvan::test {

// The connection stack over the in-process demo service: a real API client, session controller and
// access API, memory stores, a scripted connectivity monitor and, on request, a runtime that can
// start a tunnel. Timers are short so that tests run in milliseconds.
class ConnectionRig {
public:
    struct Options {
        bool liveRuntime = false; // TestVpnRuntime instead of the desktop runtime
        std::chrono::milliseconds healthInterval{12000};
        std::chrono::milliseconds networkDelay{40};
        QList<ConnectionKind> connectivity{ConnectionKind::Wifi};
    };

    explicit ConnectionRig(ApiTimeouts timeouts = {});
    ~ConnectionRig();

    demo::DemoService& service() { return *m_service; }
    TokenStorage& tokens() { return *m_tokens; }
    ApiClient& client() { return *m_client; }
    SessionController& session() { return *m_session; }
    MemoryPreferencesStore& preferences() { return m_preferences; }
    AccessApi& accessApi() { return *m_accessApi; }
    SplitTunnelController& splitTunnel() { return *m_splitTunnel; }

    // Signs the account in as a sign-in screen would (tokens stored, then markLoggedIn).
    void signIn(qint64 clientId = demo::DemoService::kClientId);

    // A new controller over the stack (replacing an earlier one).
    ConnectionController& makeController(Options options);
    ConnectionController& makeController() { return makeController(Options{}); }
    ConnectionController& controller() { return *m_controller; }
    FakeConnectivityMonitor& connectivity() { return *m_connectivity; }
    TestVpnRuntime& runtime() { return *m_runtime; } // only with liveRuntime

    // Making the preferences store unavailable for the next obtain.
    void setPreferencesUnavailable(bool unavailable) { m_preferencesUnavailable = unavailable; }
    int preferencesObtained() const { return m_preferencesObtained; }

private:
    std::unique_ptr<demo::DemoService> m_service;
    MemorySecretStore m_secrets;
    MemoryPreferencesStore m_preferences;
    std::unique_ptr<TokenStorage> m_tokens;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<AuthApi> m_authApi;
    std::unique_ptr<ProfileApi> m_profileApi;
    std::unique_ptr<SessionController> m_session;
    std::unique_ptr<AccessApi> m_accessApi;
    std::unique_ptr<SplitTunnelController> m_splitTunnel;
    std::unique_ptr<ConnectionController> m_controller;
    FakeConnectivityMonitor* m_connectivity = nullptr;
    TestVpnRuntime* m_runtime = nullptr;
    bool m_preferencesUnavailable = false;
    int m_preferencesObtained = 0;
};

} // namespace zorvan::test
