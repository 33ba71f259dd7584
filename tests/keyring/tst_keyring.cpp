/*
 * Exercises KeychainSecretStore against a real Secret Service started in a private home by
 * run-keyring-test.sh, and cross-checks every result with the secret-tool command line, which sees
 * the keyring as another program would. Tokens are saved, read and cleared through TokenStorage.
 * The separate access_token and refresh_token entries are still read and are removed on clear. The
 * device id from DeviceIdentityService lives in the keyring, survives sign-out and is moved out of
 * the preferences. Slots run in declaration order, and the last one stops the keyring daemon, so
 * nothing after it can reach the keyring.
 */
#include "AsyncTest.h"
#include "ServiceHarness.h"

#include "core/api/ApiError.h"
#include "core/device/DeviceIdentityService.h"
#include "core/json/Json.h"
#include "core/storage/KeychainSecretStore.h"
#include "core/storage/MemoryPreferencesStore.h"
#include "core/storage/TokenStorage.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <sys/types.h>

using namespace zorvan;
using zorvan::test::errorAs;
using zorvan::test::failureOf;
using zorvan::test::runTask;

namespace {

// Outcome of one secret-tool call; a tool that did not start or timed out leaves exitCode at -1
// and both outputs empty.
struct ToolResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

ToolResult secretTool(const QStringList& args, const QByteArray& input = {}) {
    QProcess tool;
    tool.start("secret-tool", args);
    if (!tool.waitForStarted(10000))
        return {};
    // The secret for a store command arrives on stdin, and closing the channel ends that input;
    // other commands get empty input.
    tool.write(input);
    tool.closeWriteChannel();
    // A timeout kills the tool and returns the empty default, which callers see as exit code -1.
    if (!tool.waitForFinished(20000)) {
        tool.kill();
        tool.waitForFinished();
        return {};
    }
    // A crash counts as -1; stdout and stderr stay apart because lookup returns stdout alone as
    // the secret.
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1, tool.readAllStandardOutput(),
            tool.readAllStandardError()};
}

// The secret of an entry as another program sees it, or nothing.
std::optional<QByteArray> lookup(const QString& entry) {
    // Looks the entry up by the same server and user attributes that the search below confirms the
    // store writes.
    const ToolResult r = secretTool({"lookup", "server", "Zorvan", "user", entry});
    // Any nonzero exit, a missing entry included, becomes nullopt, and the tests compare against
    // nullopt to prove a deletion.
    if (r.exitCode != 0)
        return std::nullopt;
    // Returned bytes are compared exactly, for example with uid.toUtf8(), so they must match the
    // stored secret byte for byte.
    return r.out;
}

QString randomText(const char* prefix) {
    // A random 64-bit number written in base 36 makes each value unique to the run, so a match
    // cannot come from a leftover entry.
    return QString::fromLatin1(prefix) + QString::number(QRandomGenerator::system()->generate64(), 36);
}

} // namespace

// Each slot builds fresh stores, but the entries live in the one shared keyring, so a slot sees
// what earlier slots left behind.
class TestKeyring : public QObject {
    Q_OBJECT
    const QStringList m_entries{"auth_tokens_v2", "access_token", "refresh_token"};

private slots:
    // Refuse to touch the keyring of whoever runs the executable directly.
    void initTestCase() {
        // The script exports this root and puts HOME under it; requiring both stops a direct run
        // from touching the real keyring.
        const QString root = qEnvironmentVariable("ZORVAN_KEYRING_TEST_ROOT");
        QVERIFY2(!root.isEmpty() && QDir::homePath().startsWith(root),
                 "run through tests/keyring/run-keyring-test.sh, which starts a private keyring");
        // Start from an empty keyring section of ours.
        for (const QString& entry : m_entries + QStringList{"zorvan_device_uid"})
            secretTool({"clear", "server", "Zorvan", "user", entry});
    }

