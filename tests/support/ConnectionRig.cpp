/*
 * Builds the connection stack around the demo service, then gives tests controllers over it. The
 * constructor wires each object to the ones made before it. makeController hands fresh fakes to a
 * new controller and keeps raw pointers to them. The destructor lets requests finish, then
 * destroys the controller before the other members go.
 */
#include "ConnectionRig.h"

#include "AsyncTest.h"
#include "RequestsInFlight.h"

#include "core/api/ApiError.h"

namespace zorvan::test {

ConnectionRig::ConnectionRig(ApiTimeouts timeouts) : m_service(std::make_unique<demo::DemoService>()) {
    // Fails the rig at once, since baseUrl() is needed for the client below.
    if (!m_service->listen())
        throw std::runtime_error("the demo service does not listen");
    m_tokens = std::make_unique<TokenStorage>(m_secrets);
    m_client = std::make_unique<ApiClient>(*m_tokens, m_service->baseUrl(), timeouts);
    m_authApi = std::make_unique<AuthApi>(*m_client, *m_tokens);
    m_profileApi = std::make_unique<ProfileApi>(*m_client);
    m_session = std::make_unique<SessionController>(*m_tokens, *m_profileApi, *m_authApi);
    m_accessApi = std::make_unique<AccessApi>(*m_client, m_preferences);
    m_splitTunnel =
        std::make_unique<SplitTunnelController>([this]() -> PreferencesStore& { return m_preferences; });
}

ConnectionRig::~ConnectionRig() {
    waitForRequestsInFlight(*m_client);
    m_controller.reset();
    // Let the late answers and completions of the test run out before the stack goes away.
    processEventsFor(std::chrono::milliseconds(20));
}

void ConnectionRig::signIn(qint64 clientId) {
    const demo::TokenPair pair = m_service->signIn(clientId);
    runTask(m_tokens->saveTokens(pair.accessToken, pair.refreshToken));
    runTask(m_session->markLoggedIn());
}

ConnectionController& ConnectionRig::makeController(Options options) {
    m_controller.reset();
    // The rig keeps a raw pointer while the controller takes ownership; it stays valid until the
    // next makeController or the rig's end.
    auto connectivity = std::make_unique<FakeConnectivityMonitor>(options.connectivity);
    m_connectivity = connectivity.get();
    std::unique_ptr<ZorvanVpnRuntime> runtime;
    // Cleared first, so a rig without liveRuntime never points at a runtime from an earlier
    // controller.
    m_runtime = nullptr;
    if (options.liveRuntime) {
        auto live = std::make_unique<TestVpnRuntime>();
        m_runtime = live.get();
        runtime = std::move(live);
    }
    m_controller = std::make_unique<ConnectionController>(
        *m_accessApi, *m_session, *m_splitTunnel,
        [this]() -> PreferencesStore& {
            // Counted on each call, including those that then throw; the flag stays set until the
            // test clears it, so every obtain fails meanwhile.
            ++m_preferencesObtained;
            if (m_preferencesUnavailable)
                throw StorageError(QStringLiteral("preferences unavailable"));
            return m_preferences;
        },
        std::move(connectivity), std::move(runtime), options.healthInterval, options.networkDelay);
    return *m_controller;
}

} // namespace zorvan::test
