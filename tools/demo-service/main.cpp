// zorvan-demo-service: the stand-in of the Zorvan service for demos and manual testing.
#include "DemoService.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Both ends of the socket pair that carries signals into the event loop: the handler writes to
// element 1 and the notifier watches element 0. They stay -1 until installSignalHandlers succeeds.
int g_signalPipe[2] = {-1, -1};

// Only async-signal-safe work here: the event loop picks the byte up.
void onSignal(int) {
    const char byte = 1;
    // The result is discarded because a signal handler has no way to report a failed write.
    [[maybe_unused]] const auto n = ::write(g_signalPipe[1], &byte, 1);
}

bool installSignalHandlers() {
    // A connected AF_UNIX stream pair; SOCK_CLOEXEC keeps both descriptors from being inherited by
    // programs started through exec.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0)
        return false;
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    // SA_RESTART makes system calls interrupted by the signal restart instead of failing with
    // EINTR.
    sa.sa_flags = SA_RESTART;
    // SIGINT and SIGTERM share one handler; the function reports failure if either registration
    // fails.
    return ::sigaction(SIGINT, &sa, nullptr) == 0 && ::sigaction(SIGTERM, &sa, nullptr) == 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zorvan-demo-service"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stand-in of the Zorvan service API on loopback."));
    parser.addHelpOption();
    // With the default 0 the operating system picks a free port, and the chosen one appears in the
    // base URL printed after listen.
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port (0 = any free port)."),
                                        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption hostOption(QStringLiteral("host"), QStringLiteral("Loopback address to bind."),
                                        QStringLiteral("ADDRESS"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption ttlOption(QStringLiteral("access-ttl"), QStringLiteral("Access-token lifetime."),
                                       QStringLiteral("SECONDS"), QStringLiteral("300"));
    const QCommandLineOption cooldownOption(
        QStringLiteral("cooldown"), QStringLiteral("Pause before a new e-mail code may be requested."),
        QStringLiteral("SECONDS"), QStringLiteral("60"));
    const QCommandLineOption clientsOption(
        QStringLiteral("extra-clients"), QStringLiteral("Generated clients in the demo data (default 300)."),
        QStringLiteral("N"), QStringLiteral("300"));
    parser.addOptions({portOption, hostOption, ttlOption, cooldownOption, clientsOption});
    parser.process(app);

    bool portOk = false, ttlOk = false, cooldownOk = false, clientsOk = false;
    const int clients = parser.value(clientsOption).toInt(&clientsOk);
    // Bad arguments end the program with exit code 2, while run-time failures such as signal setup
    // or listen use 1.
    if (!clientsOk || clients < 0 || clients > 1000000) {
        std::fprintf(stderr, "invalid --extra-clients value\n");
        return 2;
    }
    // toUInt rejects a negative text such as "-1", so only the upper bound needs checking; it
    // keeps the quint16 cast at listen lossless.
    const uint port = parser.value(portOption).toUInt(&portOk);
    const int ttl = parser.value(ttlOption).toInt(&ttlOk);
    const int cooldown = parser.value(cooldownOption).toInt(&cooldownOk);
    // QHostAddress parses only address literals, so a name such as "localhost" gives a null
    // address and is rejected below.
    const QHostAddress host(parser.value(hostOption));
    if (!portOk || port > 65535 || !ttlOk || ttl < 0 || !cooldownOk || cooldown < 0) {
        std::fprintf(stderr, "invalid --port, --access-ttl or --cooldown value\n");
        return 2;
    }
    if (host.isNull() || !host.isLoopback()) {
        std::fprintf(stderr, "--host must be a loopback address\n");
        return 2;
    }
    if (!installSignalHandlers()) {
        std::perror("signal setup");
        return 1;
    }
    // The notifier fires inside the event loop once the handler has written its byte.
    QSocketNotifier signalNotifier(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&signalNotifier, &QSocketNotifier::activated, &app, [&] {
        char byte = 0;
        // Reading drains the byte; quit makes exec return, after which the service is closed
        // before main returns.
        [[maybe_unused]] const auto n = ::read(g_signalPipe[0], &byte, 1);
        QCoreApplication::quit();
    });

    zorvan::demo::DemoService service;
    // Administrators from the environment, as the real service reads them: comma-separated e-mail
    // addresses or Telegram IDs.
    const QString envAdmins = qEnvironmentVariable("ZORVAN_DEMO_ADMINS");
    if (!envAdmins.trimmed().isEmpty()) {
        QStringList entries;
        for (const QString& entry : envAdmins.split(QLatin1Char(','), Qt::SkipEmptyParts))
            entries.append(entry.trimmed().toLower());
        service.setEnvironmentAdmins(entries);
    }
    service.setGeneratedClients(clients);
    service.setAccessTokenTtl(ttl);
    service.setEmailCodeCooldown(cooldown);
    service.setBroadcastPause(1500);
    // The demo client meets the device-limit notice once, at the first sign-in.
    service.setDeviceLimitNotice(zorvan::demo::DemoService::kClientId, 1);
    // All settings are applied before listening starts.
    if (!service.listen(quint16(port), host)) {
        std::fprintf(stderr, "cannot listen on %s:%u: %s\n", qPrintable(host.toString()), port,
                     qPrintable(service.errorString()));
        return 1;
    }
    std::printf("listening on %s\n", qPrintable(service.baseUrl().toString()));
    // The flush makes the listening line reach a reader of a piped stdout at once, since stdout
    // may be block-buffered then.
    std::fflush(stdout);
    service.setConsoleOutput(true);
    service.issueStartupCodes();

    // The exit code of the event loop becomes the exit code of the program, once the service has
    // been closed.
    const int rc = QCoreApplication::exec();
    service.close();
    return rc;
}
