/*
 * Tests DeviceIdentityService. It covers creating, storing and reusing a device id, where that id
 * lives when the secret store is or is not persistent, how the package version and the system
 * description become identity fields, and the text helpers behind them. Each service gets a secret
 * store, an optional preferences store, a source for the system description, and a version with
 * its build number. getIdentity() runs as a task, and runTask waits for its result. Generated ids
 * must match kUidPattern, which checks a fixed prefix, a sixteen-digit timestamp and twelve
 * lowercase hex digits.
 */
#include "AsyncTest.h"

#include "BuildConfig.h"
#include "core/api/ApiError.h"
#include "core/device/DeviceIdentityService.h"
#include "core/device/OsRelease.h"
#include "core/storage/MemoryPreferencesStore.h"
#include "core/storage/MemorySecretStore.h"
#include "core/storage/TokenStorage.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>

using namespace zorvan;
using zorvan::test::runTask;

namespace {

// Capture 1 is the creation time in microseconds since the epoch, and capture 2 is the random
// part.
const QRegularExpression kUidPattern(QStringLiteral("^zorvan-linux-(\\d{16})-([0-9a-f]{12})$"));

// The map is copied into the lambda, so each call returns the same description.
DeviceIdentityService::SystemDescriptionSource describe(QVariantMap description) {
    return [description] { return description; };
}

// A source that always throws, to check the fallback when no description can be read.
DeviceIdentityService::SystemDescriptionSource failing() {
    return []() -> QVariantMap { throw StorageError("no os-release"); };
}

// Wall-clock time in the same unit as the id's timestamp, so the two can be compared directly.
qint64 nowMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace

class TestDeviceIdentity : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void firstIdentityCreatesAndStoresTheId() {
        MemorySecretStore store;
        // Because this store is persistent, the id is kept in it and the preferences stay empty.
        store.setPersistent(true);
        MemoryPreferencesStore preferences;
        DeviceIdentityService service(store, &preferences, describe({{"prettyName", "Ubuntu 24.04 LTS"}}),
                                      {"1.4.0", "12"});

        // Clock readings taken before and after the call bound the timestamp inside the new id.
        const qint64 before = nowMicros();
        const DeviceIdentity identity = runTask(service.getIdentity());
        const qint64 after = nowMicros();

        const QRegularExpressionMatch m = kUidPattern.match(identity.deviceUid);
        QVERIFY2(m.hasMatch(), qPrintable(identity.deviceUid));
        const qint64 stamp = m.captured(1).toLongLong();
        QVERIFY(stamp >= before && stamp <= after);
        QCOMPARE(store.entry("zorvan_device_uid"), std::optional<QString>(identity.deviceUid));
        QVERIFY(preferences.values().isEmpty());
        QCOMPARE(identity.platform, "linux");
        // The version and the build number are joined with a plus.
        QCOMPARE(identity.appVersion, "1.4.0+12");
        QCOMPARE(identity.deviceName, "Ubuntu 24.04 LTS");
    }

    void sameIdOnEveryLaterSignInAlsoAfterSignOut() {
        MemorySecretStore store;
        store.setPersistent(true);
        MemoryPreferencesStore preferences;
        TokenStorage tokens(store);
        DeviceIdentityService first(store, &preferences, describe({}), {"1.0.0", ""});
        const QString uid = runTask(first.getIdentity()).deviceUid;

        QCOMPARE(runTask(first.getIdentity()).deviceUid, uid);
        // Saving and then clearing tokens in the same store must not remove the device id entry.
        runTask(tokens.saveTokens("a", "r"));
        runTask(tokens.clear());
        DeviceIdentityService second(store, &preferences, describe({}), {"1.0.0", ""});
        QCOMPARE(runTask(second.getIdentity()).deviceUid, uid);
        QCOMPARE(store.entry("zorvan_device_uid"), std::optional<QString>(uid));
        // The id is written only once, by the first service. Every later read reuses the stored
        // value.
        QCOMPARE(store.keysOf(MemorySecretStore::Op::Write).count("zorvan_device_uid"), 1);
    }

