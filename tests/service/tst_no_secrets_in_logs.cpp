// Nothing secret leaves the secret store: a whole session (sign-in by e-mail code and by Telegram code,
// a wrong code, access loads, token renewals under a storm of 401 answers, sign-out) runs with every
// logging category switched on while every Qt message and everything written to stdout and stderr is
// captured. No token, sign-in code or Authorization header may appear there, in the connection log
// or in the preferences file the session wrote.
#include "AsyncTest.h"
#include "FakeConnectivityMonitor.h"
#include "RecordingMessageHost.h"

#include "DemoService.h"
#include "core/api/AccessApi.h"
#include "core/api/AdminApi.h"
#include "core/api/ApiClient.h"
#include "core/api/AuthApi.h"
#include "core/api/ProfileApi.h"
#include "core/session/SessionController.h"
#include "core/storage/MemorySecretStore.h"
#include "core/storage/SettingsPreferencesStore.h"
#include "core/storage/TokenStorage.h"
#include "features/access/application/ConnectionController.h"
#include "features/auth/presentation/LoginScreenState.h"
#include "features/split_tunnel/application/SplitTunnelController.h"
#include "shared/bridges/PlatformServices.h"

#include <QFile>
#include <QLoggingCategory>
#include <QSet>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <unistd.h>

using namespace zorvan;
using namespace zorvan::test;

namespace {

// Every Qt message (still passed on to the previous handler) and the bytes written to file
// descriptors 1 and 2 while it is active.
class LogCapture {
public:
    LogCapture() {
        QVERIFY(m_file.open());
        s_self = this;
        m_previousHandler = qInstallMessageHandler(&LogCapture::handler);
        std::fflush(stdout);
        std::fflush(stderr);
        m_savedOut = dup(STDOUT_FILENO);
        m_savedErr = dup(STDERR_FILENO);
        dup2(m_file.handle(), STDOUT_FILENO);
        dup2(m_file.handle(), STDERR_FILENO);
    }
    ~LogCapture() { stop(); }

    // Ends the capture and gives everything captured.
    QString stop() {
        if (s_self == this) {
            std::fflush(stdout);
            std::fflush(stderr);
            dup2(m_savedOut, STDOUT_FILENO);
            dup2(m_savedErr, STDERR_FILENO);
            close(m_savedOut);
            close(m_savedErr);
            qInstallMessageHandler(m_previousHandler);
            s_self = nullptr;
            m_file.seek(0);
            m_output = QString::fromUtf8(m_file.readAll());
        }
        return m_messages.join(QLatin1Char('\n')) + QLatin1Char('\n') + m_output;
    }
    int messageCount() const { return int(m_messages.size()); }

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (s_self) {
            s_self->m_messages << QStringLiteral("%1: %2").arg(QLatin1String(context.category), message);
            if (s_self->m_previousHandler)
                s_self->m_previousHandler(type, context, message);
        }
    }

    static inline LogCapture* s_self = nullptr;
    QTemporaryFile m_file;
    QtMessageHandler m_previousHandler = nullptr;
    int m_savedOut = -1;
    int m_savedErr = -1;
    QStringList m_messages;
    QString m_output;
};

// Drives a future while the event loop runs.
QCoro::Task<> awaitFuture(QFuture<void> future) {
    co_await future;
}

} // namespace

class NoSecretsInLogsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void logsHoldNoSecret();
    void preferencesFileHoldsNoSecret();

private:
    void noteStoredSecrets();
    void noteSentSecrets();
    void runSession();

    demo::DemoService m_service;
    MemorySecretStore m_secrets;
    QTemporaryDir m_configDir;
    QString m_preferencesPath;
    QString m_captured;
    QString m_connectionLog;
    int m_messageCount = 0;
    QSet<QString> m_tokens; // access and refresh tokens
    QSet<QString> m_codes;  // one-time sign-in codes
    QString m_deviceUid;
};

void NoSecretsInLogsTest::initTestCase() {
    QVERIFY(m_service.listen());
    QVERIFY(m_configDir.isValid());
    m_preferencesPath = m_configDir.filePath(QStringLiteral("Zorvan.conf"));
    {
        // Every category at every level, ours and Qt's.
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
        LogCapture capture;
        runSession();
        if (QTest::currentTestFailed())
            return;
        m_messageCount = capture.messageCount();
        m_captured = capture.stop();
        QLoggingCategory::setFilterRules(QString());
    }
    noteSentSecrets();
    QVERIFY2(m_service.requestCount("POST", QString::fromLatin1(ApiClient::refreshPath)) >= 3,
             "the session renewed its tokens");
    QVERIFY2(m_tokens.size() >= 6, "the session used several token pairs");
    QVERIFY2(m_codes.size() >= 3, "the session used its sign-in codes");
    QVERIFY(!m_deviceUid.isEmpty());
}

