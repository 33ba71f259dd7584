/*
 * Builds the admin test rig: a demo service signed in as the administrator, an admin API over it,
 * a router whose session source always reports an authenticated session, and the platform fakes. A
 * second service and API are created only on the first call to spareService or spareApi. The file
 * also holds the free wait helpers, whose limits scale with slowdown.
 */
#include "AdminRig.h"

#include "RequestsInFlight.h"

#include <QTest>

namespace zorvan::test {

AdminRig::AdminRig(const QString& startPath) : m_harness(std::make_unique<ServiceHarness>()) {
    m_harness->signIn(demo::DemoService::kAdminId);
    m_api = std::make_unique<AdminApi>(*m_harness->api);
    // The session source returns a fixed authenticated state, so the router needs no session
    // controller.
    m_router = std::make_unique<Router>(Router::SessionSource([] {
        return Router::SessionState{SessionController::Status::Authenticated, true};
    }));
    m_router->go(startPath);
    m_fakes.installInto(m_platform);
    // Counts every handled request per path, whatever its method; answered() reads these counts.
    QObject::connect(&m_harness->service, &demo::DemoService::requestHandled, &m_harness->service,
                     [this](const QByteArray&, const QString& path, int) { ++m_answered[path]; });
}

AdminRig::~AdminRig() {
    // The router and the APIs go before the services they talk to; nothing keeps the fakes after.
    m_router.reset();
    m_spareApi.reset();
    m_spare.reset();
    m_api.reset();
    m_harness.reset();
    testing::PlatformFakes::removeFrom(m_platform);
}

void AdminRig::waitForLoad(const PageState& state) {
    QVERIFY2(waitFor([&] { return !state.loading(); }), "the page's load did not end");
}

void AdminRig::waitForReplies() {
    waitForRequestsInFlight(*m_harness->api, 10000 * slowdown);
}

// Called for its side effect of creating the spare service on first use.
demo::DemoService& AdminRig::spareService() {
    spareApi();
    return m_spare->service;
}

AdminApi& AdminRig::spareApi() {
    if (!m_spareApi) {
        m_spare = std::make_unique<ServiceHarness>();
        m_spare->signIn(demo::DemoService::kAdminId);
        m_spareApi = std::make_unique<AdminApi>(*m_spare->api);
    }
    return *m_spareApi;
}

bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    // For example, the default 8 s limit with a slowdown of 2 waits up to 16 s.
    return QTest::qWaitFor(done, int(limit.count()) * slowdown);
}

QString sentBody(const demo::RecordedRequest& request) {
    // Parsing and dumping again gives a compact form, so tests can compare the body as text.
    return request.body.isEmpty() ? QString() : toQString(Json::parse(request.body.toStdString()).dump());
}

} // namespace zorvan::test