    void storedId_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("replaced");
        // Only an empty stored id is replaced. Any other text, even untrimmed or in another form,
        // is returned as it stands, and nothing is written.
        QTest::newRow("empty is replaced") << "" << true;
        QTest::newRow("other form kept unchanged") << "  legacy-device-7 " << false;
        QTest::newRow("own form kept") << "zorvan-linux-1700000000000000-0123456789ab" << false;
    }
    void storedId() {
        QFETCH(QString, stored);
        QFETCH(bool, replaced);
        MemorySecretStore store;
        store.setPersistent(true);
        store.setEntry("zorvan_device_uid", stored);
        MemoryPreferencesStore preferences;
        DeviceIdentityService service(store, &preferences, describe({}), {"1.0.0", ""});
        const QString uid = runTask(service.getIdentity()).deviceUid;
        if (replaced) {
            QVERIFY(kUidPattern.match(uid).hasMatch());
            QCOMPARE(store.entry("zorvan_device_uid"), std::optional<QString>(uid));
        } else {
            QCOMPARE(uid, stored);
            QVERIFY(store.keysOf(MemorySecretStore::Op::Write).isEmpty());
        }
    }

    // Every digit drawn on its own: all sixteen values turn up, and ids do not repeat.
    void generatedIdsUseTheWholeHexAlphabet() {
        QSet<QString> ids;
        QSet<QChar> digits;
        for (int i = 0; i < 500; ++i) {
            const QString uid = DeviceIdentityService::_generateDeviceUid();
            const QRegularExpressionMatch m = kUidPattern.match(uid);
            QVERIFY2(m.hasMatch(), qPrintable(uid));
            ids.insert(uid);
            for (QChar c : m.captured(2))
                digits.insert(c);
        }
        // Every one of 500 ids must be distinct, and their random parts together must use all
        // sixteen hex digits, so a generator that never produces some digit fails here.
        QCOMPARE(ids.size(), 500);
        QCOMPARE(digits.size(), 16);
    }

    void storeFailuresReachTheCaller_data() {
        QTest::addColumn<MemorySecretStore::Op>("op");
        QTest::newRow("read") << MemorySecretStore::Op::Read;
        QTest::newRow("write") << MemorySecretStore::Op::Write;
    }
    void storeFailuresReachTheCaller() {
        QFETCH(MemorySecretStore::Op, op);
        MemorySecretStore store;
        store.setPersistent(true);
        // A failing read or write of the id reaches the caller as a StorageError, rather than
        // producing an id that was never stored.
        store.setFailing(op, true);
        MemoryPreferencesStore preferences;
        DeviceIdentityService service(store, &preferences, describe({}), {"1.0.0", ""});
        QVERIFY(zorvan::test::errorAs<StorageError>(zorvan::test::failureOf(service.getIdentity())));
    }

    // Without a Secret Service the id is no less stable: it is kept in the preferences, while the
    // tokens stay in memory.
    void idKeptInPreferencesWithoutSecretService() {
        MemoryPreferencesStore preferences;
        QString uid;
        {
            // This store is not persistent. The id therefore goes to the preferences under the
            // same key, while the tokens saved earlier stay only in this store.
            MemorySecretStore memoryOnly;
            TokenStorage tokens(memoryOnly);
            runTask(tokens.saveTokens("a", "r"));
            DeviceIdentityService service(memoryOnly, &preferences, describe({}), {"1.0.0", ""});
            uid = runTask(service.getIdentity()).deviceUid;
            QVERIFY(kUidPattern.match(uid).hasMatch());
            QVERIFY(!memoryOnly.contains("zorvan_device_uid"));
            QCOMPARE(preferences.values().keys(), QStringList{"zorvan_device_uid"});
            QCOMPARE(preferences.value("zorvan_device_uid").toString(), uid);
        }
        // The next run, still without a Secret Service.
        MemorySecretStore memoryOnly;
        // The new memory-only store holds no id, so the service reads the earlier id back from the
        // preferences.
        DeviceIdentityService service(memoryOnly, &preferences, describe({}), {"1.0.0", ""});
        QCOMPARE(runTask(service.getIdentity()).deviceUid, uid);
        QCOMPARE(preferences.value("zorvan_device_uid").toString(), uid);

        // A preferences store that cannot keep it fails the identity, as the secret store would.
        MemoryPreferencesStore broken;
        // Writes to the preferences fail, so a newly generated id cannot be kept, and
        // getIdentity() fails with StorageError.
        broken.setFailWrites(true);
        DeviceIdentityService failing(memoryOnly, &broken, describe({}), {"1.0.0", ""});
        QVERIFY(zorvan::test::errorAs<StorageError>(zorvan::test::failureOf(failing.getIdentity())));
    }

    // A later run with a Secret Service takes the kept id into it and drops the preference.
    void keptIdMovesIntoTheSecretService_data() {
        QTest::addColumn<QString>("inKeyring");
        QTest::addColumn<bool>("removalFails");
        QTest::addColumn<QString>("expected");
        const QString kept = QStringLiteral("zorvan-linux-1700000000000000-aaaaaaaaaaaa");
        QTest::newRow("keyring empty") << QString() << false << kept;
        // The keyring's id came first and is never replaced.
        QTest::newRow("keyring has its own") << "zorvan-linux-1600000000000000-bbbbbbbbbbbb" << false
                                             << "zorvan-linux-1600000000000000-bbbbbbbbbbbb";
        // The id is safe in the keyring; the leftover goes another time.
        QTest::newRow("preference cannot be removed") << QString() << true << kept;
    }
    void keptIdMovesIntoTheSecretService() {
        QFETCH(QString, inKeyring);
        QFETCH(bool, removalFails);
        QFETCH(QString, expected);
        MemorySecretStore keyring;
        keyring.setPersistent(true);
        if (!inKeyring.isEmpty())
            keyring.setEntry("zorvan_device_uid", inKeyring);
        MemoryPreferencesStore preferences;
        preferences.setValue("zorvan_device_uid",
                             QStringLiteral("zorvan-linux-1700000000000000-aaaaaaaaaaaa"));
        // removalFails makes deleting the preference fail. getIdentity() still succeeds, because
        // the id is already in the keyring, and the preference stays behind.
        preferences.setFailWrites(removalFails);

        DeviceIdentityService service(keyring, &preferences, describe({}), {"1.0.0", ""});
        QCOMPARE(runTask(service.getIdentity()).deviceUid, expected);
        QCOMPARE(keyring.entry("zorvan_device_uid"), std::optional<QString>(expected));
        QCOMPARE(preferences.contains("zorvan_device_uid"), removalFails);

        // Every later sign-in sends the same id.
        preferences.setFailWrites(false);
        // With writes allowed again, the next call removes the leftover preference and returns the
        // same id.
        QCOMPARE(runTask(service.getIdentity()).deviceUid, expected);
        QVERIFY(!preferences.contains("zorvan_device_uid"));
    }

    void appVersion_data() {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("build");
        QTest::addColumn<QString>("expected");
        QTest::newRow("with build number") << "1.4.0"
                                           << "12"
                                           << "1.4.0+12";
        QTest::newRow("empty build number") << "1.4.0"
                                            << ""
                                            << "1.4.0";
    }
    void appVersion() {
        QFETCH(QString, version);
        QFETCH(QString, build);
        QFETCH(QString, expected);
        // When the build number is empty, the plus is dropped and only the version remains.
        QCOMPARE(DeviceIdentityService::_formatAppVersion({version, build}), expected);
    }

    void packageInfoComesFromTheBuild() {
        // fromBuild() copies the version and build number compiled into the program, and the
        // version must not be empty.
        const PackageInfo package = PackageInfo::fromBuild();
        QCOMPARE(package.version, QString::fromUtf8(zorvan::build::appVersion));
        QCOMPARE(package.buildNumber, QString::fromUtf8(zorvan::build::buildNumber));
        QVERIFY(!package.version.isEmpty());
    }

    void details_data() {
        QTest::addColumn<DeviceIdentityService::SystemDescriptionSource>("source");
        QTest::addColumn<QString>("deviceName");
        QTest::addColumn<QString>("osVersion");
        // deviceName is the trimmed pretty name. It becomes Linux Desktop when that name is blank
        // or absent, and Linux Device when no description is available. osVersion joins name and
        // version through _joinUnique with Linux as the fallback, and becomes lowercase linux when
        // no description is available.
        QTest::newRow("Ubuntu") << describe({{"prettyName", "Ubuntu 24.04 LTS"},
                                             {"name", "Ubuntu"},
                                             {"version", "24.04 LTS"}})
                                << "Ubuntu 24.04 LTS"
                                << "Ubuntu 24.04 LTS";
        QTest::newRow("name equals version in other case")
            << describe({{"prettyName", "Arch Linux"}, {"name", "Arch"}, {"version", "ARCH"}}) << "Arch Linux"
            << "Arch";
        QTest::newRow("name and version empty")
            << describe({{"prettyName", "Custom"}, {"name", " "}}) << "Custom"
            << "Linux";
        QTest::newRow("no pretty name")
            << describe({{"name", "Debian GNU/Linux"}, {"version", "12 (bookworm)"}}) << "Linux Desktop"
            << "Debian GNU/Linux 12 (bookworm)";
        QTest::newRow("blank pretty name, fields trimmed")
            << describe({{"prettyName", "   "}, {"name", " Fedora Linux "}, {"version", " 40 "}})
            << "Linux Desktop"
            << "Fedora Linux 40";
        // A non-text value such as the number 7 is turned into text, and an invalid QVariant
        // counts as empty.
        QTest::newRow("non-text values") << describe({{"prettyName", 7}, {"version", QVariant()}}) << "7"
                                         << "Linux";
        QTest::newRow("description cannot be read") << failing() << "Linux Device"
                                                    << "linux";
        QTest::newRow("no source at all")
            << DeviceIdentityService::SystemDescriptionSource() << "Linux Device"
            << "linux";
    }
    void details() {
        QFETCH(DeviceIdentityService::SystemDescriptionSource, source);
        QFETCH(QString, deviceName);
        QFETCH(QString, osVersion);
        MemorySecretStore store;
        // No preferences store is passed, because these rows check only the description fields.
        DeviceIdentityService service(store, nullptr, source, {"1.0.0", ""});
        const DeviceIdentity identity = runTask(service.getIdentity());
        QCOMPARE(identity.deviceName, deviceName);
        QCOMPARE(identity.osVersion, osVersion);
    }

    // The real os-release reader behind the service, with its two files.
    void osReleaseFiles_data() {
        QTest::addColumn<QByteArray>("etc");
        QTest::addColumn<QByteArray>("usrLib");
        QTest::addColumn<QString>("deviceName");
        QTest::addColumn<QString>("osVersion");
        // Values from the etc file win over those from the usr/lib file. Both double and single
        // quotes are stripped from values.
        QTest::newRow("etc")
            << QByteArray("PRETTY_NAME=\"Linux Mint 22\"\nNAME=\"Linux Mint\"\nVERSION=\"22 (Wilma)\"\n")
            << QByteArray("PRETTY_NAME=\"Wrong\"\n") << "Linux Mint 22"
            << "Linux Mint 22 (Wilma)";
        QTest::newRow("etc missing") << QByteArray()
                                     << QByteArray("PRETTY_NAME='openSUSE Tumbleweed'\nNAME=openSUSE\n")
                                     << "openSUSE Tumbleweed"
                                     << "openSUSE";
        QTest::newRow("both missing") << QByteArray() << QByteArray() << "Linux Device"
                                      << "linux";
        QTest::newRow("no PRETTY_NAME")
            << QByteArray("NAME=Gentoo\nVERSION=2.15\n") << QByteArray() << "Linux Desktop"
            << "Gentoo 2.15";
    }
    void osReleaseFiles() {
        QFETCH(QByteArray, etc);
        QFETCH(QByteArray, usrLib);
        QFETCH(QString, deviceName);
        QFETCH(QString, osVersion);
        // Each row writes into its own directory, named after its data tag, so files from one row
        // cannot affect another.
        const QString root = m_dir.filePath(QTest::currentDataTag());
        const QString etcPath = root + "/etc/os-release";
        const QString usrLibPath = root + "/usr/lib/os-release";
        // Empty content means the file is not created, so the reader finds it missing.
        for (const auto& [path, content] : {std::pair{etcPath, etc}, std::pair{usrLibPath, usrLib}}) {
            if (content.isEmpty())
                continue;
            QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        MemorySecretStore store;
        // The reader is given the etc path first. The lambda holds its own copy and reads the
        // files on each call.
        const OsRelease osRelease({etcPath, usrLibPath});
        DeviceIdentityService service(store, nullptr, [osRelease] { return osRelease.read(); },
                                      {"1.0.0", ""});
        const DeviceIdentity identity = runTask(service.getIdentity());
        QCOMPARE(identity.deviceName, deviceName);
        QCOMPARE(identity.osVersion, osVersion);
    }

    void joinUnique_data() {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("expected");
        // _joinUnique trims each text and skips empty ones and any that equals an earlier one
        // ignoring case, keeping the first spelling. It joins the rest with single spaces and
        // keeps inner spacing. When nothing is left it returns the fallback.
        QTest::newRow("two different") << QStringList{"Ubuntu", "24.04 LTS"} << "Ubuntu 24.04 LTS";
        QTest::newRow("same word other case keeps first") << QStringList{"ARCH", "Arch"} << "ARCH";
        QTest::newRow("trimmed before comparing") << QStringList{" Debian ", "debian  "} << "Debian";
        QTest::newRow("empty skipped") << QStringList{"", "12"} << "12";
        QTest::newRow("all empty gives fallback") << QStringList{"", "  "} << "Linux";
        QTest::newRow("nothing gives fallback") << QStringList{} << "Linux";
        QTest::newRow("later duplicate skipped") << QStringList{"a", "b", "A", "c"} << "a b c";
        QTest::newRow("inner blanks kept") << QStringList{"Linux  Mint", "22"} << "Linux  Mint 22";
    }
    void joinUnique() {
        QFETCH(QStringList, texts);
        QFETCH(QString, expected);
        QCOMPARE(DeviceIdentityService::_joinUnique(texts, "Linux"), expected);
    }

    void title_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // _title splits on runs of spaces, tabs, newlines, underscores and hyphens. It upper-cases
        // the first letter of each word, lower-cases the rest and joins the words with single
        // spaces. Cyrillic follows the same case rules, and text made only of separators gives an
        // empty string.
        QTest::newRow("underscore and hyphen") << "my_home-pc"
                                               << "My Home Pc";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("one word") << "linux"
                                  << "Linux";
        QTest::newRow("one letter pieces") << "a b"
                                           << "A B";
        QTest::newRow("runs of separators, mixed case") << "  HELLO __-- wORLD  "
                                                        << "Hello World";
        QTest::newRow("only separators") << "_-_ "
                                         << "";
        QTest::newRow("tabs and newlines") << "tab\tsep\nline"
                                           << "Tab Sep Line";
        QTest::newRow("Cyrillic") << "ноутбук_ивана"
                                  << "Ноутбук Ивана";
    }
    void title() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(DeviceIdentityService::_title(text), expected);
    }

    void text_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        // _text converts the variant to a trimmed string. An invalid variant gives an empty
        // string, and a number gives its digits.
        QTest::newRow("nothing") << QVariant() << "";
        QTest::newRow("trimmed") << QVariant("  Ubuntu \n") << "Ubuntu";
        QTest::newRow("number") << QVariant(24) << "24";
    }
    void text() {
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        QCOMPARE(DeviceIdentityService::_text(value), expected);
    }
};

#include "TestMain.h"
ZORVAN_TEST_GUILESS_MAIN(TestDeviceIdentity)
#include "tst_device_identity.moc"