// The pair and the device id as stored right now.
void NoSecretsInLogsTest::noteStoredSecrets() {
    if (const auto pair = m_secrets.entry(QString::fromLatin1(TokenStorage::pairKey))) {
        const Json json = Json::parse(pair->toStdString());
        m_tokens << toQString(json["a"].get<std::string>()) << toQString(json["r"].get<std::string>());
    }
    if (const auto uid = m_secrets.entry(QStringLiteral("zorvan_device_uid")))
        m_deviceUid = *uid;
}

// Every token and code the client sent to the service.
void NoSecretsInLogsTest::noteSentSecrets() {
    for (const auto& request : m_service.requests()) {
        const QByteArray authorization = request.header("Authorization");
        if (authorization.startsWith("Bearer "))
            m_tokens << QString::fromLatin1(authorization.mid(7));
        const Json body = Json::parse(request.body.toStdString(), nullptr, false);
        if (!body.is_object())
            continue;
        if (body.contains("refresh_token"))
            m_tokens << toQString(body["refresh_token"].get<std::string>());
        if (body.contains("code"))
            m_codes << toQString(body["code"].get<std::string>());
    }
    m_tokens.remove(QString());
}

void NoSecretsInLogsTest::runSession() {
    auto preferences = std::make_unique<SettingsPreferencesStore>(m_preferencesPath);
    TokenStorage tokens(m_secrets);
    ApiClient client(tokens, m_service.baseUrl());
    AuthApi authApi(client, tokens);
    ProfileApi profileApi(client);
    SessionController session(tokens, profileApi, authApi);
    AccessApi accessApi(client, *preferences);
    SplitTunnelController splitTunnel([&]() -> PreferencesStore& { return *preferences; });
    auto controller = std::make_unique<ConnectionController>(
        accessApi, session, splitTunnel, [&]() -> PreferencesStore& { return *preferences; },
        std::make_unique<FakeConnectivityMonitor>(QList<ConnectionKind>{ConnectionKind::Wifi}));
    runTask(session.restoreSession());

    testing::RecordingMessageHost messages;
    PlatformServices platform{nullptr};
    platform.setMessages(&messages);
    platform.setSecretStore(&m_secrets);
    LoginScreenState login;
    login.setApi(&authApi);
    login.setSessionController(&session);
    login.setPlatform(&platform);

    // A wrong code first, then the right one.
    login.setEmail(demo::DemoService::clientEmail());
    runTask(login._requestEmailCode());
    login.setEmailCode(QStringLiteral("271828"));
    runTask(login._verifyEmailCode());
    QVERIFY(!session.isAuthenticated());
    login.setEmailCode(m_service.lastEmailCode(demo::DemoService::clientEmail()));
    runTask(login._verifyEmailCode());
    QVERIFY(session.isAuthenticated());
    noteStoredSecrets();

    // The connection stack at work, detailed log lines included.
    runFuture(controller->initialize());
    runFuture(controller->setShowDetailedLogs(true));
    runFuture(controller->loadAccess());
    QVERIFY(controller->access().has_value());
    const auto& servers = controller->access()->servers;
    QVERIFY(!servers.isEmpty());
    const auto enabled =
        std::find_if(servers.cbegin(), servers.cend(), [](const AccessServerInfo& s) { return s.enabled; });
    QVERIFY(enabled != servers.cend());
    runFuture(controller->selectServer(enabled->code));
    runFuture(controller->setManualMode());
    failureOf(controller->connect()); // the desktop edition ends a connect with its own message
    runFuture(controller->useVpnDevice(*controller->access()->deviceId));

    // Storms of 401 answers: every access token expires under many requests in flight.
    for (int round = 0; round < 3; ++round) {
        m_service.expireAccessTokens();
        std::vector<QCoro::Task<MeSnapshot>> storm;
        for (int i = 0; i < 12; ++i)
            storm.push_back(profileApi.getMe());
        QFuture<void> reload = controller->loadAccess();
        // A 401 that arrives after the shared renewal has finished starts another one, which can
        // outdate a repetition still in flight: some calls may fail; the logs are what counts here.
        for (auto& task : storm)
            failureOf(std::move(task));
        failureOf(awaitFuture(reload));
        noteStoredSecrets();
    }
    // A renewal the service refuses: the stored pair is dropped and the requests fail.
    m_service.expireAccessTokens();
    m_service.failNext(QString::fromLatin1(ApiClient::refreshPath), 1, 401,
                       Json{{"detail", "invalid refresh token"}});
    QVERIFY(failureOf(profileApi.getMe()));
    QVERIFY(!m_secrets.contains(QString::fromLatin1(TokenStorage::pairKey)));
    m_connectionLog = controller->exportLogs();
    runTask(awaitFuture(session.logout()));

    // Signing in again with a Telegram code, then out.
    login._switchAuthMethod(LoginScreenState::AuthMethod::Telegram);
    login.setTelegramCode(m_service.issueTelegramCode(demo::DemoService::kClientId));
    runTask(login._verifyTelegramCode());
    QVERIFY(session.isAuthenticated());
    noteStoredSecrets();
    runFuture(controller->loadAccess());
    m_connectionLog += controller->exportLogs();

    // The service out of reach: a renewal without an answer and a start that cannot check the pair
    // both keep it.
    const QString refreshPath = QString::fromLatin1(ApiClient::refreshPath);
    m_service.expireAccessTokens();
    m_service.dropNext(refreshPath, 10);
    QVERIFY(failureOf(profileApi.getMe()));
    m_service.clearFaults();
    QVERIFY(m_secrets.contains(QString::fromLatin1(TokenStorage::pairKey)));
    m_service.setUnreachable(true);
    {
        TokenStorage restartTokens(m_secrets);
        ApiClient restartClient(restartTokens, m_service.baseUrl());
        AuthApi restartAuth(restartClient, restartTokens);
        ProfileApi restartProfile(restartClient);
        SessionController restarted(restartTokens, restartProfile, restartAuth);
        runTask(restarted.restoreSession());
        QVERIFY(restarted.restoreInterrupted());
    }
    QVERIFY(m_service.setUnreachable(false));
    noteStoredSecrets();
    runTask(awaitFuture(session.logout()));
    QVERIFY(!session.isAuthenticated());

    // The administrator: every kind of admin call, with its tokens expiring under them.
    login.setTelegramCode(m_service.issueTelegramCode(demo::DemoService::kAdminId));
    runTask(login._verifyTelegramCode());
    QVERIFY(session.isAuthenticated());
    noteStoredSecrets();
    AdminApi adminApi(client);
    m_service.expireAccessTokens();
    QVERIFY(!failureOf(adminApi.getStats()));
    QVERIFY(!failureOf(adminApi.traffic()));
    QVERIFY(!failureOf(adminApi.listClients(QStringLiteral("Анна"))));
    QVERIFY(!failureOf(adminApi.getClient(demo::DemoService::kClientId)));
    QVERIFY(!failureOf(adminApi.grantDays(demo::DemoService::kClientId, 30)));
    QVERIFY(!failureOf(adminApi.listTickets(QStringLiteral("open"))));
    QVERIFY(!failureOf(adminApi.replyTicket(701, QStringLiteral("Ответ поддержки"))));
    QVERIFY(!failureOf(adminApi.listAudit()));
    QVERIFY(
        !failureOf(adminApi.addAdmin(std::nullopt, QStringLiteral("555000111"), QStringLiteral("проверка"))));
    noteStoredSecrets();
    runTask(awaitFuture(session.logout()));
    QVERIFY(!session.isAuthenticated());

    controller.reset();
    processEventsFor(std::chrono::milliseconds(20));
    preferences.reset(); // writes the file
}

