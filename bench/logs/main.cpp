// Writes 100,000 entries through the connection controller's log operations, exports them once, and
// compares the export with joining the same 100,000 preformatted lines (QStringList::join).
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

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace zorvan {

// The controller's log steps, reached as the tests reach them.
class ConnectionControllerProbe {
public:
    // Kind 0 goes to _logInfo, kind 1 to _logWarning, and every other value to _logError, so the
    // caller picks the level by the small integer alone.
    static void log(ConnectionController& c, int kind, const QString& message) {
        switch (kind) {
        case 0:
            c._logInfo(message);
            break;
        case 1:
            c._logWarning(message);
            break;
        default:
            c._logError(message);
            break;
        }
    }
};

namespace {

// Answers every connectivity check with an empty list of connection kinds; main hands it to the
// controller through a unique_ptr, so the controller owns it.
class NoConnectivity : public ConnectivityMonitor {
public:
    QCoro::Task<QList<ConnectionKind>> checkConnectivity() override { co_return QList<ConnectionKind>{}; }
};

constexpr int kEntries = 100000;
// An odd run count gives median a single middle value: with 7 runs it returns values[3], the
// fourth smallest time.
constexpr int kRuns = 7;

// Cycles through six formats by index and fills %1 with that index: entry 7 uses shape 7 % 6 = 1
// with "7". Each arg call builds a new string, so no two messages share text.
QStringList makeMessages() {
    const QStringList shapes = {
        QStringLiteral("Проверка основного канала: не прошла (reason=timeout@step=%1)"),
        QStringLiteral("Основной канал: сбой (%1/2)"),
        QStringLiteral("Порт подключения изменился → %1"),
        QStringLiteral("Сеть: wifi (%1)"),
        QStringLiteral("Выбрана локация: Нидерланды, Амстердам #%1"),
        QStringLiteral("Конфигурация доступа обновлена (%1)"),
    };
    QStringList messages;
    messages.reserve(kEntries);
    for (int i = 0; i < kEntries; ++i)
        messages.append(shapes[i % shapes.size()].arg(i)); // every message its own string
    return messages;
}

// Takes the vector by value, so sorting leaves the caller's times in run order. exportMs.front()
// later depends on that. It is only called with kRuns values, never with an empty vector.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace
} // namespace zorvan

int main(int argc, char** argv) {
    using namespace zorvan;
    QCoreApplication app(argc, argv);

    // Each object takes references to the ones declared before it. They must stay declared above
    // the controller so they outlive it, because locals are destroyed in reverse order.
    MemorySecretStore secrets;
    TokenStorage tokens(secrets);
    ApiClient client(tokens, QUrl(QStringLiteral("http://127.0.0.1:9")));
    AuthApi auth(client, tokens);
    ProfileApi profile(client);
    SessionController session(tokens, profile, auth);
    MemoryPreferencesStore preferences;
    AccessApi accessApi(client, preferences);
    // Both controllers reach preferences through a lambda that returns the same in-memory store by
    // reference.
    SplitTunnelController splitTunnel([&]() -> PreferencesStore& { return preferences; });
    ConnectionController controller(
        accessApi, session, splitTunnel, [&]() -> PreferencesStore& { return preferences; },
        std::make_unique<NoConnectivity>());

    // The messages are built before the timer starts, so writeNs counts only the log calls and not
    // the string formatting.
    const QStringList messages = makeMessages();

    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kEntries; ++i)
        ConnectionControllerProbe::log(controller, i % 10 == 9 ? 1 : (i % 50 == 49 ? 2 : 0), messages[i]);
    const double writeNs = double(timer.nsecsElapsed());

    // The same lines, preformatted, for the baseline.
    QStringList lines;
    lines.reserve(kEntries);
    // The baseline is taken from the controller's own entries after writing, one exportLine each.
    // The first run then checks that exportLogs gives the same text as these lines joined with
    // newlines.
    for (const ConnectionLogEntry& e : controller.logs())
        lines.append(e.exportLine());

    std::vector<double> exportMs;
    std::vector<double> joinMs;
    qsizetype exportSize = 0;
    bool same = true;
    // Export and join are timed separately in each run. The text comparison sits outside both
    // timed spans and is done only once, on run 0.
    for (int run = 0; run < kRuns; ++run) {
        timer.restart();
        const QString exported = controller.exportLogs();
        exportMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        exportSize = exported.size();

        timer.restart();
        const QString joined = lines.join(QLatin1Char('\n'));
        joinMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (run == 0)
            same = exported == joined;
    }

    // The first export is reported apart from the median, so a cost paid only on the first call
    // stays visible instead of being outvoted.
    const double firstExport = exportMs.front();
    const double exportMedian = median(exportMs);
    const double joinMedian = median(joinMs);
    // For example, an export median of 3.0 ms against a join median of 2.0 ms gives 1.50, which
    // just meets the printed target.
    const double ratio = exportMedian / joinMedian;
    std::printf("bench_logs: %d entries written through the controller's log\n", controller.logCount());
    std::printf("  write:            %.1f ns per entry (%.2f ms in all)\n", writeNs / kEntries,
                writeNs / 1e6);
    std::printf("  exportLogs:       %.2f ms first run, %.2f ms median of %d (%lld characters)\n",
                firstExport, exportMedian, kRuns, static_cast<long long>(exportSize));
    std::printf("  join baseline:    %.2f ms median of %d (QStringList::join of the same lines)\n",
                joinMedian, kRuns);
    std::printf("  export / join:    %.2f (target <= 1.5)%s\n", ratio, ratio <= 1.5 ? "" : "  ABOVE TARGET");
    std::printf("  same text:        %s\n", same ? "yes" : "NO");
#ifndef NDEBUG
    std::printf("  note: built without NDEBUG; measure a Release build\n");
#endif
    // The exit code depends only on the text comparison: a ratio above target prints "ABOVE
    // TARGET" but still returns 0.
    return same ? 0 : 1;
}
