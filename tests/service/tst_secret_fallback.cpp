/*
 * Checks that the keychain-backed secret store falls back to memory when no Secret Service can be
 * reached, and that no secret ends up on disk. TestSecretFallback starts this same executable
 * again as a child with "--child". The child gets home and XDG dirs under a temporary directory, a
 * session bus address that is either dead or served by an empty dbus-daemon, and two random
 * secrets in its environment. SecretFallbackChild runs inside that child and exercises the store,
 * TokenStorage and DeviceIdentityService. The parent then checks the child's exit, its stderr
 * warnings, and every file under the temporary root for the secrets.
 */
#include "AsyncTest.h"
#include "TestMain.h"

#include "core/device/DeviceIdentityService.h"
#include "core/storage/KeychainSecretStore.h"
#include "core/storage/MemoryPreferencesStore.h"
#include "core/storage/TokenStorage.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace zorvan;
using zorvan::test::runTask;

namespace {

// The exact line expected on the child's stderr each time a store switches to memory; the parent
// compares the child's whole stderr byte for byte against repetitions of it.
const QByteArray kWarning =
    "zorvan: Secret Service unavailable; sign-in is kept in memory for this run only\n";

// A prefix followed by a random 64-bit number in hex, so each run scans the disk for values that
// no unrelated file can already hold.
QString randomSecret(const char* prefix) {
    return QString::fromLatin1(prefix) + QString::number(QRandomGenerator::system()->generate64(), 16);
}

} // namespace

// Runs inside a process whose session bus has no Secret Service (started by TestSecretFallback).
class SecretFallbackChild : public QObject {
    Q_OBJECT
private slots:
    void keepsSecretsInMemory() {
        // Both values come from the parent's environment; if either is empty, the child was
        // started without them and the test stops here.
        const QString access = qEnvironmentVariable("ZORVAN_TEST_ACCESS");
        const QString refresh = qEnvironmentVariable("ZORVAN_TEST_REFRESH");
        QVERIFY(!access.isEmpty() && !refresh.isEmpty());

        KeychainSecretStore store;
        QSignalSpy persistentChanged(&store, &SecretStore::persistentChanged);
        // The store reports persistent until its first operation finds no Secret Service; that
        // first read must return nothing, clear the flag and emit persistentChanged exactly once.
        QVERIFY(store.isPersistent());

        QCOMPARE(runTask(store.read("auth_tokens_v2")), std::nullopt);
        QVERIFY(!store.isPersistent());
        QCOMPARE(persistentChanged.count(), 1);

        // TokenStorage sits on top of the store after the switch, so the saved pair must read back
        // from memory.
        TokenStorage tokens(store);
        runTask(tokens.saveTokens(access, refresh));
        QCOMPARE(runTask(tokens.getAccessToken()), std::optional<QString>(access));
        QCOMPARE(runTask(tokens.getRefreshToken()), std::optional<QString>(refresh));

        // The older entries are read from memory too, and clearing removes all three.
        runTask(store.remove("auth_tokens_v2"));
        runTask(store.remove("auth_tokens_v2")); // a missing entry deletes fine
        // The older separate entries are written straight to the store. getAccessToken returns the
        // older value once the pair entry is gone, so TokenStorage reads them when the pair is
        // absent.
        runTask(store.write("access_token", access + "-old"));
        runTask(store.write("refresh_token", refresh + "-old"));
        QCOMPARE(runTask(tokens.getAccessToken()), std::optional<QString>(access + "-old"));
        runTask(tokens.saveTokens(access, refresh));
        runTask(tokens.clear());
        for (const char* entry : {"auth_tokens_v2", "access_token", "refresh_token"})
            QCOMPARE(runTask(store.read(entry)), std::nullopt);
        QCOMPARE(runTask(tokens.getRefreshToken()), std::nullopt);

        // The count is still one after all these operations: a store switches once and never
        // switches back.
        QCOMPARE(persistentChanged.count(), 1);
        QVERIFY(!store.isPersistent());
    }

    // The first operation may be a write: the secret must still not be lost.
    void writeFirstKeepsTheValue() {
        KeychainSecretStore store;
        const QString uid = qEnvironmentVariable("ZORVAN_TEST_ACCESS") + "-uid";
        // No read comes before this write, so the switch happens during the write itself and must
        // keep the written value.
        runTask(store.write("zorvan_device_uid", uid));
        QVERIFY(!store.isPersistent());
        QCOMPARE(runTask(store.read("zorvan_device_uid")), std::optional<QString>(uid));
    }

    // The device id is no secret: it goes to the preferences, so the next run sends the same one.
    void deviceIdKeptInPreferences() {
        // Shared by both runs below, as settings that survive between starts of the program.
        MemoryPreferencesStore preferences;
        QString uid;
        {
            // The inner scope destroys the first store and service before the second run's ones
            // are made.
            KeychainSecretStore store;
            DeviceIdentityService service(store, &preferences, [] { return QVariantMap{}; }, {"1.0.0", ""});
            uid = runTask(service.getIdentity()).deviceUid;
            QVERIFY(!store.isPersistent());
            // The uid was not written into the memory store.
            QCOMPARE(runTask(store.read("zorvan_device_uid")), std::nullopt);
        }
        KeychainSecretStore nextRun;
        DeviceIdentityService service(nextRun, &preferences, [] { return QVariantMap{}; }, {"1.0.0", ""});
        // The second run's service finds the first run's uid in the preferences.
        QCOMPARE(runTask(service.getIdentity()).deviceUid, uid);
        QCOMPARE(preferences.value("zorvan_device_uid").toString(), uid);
    }
};

class TestSecretFallback : public QObject {
    Q_OBJECT
    QTemporaryDir m_root;

    QString path(const QString& name) const { return m_root.path() + "/" + name; }