void NoSecretsInLogsTest::logsHoldNoSecret() {
    QVERIFY2(m_messageCount > 0, "the categories were switched on and the client logged something");
    QVERIFY(!m_connectionLog.isEmpty());
    for (const QString* text : {&m_captured, &m_connectionLog}) {
        for (const QString& token : std::as_const(m_tokens))
            QVERIFY2(!text->contains(token), qPrintable(QStringLiteral("a token was logged: ") + token));
        for (const QString& code : std::as_const(m_codes))
            QVERIFY2(!text->contains(code), qPrintable(QStringLiteral("a sign-in code was logged: ") + code));
        QVERIFY2(!text->contains(QLatin1String("Authorization"), Qt::CaseInsensitive),
                 "an Authorization header was logged");
        QVERIFY2(!text->contains(QLatin1String("Bearer"), Qt::CaseInsensitive), "a bearer header was logged");
    }
}

void NoSecretsInLogsTest::preferencesFileHoldsNoSecret() {
    QFile file(m_preferencesPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString content = QString::fromUtf8(file.readAll());
    QVERIFY2(content.contains(QLatin1String("vpn_device")), "the session wrote its preferences");
    for (const QString& token : std::as_const(m_tokens))
        QVERIFY2(!content.contains(token), "a token is in the preferences file");
    for (const QString& code : std::as_const(m_codes))
        QVERIFY2(!content.contains(code), "a sign-in code is in the preferences file");
    QVERIFY2(!content.contains(m_deviceUid), "the device id is in the preferences file");
}

#include "TestMain.h"
ZORVAN_TEST_GUILESS_MAIN(NoSecretsInLogsTest)
#include "tst_no_secrets_in_logs.moc"
