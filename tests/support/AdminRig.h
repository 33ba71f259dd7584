#pragma once

#include "AsyncTest.h"
#include "PlatformFakes.h"
#include "ServiceHarness.h"

#include "app/Router.h"
#include "core/api/AdminApi.h"
#include "shared/bridges/PlatformServices.h"
#include "shared/frame/PageState.h"

#include <QHash>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace zorvan::test {

// The admin pages' states against the demo service over real HTTP, signed in as the administrator,
// wired as their routes wire them: the admin API, the desktop facilities (scripted dialogs, recorded
// messages) and a router standing at `startPath`.
class AdminRig {
public:
    explicit AdminRig(const QString& startPath = QStringLiteral("/admin"));
    ~AdminRig();
    AdminRig(const AdminRig&) = delete;
    AdminRig& operator=(const AdminRig&) = delete;

    demo::DemoService& service() { return m_harness->service; }
    AdminApi& api() { return *m_api; }
    Router& router() { return *m_router; }
    PlatformServices& platform() { return m_platform; }
    testing::ScriptedDialogHost& dialogs() { return m_fakes.dialogs; }
    testing::RecordingMessageHost& messages() { return m_fakes.messages; }
    int gets(const QString& path) { return service().requestCount("GET", path); }
    // How many requests of `path` (any method) the service has answered or dropped so far; a held
    // request counts once its answer has been released.
    int answered(const QString& path) const { return m_answered.value(path); }

    // A state wired to the rig, not started.
    template <class State> std::unique_ptr<State> made() {
        auto state = std::make_unique<State>();
        state->setApi(m_api.get());
        state->setPlatform(&m_platform);
        state->setNavigator(m_router.get());
        return state;
    }
    // A state that has finished its first load (`setup` runs before it starts).
    template <class State> std::unique_ptr<State> loaded(const std::function<void(State&)>& setup = {}) {
        auto state = made<State>();
        if (setup)
            setup(*state);
        state->start();
        waitForLoad(*state);
        return state;
    }
    // Fails the running test when the page is still loading after the time limit.
    static void waitForLoad(const PageState& state);
    // Waits until the client of the first service has taken every answer on its way (its callers
    // have resumed).
    void waitForReplies();

    // A second demo service with the same seeded data and its own admin API: a page switched to it
    // gets its answers independently of the first service's held ones.
    demo::DemoService& spareService();
    AdminApi& spareApi();

private:
    std::unique_ptr<ServiceHarness> m_harness;
    std::unique_ptr<AdminApi> m_api;
    std::unique_ptr<ServiceHarness> m_spare;
    std::unique_ptr<AdminApi> m_spareApi;
    std::unique_ptr<Router> m_router;
    testing::PlatformFakes m_fakes;
    PlatformServices m_platform{nullptr};
    QHash<QString, int> m_answered;
};

// Runs the event loop until `done` holds; the limit stretches with the build's slowdown.
bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(8));

// The JSON body of a recorded request in compact form; empty when it had none.
QString sentBody(const demo::RecordedRequest& request);

} // namespace zorvan::test
