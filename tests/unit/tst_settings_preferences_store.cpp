/*
 * Checks the preference store that keeps values in a settings file. String, bool and integer
 * values written through one store must read back through a new store on the same file, and
 * missing keys give nullopt. Typed reads of hand-written file lines accept only exact forms. Each
 * test uses its own file in a temporary directory, and runTask drives every call's task to its
 * result or exception.
 */
#include "AsyncTest.h"

#include "core/api/ApiError.h"
#include "core/storage/SettingsPreferencesStore.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace zorvan;
using zorvan::test::runTask;

class TestSettingsPreferencesStore : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Numbers the files so that no test sees another test's values. freshFile increments it before
    // use, so the first file is prefs-1.conf.
    int m_serial = 0;

    QString freshFile() { return m_dir.filePath(QStringLiteral("prefs-%1.conf").arg(++m_serial)); }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Values must read back the same from the file in a later run, not only from the write cache.
    void valuesSurviveARestart() {
        const QString file = freshFile();
        {
            SettingsPreferencesStore store(file);
            runTask(store.setString("zorvan.connection.mode", "auto"));
            runTask(store.setString("zorvan.split_tunnel.packages", "a, b,c"));
            // An empty string must come back as a present empty value, not as a missing one.
            runTask(store.setString("zorvan.empty", ""));
            runTask(store.setBool("zorvan.connection.auto_switch", false));
            runTask(store.setBool("zorvan.connection.fallback", true));
            // 9007199254740993 is 2^53 + 1, which a double cannot hold exactly, so any trip
            // through floating point would change it.
            runTask(store.setInt("zorvan.vpn_device.42", 9007199254740993LL));
            runTask(store.setInt("zorvan.negative", -5));
        }
        SettingsPreferencesStore store(file);
        QCOMPARE(runTask(store.getString("zorvan.connection.mode")), std::optional<QString>("auto"));
        QCOMPARE(runTask(store.getString("zorvan.split_tunnel.packages")), std::optional<QString>("a, b,c"));
        QCOMPARE(runTask(store.getString("zorvan.empty")), std::optional<QString>(""));
        QCOMPARE(runTask(store.getBool("zorvan.connection.auto_switch")), std::optional<bool>(false));
        QCOMPARE(runTask(store.getBool("zorvan.connection.fallback")), std::optional<bool>(true));
        QCOMPARE(runTask(store.getInt("zorvan.vpn_device.42")), std::optional<qint64>(9007199254740993LL));
        QCOMPARE(runTask(store.getInt("zorvan.negative")), std::optional<qint64>(-5));
        QCOMPARE(runTask(store.getString("zorvan.missing")), std::nullopt);
        QCOMPARE(runTask(store.getBool("zorvan.missing")), std::nullopt);
        QCOMPARE(runTask(store.getInt("zorvan.missing")), std::nullopt);
    }

    void removeDeletesFromTheFile() {
        const QString file = freshFile();
        {
            SettingsPreferencesStore store(file);
            runTask(store.setInt("zorvan.vpn_device.7", 3));
            runTask(store.remove("zorvan.vpn_device.7"));
            // Removing a key that was never set must not throw.
            runTask(store.remove("zorvan.never_set"));
        }
        SettingsPreferencesStore store(file);
        QCOMPARE(runTask(store.getInt("zorvan.vpn_device.7")), std::nullopt);
    }

    // What a value in the file gives for each typed read, whoever wrote it.
    void strictTypedReads_data() {
        QTest::addColumn<QString>("fileLine");
        QTest::addColumn<std::optional<bool>>("flag");
        QTest::addColumn<std::optional<qint64>>("integer");
        QTest::newRow("true") << "v=true" << std::optional(true) << std::optional<qint64>();
        QTest::newRow("false") << "v=false" << std::optional(false) << std::optional<qint64>();
        // Only lowercase true and false are flags, so True and 1 give no bool.
        QTest::newRow("capital True") << "v=True" << std::optional<bool>() << std::optional<qint64>();
        QTest::newRow("one is not a flag") << "v=1" << std::optional<bool>() << std::optional<qint64>(1);
        // An integer is an optional sign followed by decimal digits. Fractions, hex, words and
        // quoted text give nullopt.
        QTest::newRow("signed") << "v=+17" << std::optional<bool>() << std::optional<qint64>(17);
        QTest::newRow("negative") << "v=-17" << std::optional<bool>() << std::optional<qint64>(-17);
        QTest::newRow("decimal fraction") << "v=1.5" << std::optional<bool>() << std::optional<qint64>();
        QTest::newRow("hex") << "v=0x10" << std::optional<bool>() << std::optional<qint64>();
        QTest::newRow("word") << "v=wifi" << std::optional<bool>() << std::optional<qint64>();
        QTest::newRow("quoted blanks") << "v=\" 5\"" << std::optional<bool>() << std::optional<qint64>();
        // 9223372036854775808 is one above the qint64 maximum, and it is rejected rather than
        // clamped.
        QTest::newRow("beyond 64 bits")
            << "v=9223372036854775808" << std::optional<bool>() << std::optional<qint64>();
        // QSettings reads an unquoted a, b as a list, which is neither a flag nor an integer.
        QTest::newRow("list") << "v=a, b" << std::optional<bool>() << std::optional<qint64>();
    }
    void strictTypedReads() {
        QFETCH(QString, fileLine);
        QFETCH(std::optional<bool>, flag);
        QFETCH(std::optional<qint64>, integer);
        const QString file = freshFile();
        QFile raw(file);
        QVERIFY(raw.open(QIODevice::WriteOnly));
        // The line goes under [General], where the QSettings INI format keeps keys that belong to
        // no group.
        raw.write("[General]\n" + fileLine.toUtf8() + "\n");
        raw.close();

        SettingsPreferencesStore store(file);
        QCOMPARE(runTask(store.getBool("v")), flag);
        QCOMPARE(runTask(store.getInt("v")), integer);
    }

    void listValueIsNoText() {
        const QString file = freshFile();
        // QSettings stores a real QStringList here, and getString does not turn it into text.
        QSettings(file, QSettings::IniFormat).setValue("v", QStringList{"a", "b"});
        SettingsPreferencesStore store(file);
        QCOMPARE(runTask(store.getString("v")), std::nullopt);
    }

    // A file cannot be created below a regular file, whatever the rights of the user.
    void unwritableFileFails() {
        const QString notADir = m_dir.filePath("plain-file");
        QFile blocker(notADir);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The parent path is a regular file, so the store's file cannot be created, and the
        // failure surfaces as a StorageError when the write runs.
        SettingsPreferencesStore store(notADir + "/prefs.conf");
        QVERIFY_THROWS_EXCEPTION(StorageError, runTask(store.setBool("zorvan.connection.fallback", true)));
    }
};

#include "TestMain.h"
ZORVAN_TEST_GUILESS_MAIN(TestSettingsPreferencesStore)
#include "tst_settings_preferences_store.moc"