    void tokensRoundTripThroughTheKeyring() {
        KeychainSecretStore store;
        // The store must stay persistent throughout; a persistentChanged signal would mean it had
        // left the keyring.
        QSignalSpy persistentChanged(&store, &SecretStore::persistentChanged);
        TokenStorage tokens(store);
        const QString access = randomText("access-");
        const QString refresh = randomText("refresh-");

        // runTask waits for the asynchronous save to finish before the keyring is checked from
        // outside.
        runTask(tokens.saveTokens(access, refresh));
        QVERIFY(store.isPersistent());
        QCOMPARE(persistentChanged.count(), 0);
        QCOMPARE(runTask(tokens.getAccessToken()), std::optional<QString>(access));
        QCOMPARE(runTask(tokens.getRefreshToken()), std::optional<QString>(refresh));

        // Another program finds the entry under the documented attributes.
        const std::optional<QByteArray> stored = lookup("auth_tokens_v2");
        QVERIFY(stored);
        // The current entry holds one JSON object with the access token under "a" and the refresh
        // token under "r".
        const Json pair = Json::parse(stored->toStdString());
        QCOMPARE(toQString(pair.at("a").get<std::string>()), access);
        QCOMPARE(toQString(pair.at("r").get<std::string>()), refresh);
        const ToolResult search =
            secretTool({"search", "--all", "server", "Zorvan", "user", "auth_tokens_v2"});
        QCOMPARE(search.exitCode, 0);
        // Both streams are joined so that the checks do not depend on where secret-tool prints the
        // attributes.
        const QByteArray listing = search.out + search.err;
        QVERIFY2(listing.contains("attribute.server = Zorvan"), listing.constData());
        QVERIFY2(listing.contains("attribute.user = auth_tokens_v2"), listing.constData());
        // The type attribute must be plaintext as well as server and user.
        QVERIFY2(listing.contains("attribute.type = plaintext"), listing.constData());
        // The older entries are left alone by a save.
        QCOMPARE(lookup("access_token"), std::nullopt);

        // A second store in the same run reads what the first wrote.
        KeychainSecretStore other;
        // A second store instance reads the same entry, so the value comes from the keyring and
        // not from state held in the first store.
        QCOMPARE(runTask(TokenStorage(other).getRefreshToken()), std::optional<QString>(refresh));

        // Clearing must remove the current entry and both older ones.
        runTask(tokens.clear());
        for (const QString& entry : m_entries)
            QCOMPARE(lookup(entry), std::nullopt);
        QCOMPARE(runTask(tokens.getAccessToken()), std::nullopt);
        // A clear that succeeds keeps the store persistent.
        QVERIFY(store.isPersistent());
    }

    // initTestCase and the previous slot left no auth_tokens_v2 entry, so only the two entries
    // written here can answer the reads.
    void olderEntriesAreReadAndCleared() {
        const QString access = randomText("old-access-");
        const QString refresh = randomText("old-refresh-");
        QCOMPARE(secretTool({"store", "--label=Zorvan", "server", "Zorvan", "user", "access_token", "type",
                             "plaintext"},
                            access.toUtf8())
                     .exitCode,
                 0);
        QCOMPARE(secretTool({"store", "--label=Zorvan", "server", "Zorvan", "user", "refresh_token", "type",
                             "plaintext"},
                            refresh.toUtf8())
                     .exitCode,
                 0);

        KeychainSecretStore store;
        TokenStorage tokens(store);
        // With no current entry, the reads fall back to the separate access_token and
        // refresh_token entries.
        QCOMPARE(runTask(tokens.getAccessToken()), std::optional<QString>(access));
        QCOMPARE(runTask(tokens.getRefreshToken()), std::optional<QString>(refresh));

        // Clear removes the older entries too, so the following read finds nothing.
        runTask(tokens.clear());
        for (const QString& entry : m_entries)
            QCOMPARE(lookup(entry), std::nullopt);
        QCOMPARE(runTask(tokens.getRefreshToken()), std::nullopt);
    }

    // An absent key reads as nullopt and removing it succeeds; neither is a storage failure, so
    // the store stays persistent.
    void missingEntries() {
        KeychainSecretStore store;
        QCOMPARE(runTask(store.read("never_written")), std::nullopt);
        runTask(store.remove("never_written"));
        QVERIFY(store.isPersistent());
    }

    void deviceIdPersistsAndSurvivesSignOut() {
        MemoryPreferencesStore preferences;
        QString uid;
        {
            KeychainSecretStore store;
            // The other arguments are fixed, so the keyring alone decides the uid.
            DeviceIdentityService service(store, &preferences, [] { return QVariantMap{}; }, {"1.0.0", ""});
            uid = runTask(service.getIdentity()).deviceUid;
            QVERIFY(uid.startsWith("zorvan-linux-"));
        }
        // After the first store and service are destroyed, the uid is still in the keyring under
        // its own entry.
        QCOMPARE(lookup("zorvan_device_uid"), std::optional<QByteArray>(uid.toUtf8()));

        KeychainSecretStore store;
        TokenStorage tokens(store);
        // Saving and then clearing tokens must leave the uid entry alone.
        runTask(tokens.saveTokens("a", "r"));
        runTask(tokens.clear());
        DeviceIdentityService service(store, &preferences, [] { return QVariantMap{}; }, {"1.0.0", ""});
        // A fresh service returns the same uid, so it was read back from the keyring and not
        // generated again.
        QCOMPARE(runTask(service.getIdentity()).deviceUid, uid);
        QCOMPARE(lookup("zorvan_device_uid"), std::optional<QByteArray>(uid.toUtf8()));
        // While the keyring works, nothing is written to the preferences.
        QVERIFY(preferences.values().isEmpty());
    }