    // Every file under the child's home and XDG dirs, searched for the secrets.
    QStringList filesContaining(const QList<QByteArray>& needles) const {
        // A file is added once for each needle it matches, so it can appear twice. Both the raw
        // bytes and the base64 form count, and any hit fails the test.
        QStringList hits;
        QDirIterator it(m_root.path(), QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            QFile f(file);
            // Files that can't be opened for reading are skipped.
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QByteArray content = f.readAll();
            for (const QByteArray& needle : needles)
                if (content.contains(needle) || content.contains(needle.toBase64()))
                    hits << file;
        }
        return hits;
    }

    // A session bus that serves nothing: no Secret Service and nothing to activate.
    QString startEmptyBus(QProcess& daemon) {
        // Writes a bus config that listens on a socket in the run dir, starts dbus-daemon with it,
        // and returns the address it prints on stdout (fd 1). Returns an empty string if the file
        // can't be written or the daemon doesn't start within 10 s. It also returns empty if a
        // wait for output passes 10 s without data.
        const QString config = path("empty-bus.conf");
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                   " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                   "<busconfig>\n"
                   "  <type>session</type>\n"
                   "  <listen>unix:dir=" +
                   QFile::encodeName(path("run")) +
                   "</listen>\n"
                   "  <auth>EXTERNAL</auth>\n"
                   "  <policy context=\"default\">\n"
                   "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                   "    <allow eavesdrop=\"true\"/>\n"
                   "    <allow own=\"*\"/>\n"
                   "  </policy>\n"
                   "</busconfig>\n");
        file.close();
        daemon.start("dbus-daemon", {"--nofork", "--config-file=" + config, "--print-address=1"});
        if (!daemon.waitForStarted(10000))
            return {};
        // Waits until a whole line is buffered, because the address is only usable once complete.
        while (!daemon.canReadLine())
            if (!daemon.waitForReadyRead(10000))
                return {};
        return QString::fromUtf8(daemon.readLine()).trimmed();
    }

private slots:
    void initTestCase() {
        QVERIFY(m_root.isValid());
        for (const char* dir : {"home", "data", "config", "cache", "run"})
            QVERIFY(QDir().mkpath(path(dir)));
        // The runtime dir is made owner-only (rwx for the owner), as the XDG runtime directory
        // rules require.
        QVERIFY(QFile::setPermissions(path("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    // One row points the bus address at a socket that never exists; the other starts a live bus
    // that serves nothing.
    void switchesToMemoryWithoutSecretService_data() {
        QTest::addColumn<bool>("withBus");
        QTest::newRow("no session bus") << false;
        QTest::newRow("bus without Secret Service") << true;
    }
    void switchesToMemoryWithoutSecretService() {
        QFETCH(bool, withBus);

        QProcess daemon;
        QString address = "unix:path=" + path("run/no-such-bus");
        if (withBus) {
            address = startEmptyBus(daemon);
            QVERIFY2(!address.isEmpty(), "dbus-daemon did not start");
        }
        // Stops the daemon on every way out of this function, including a failed check: terminate,
        // then wait up to 5 s.
        auto stopDaemon = qScopeGuard([&daemon] {
            if (daemon.state() != QProcess::NotRunning) {
                daemon.terminate();
                daemon.waitForFinished(5000);
            }
        });

        const QString access = randomSecret("access-");
        const QString refresh = randomSecret("refresh-");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Display variables are removed so the child has no graphical session to reach.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"})
            env.remove(name);
        // Every home and XDG location points inside the temporary root, which is the only tree the
        // leak scan searches.
        env.insert("HOME", path("home"));
        env.insert("XDG_DATA_HOME", path("data"));
        env.insert("XDG_CONFIG_HOME", path("config"));
        env.insert("XDG_CACHE_HOME", path("cache"));
        env.insert("XDG_RUNTIME_DIR", path("run"));
        env.insert("DBUS_SESSION_BUS_ADDRESS", address);
        env.insert("ZORVAN_TEST_ACCESS", access);
        env.insert("ZORVAN_TEST_REFRESH", refresh);

        QProcess child;
        child.setProcessEnvironment(env);
        // runTest below takes the child branch when the first argument is "--child".
        child.start(QCoreApplication::applicationFilePath(), zorvan::test::selfArguments({"--child"}));
        QVERIFY(child.waitForFinished(60000));
        const QByteArray out = child.readAllStandardOutput();
        const QByteArray err = child.readAllStandardError();
        // Used only for the failure message: the exit code after a normal exit, otherwise the
        // process error string.
        const QByteArray ending = child.exitStatus() == QProcess::NormalExit
                                      ? "exit code " + QByteArray::number(child.exitCode())
                                      : "crash (" + child.errorString().toUtf8() + ")";
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 (ending + "\nstdout:\n" + out + "\nstderr:\n" + err).constData());
        // One warning line per store that switched, and nothing else on stderr.
        QCOMPARE(err, kWarning.repeated(4));

        // The scan runs after the child has exited, so everything it wrote has been flushed.
        const QStringList leaks = filesContaining({access.toUtf8(), refresh.toUtf8()});
        QVERIFY2(leaks.isEmpty(), qPrintable(leaks.join(", ")));
    }
};

namespace {
// Chooses between parent and child. The child's QTest gets only the program name, so it runs every
// child slot with default options, whatever arguments the parent received.
int runTest(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--child") == 0) {
        SecretFallbackChild child;
        char* childArgs[] = {argv[0], nullptr};
        return QTest::qExec(&child, 1, childArgs);
    }
    TestSecretFallback test;
    return QTest::qExec(&test, argc, argv);
}
} // namespace
ZORVAN_TEST_REGISTER(runTest)

#include "tst_secret_fallback.moc"
