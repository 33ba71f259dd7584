// Soak run: 10,000 access reloads, 1,000 sign-in/sign-out cycles and 1,000 page pushes and pops in one
// process, against the in-process demo service, with the program's real window. The work runs in ten
// equal rounds; the resident set after the first round and at the end, and their ratio, show whether
// memory keeps growing (target: ratio <= 1.05).
//   bench_soak [--scale F]     F < 1 shortens every count (0.1 for a quick look)
#include "UiHarness.h"

#include "app/AppServices.h"
#include "app/Router.h"
#include "core/api/AuthApi.h"
#include "core/device/DeviceIdentityService.h"
#include "core/session/SessionController.h"
#include "features/access/application/ConnectionController.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QTimer>

#include <cstdio>

using namespace zorvan;

namespace {

long residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// Runs the task in a local event loop until it ends; false when it failed.
template <typename T> bool run(QCoro::Task<T> task) {
    QEventLoop loop;
    bool ok = false;
    bool done = false;
    auto drive = [&](QCoro::Task<T> t) -> QCoro::Task<> {
        try {
            co_await t;
            ok = true;
        } catch (...) {
        }
        done = true;
        loop.quit();
    };
    auto driver = drive(std::move(task));
    if (!done)
        loop.exec();
    return ok;
}

QCoro::Task<> awaitFuture(QFuture<void> future) {
    co_await future;
}

QCoro::Task<> signInByTelegram(AuthApi& auth, SessionController& session, QString code,
                               DeviceIdentity device) {
    co_await auth.loginByCode(code, device);
    co_await session.markLoggedIn();
}

struct Counts {
    int reloads = 10000;
    int signCycles = 1000;
    int pushes = 1000;
};

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    double scale = 1.0;
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "--scale") == 0)
            scale = QByteArray(argv[i + 1]).toDouble();
    }
    Counts counts;
    counts.reloads = std::max(10, int(counts.reloads * scale));
    counts.signCycles = std::max(10, int(counts.signCycles * scale));
    counts.pushes = std::max(10, int(counts.pushes * scale));
    constexpr int rounds = 10;

    testing::UiHarness harness;
    harness.seedSession();
    if (!harness.start(QSize(1100, 760)) || !harness.waitForPath(QStringLiteral("/home"))) {
        std::fprintf(stderr, "soak: the window did not reach /home\n");
        return 1;
    }
    AppServices& services = *AppServices::instance();
    SessionController& session = *services.sessionController();
    ConnectionController& connection = *services.connectionController();
    Router& router = *services.router();
    DeviceIdentityService identity(services.secretStore(), &services.preferences());

    QElapsedTimer clock;
    clock.start();
    long afterFirstRound = 0;
    int failures = 0;
    for (int round = 0; round < rounds; ++round) {
        // The in-process service keeps every request it saw; that is the rig's memory, not the app's.
        harness.service().clearRequests();
        for (int i = 0; i < counts.reloads / rounds; ++i) {
            if (!run(awaitFuture(connection.loadAccess())))
                ++failures;
        }
        for (int i = 0; i < counts.signCycles / rounds; ++i) {
            run(awaitFuture(session.logout()));
            if (!harness.waitForPath(QStringLiteral("/login")))
                ++failures;
            const QString code = harness.service().issueTelegramCode(demo::DemoService::kClientId);
            DeviceIdentity device;
            run([&]() -> QCoro::Task<> { device = co_await identity.getIdentity(); }());
            if (!run(signInByTelegram(services.authApi(), session, code, device)) ||
                !harness.waitForPath(QStringLiteral("/home")))
                ++failures;
        }
        for (int i = 0; i < counts.pushes / rounds; ++i) {
            router.push(QStringLiteral("/access"));
            if (!harness.waitForPath(QStringLiteral("/access")))
                ++failures;
            router.pop();
            if (!harness.waitForPath(QStringLiteral("/home")))
                ++failures;
        }
        // Let deferred deletions run before measuring.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        if (round == 0)
            afterFirstRound = residentKiB();
        std::printf("round %2d: RSS %ld KiB, %lld s\n", round + 1, residentKiB(), clock.elapsed() / 1000);
        std::fflush(stdout);
    }
    const long atEnd = residentKiB();
    std::printf("soak: %d access reloads, %d sign-in/sign-out cycles, %d page pushes and pops in %lld s\n",
                counts.reloads, counts.signCycles, counts.pushes, clock.elapsed() / 1000);
    std::printf("  RSS after the first tenth: %ld KiB\n  RSS at the end:            %ld KiB\n",
                afterFirstRound, atEnd);
    std::printf("  ratio: %.3f (target <= 1.05)\n", double(atEnd) / double(afterFirstRound));
    if (failures > 0)
        std::printf("  %d steps failed\n", failures);
    return failures > 0 ? 1 : 0;
}