    // An id kept in the preferences by a run without a Secret Service moves into the keyring.
    void keptDeviceIdMovesIntoTheKeyring() {
        // Removing the keyring entry leaves the preferences value as the only uid that can be
        // found.
        secretTool({"clear", "server", "Zorvan", "user", "zorvan_device_uid"});
        const QString kept = randomText("zorvan-linux-kept-");
        MemoryPreferencesStore preferences;
        preferences.setValue("zorvan_device_uid", kept);

        KeychainSecretStore store;
        DeviceIdentityService service(store, &preferences, [] { return QVariantMap{}; }, {"1.0.0", ""});
        // The kept uid is returned instead of a new one, copied into the keyring and then removed
        // from the preferences.
        QCOMPARE(runTask(service.getIdentity()).deviceUid, kept);
        QCOMPARE(lookup("zorvan_device_uid"), std::optional<QByteArray>(kept.toUtf8()));
        QVERIFY(!preferences.contains("zorvan_device_uid"));
    }

    // Runs last: it stops the keyring daemon. A Secret Service that goes away during the run makes
    // clearing fail, so the sign-out reports it instead of pretending the tokens are gone.
    void signOutAfterTheKeyringStopped() {
        // The script passes the daemon's process id so this slot can stop that daemon and no
        // other.
        const qint64 daemonPid = qEnvironmentVariableIntValue("ZORVAN_KEYRING_DAEMON_PID");
        QVERIFY2(daemonPid > 0, "run-keyring-test.sh passes the daemon's process id");

        test::ServiceHarness h; // for its demo service; the stack below uses the real keyring
        KeychainSecretStore store;
        TokenStorage tokens(store);
        // ApiClient, both APIs and SessionController share the same TokenStorage, so the session
        // reads and clears the keyring-backed tokens.
        ApiClient api(tokens, h.service.baseUrl(), test::ServiceHarness::testTimeouts());
        ProfileApi profileApi(api);
        AuthApi authApi(api, tokens);
        SessionController session(tokens, profileApi, authApi);
        const demo::TokenPair pair = h.service.signIn(demo::DemoService::kClientId);
        // Tokens from the demo sign-in are saved and restored, so the session starts
        // Authenticated, the state that the failed sign-out must keep.
        runTask(tokens.saveTokens(pair.accessToken, pair.refreshToken));
        runTask(session.restoreSession());
        QCOMPARE(session.status(), SessionController::Status::Authenticated);
        QSignalSpy persistentChanged(&store, &SecretStore::persistentChanged);

        // SIGTERM stops the daemon; the wait below polls for up to 10 s until no one owns
        // org.freedesktop.secrets on the session bus.
        QCOMPARE(::kill(pid_t(daemonPid), SIGTERM), 0);
        QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
        QVERIFY(bus);
        QVERIFY(QTest::qWaitFor(
            [bus] { return !bus->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")).value(); },
            10000));

        // Clearing now fails with StorageError rather than reporting success.
        QVERIFY(errorAs<StorageError>(failureOf(tokens.clear())));
        // The sign-out ends with the clearing's failure and leaves the session as it was.
        QVERIFY(errorAs<StorageError>(failureOf(session.logout())));
        // The failed logout leaves the session authenticated and not marked as logging out.
        QCOMPARE(session.status(), SessionController::Status::Authenticated);
        QVERIFY(!session.isLoggingOut());
        // Nothing moved to memory, where an empty map would answer every read and delete.
        QVERIFY(store.isPersistent());
        QCOMPARE(persistentChanged.count(), 0);
        // Reads and writes fail too, so no read returns an empty value that would look like a
        // signed-out state.
        QVERIFY(errorAs<StorageError>(failureOf(tokens.getRefreshToken())));
        QVERIFY(errorAs<StorageError>(failureOf(store.write("zorvan_probe", "x"))));
    }
};

QTEST_GUILESS_MAIN(TestKeyring)
#include "tst_keyring.moc"
