#include "core/api/ApiError.h"
#include "core/storage/SettingsPreferencesStore.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace zorvan;

class TestSettingsPreferencesStore : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    int m_serial = 0;

    QString freshFile() { return m_dir.filePath(QStringLiteral("prefs-%1.conf").arg(++m_serial)); }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Values must read back the same from the file in a later run, not only from the write cache.
    void valuesSurviveARestart() {
        const QString file = freshFile();
        {
            SettingsPreferencesStore store(file);
            QCoro::waitFor(store.setString("zorvan.connection.mode", "auto"));
            QCoro::waitFor(store.setString("zorvan.split_tunnel.packages", "a, b,c"));
            QCoro::waitFor(store.setString("zorvan.empty", ""));
            QCoro::waitFor(store.setBool("zorvan.connection.auto_switch", false));
            QCoro::waitFor(store.setBool("zorvan.connection.fallback", true));
            QCoro::waitFor(store.setInt("zorvan.vpn_device.42", 9007199254740993LL));
            QCoro::waitFor(store.setInt("zorvan.negative", -5));
        }
        SettingsPreferencesStore store(file);
        QCOMPARE(QCoro::waitFor(store.getString("zorvan.connection.mode")), std::optional<QString>("auto"));
        QCOMPARE(QCoro::waitFor(store.getString("zorvan.split_tunnel.packages")),
                 std::optional<QString>("a, b,c"));
        QCOMPARE(QCoro::waitFor(store.getString("zorvan.empty")), std::optional<QString>(""));
        QCOMPARE(QCoro::waitFor(store.getBool("zorvan.connection.auto_switch")), std::optional<bool>(false));
        QCOMPARE(QCoro::waitFor(store.getBool("zorvan.connection.fallback")), std::optional<bool>(true));
        QCOMPARE(QCoro::waitFor(store.getInt("zorvan.vpn_device.42")),
                 std::optional<qint64>(9007199254740993LL));
        QCOMPARE(QCoro::waitFor(store.getInt("zorvan.negative")), std::optional<qint64>(-5));
        QCOMPARE(QCoro::waitFor(store.getString("zorvan.missing")), std::nullopt);
        QCOMPARE(QCoro::waitFor(store.getBool("zorvan.missing")), std::nullopt);
        QCOMPARE(QCoro::waitFor(store.getInt("zorvan.missing")), std::nullopt);
    }

    void removeDeletesFromTheFile() {
        const QString file = freshFile();
        {
            SettingsPreferencesStore store(file);
            QCoro::waitFor(store.setInt("zorvan.vpn_device.7", 3));
            QCoro::waitFor(store.remove("zorvan.vpn_device.7"));
            QCoro::waitFor(store.remove("zorvan.never_set"));
        }
        SettingsPreferencesStore store(file);
        QCOMPARE(QCoro::waitFor(store.getInt("zorvan.vpn_device.7")), std::nullopt);
    }

    // What a value in the file gives for each typed read, whoever wrote it.
    void strictTypedReads_data() {
        QTest::addColumn<QString>("fileLine");
        QTest::addColumn<std::optional<bool>>("flag");
        QTest::addColumn<std::optional<qint64>>("integer");
        QTest::newRow("true") << "v=true" << std::optional(true) << std::optional<qint64>();
        QTest::newRow("false") << "v=false" << std::optional(false) << std::optional<qint64>();
        QTest::newRow("capital True") << "v=True" << std::optional<bool>() << std::optional<qint64>();
        QTest::newRow("one is not a flag") << "v=1" << std::optional<bool>() << std::optional<qint64>(1);
        QTest::newRow("signed") << "v=+17" << std::optional<bool>() << std::optional<qint64>(17);
        QTest::newRow("negative") << "v=-17" << std::optional<bool>() << std::optional<qint64>(-17);
        QTest::newRow("decimal fraction") << "v=1.5" << std::optional<bool>() << std::optional<qint64>();
        QTest::newRow("hex") << "v=0x10" << std::optional<bool>() << std::optional<qint64>();
        QTest::newRow("word") << "v=wifi" << std::optional<bool>() << std::optional<qint64>();
        QTest::newRow("quoted blanks") << "v=\" 5\"" << std::optional<bool>() << std::optional<qint64>();
        QTest::newRow("beyond 64 bits")
            << "v=9223372036854775808" << std::optional<bool>() << std::optional<qint64>();
        QTest::newRow("list") << "v=a, b" << std::optional<bool>() << std::optional<qint64>();
    }
    void strictTypedReads() {
        QFETCH(QString, fileLine);
        QFETCH(std::optional<bool>, flag);
        QFETCH(std::optional<qint64>, integer);
        const QString file = freshFile();
        QFile raw(file);
        QVERIFY(raw.open(QIODevice::WriteOnly));
        raw.write("[General]\n" + fileLine.toUtf8() + "\n");
        raw.close();

        SettingsPreferencesStore store(file);
        QCOMPARE(QCoro::waitFor(store.getBool("v")), flag);
        QCOMPARE(QCoro::waitFor(store.getInt("v")), integer);
    }

    void listValueIsNoText() {
        const QString file = freshFile();
        QSettings(file, QSettings::IniFormat).setValue("v", QStringList{"a", "b"});
        SettingsPreferencesStore store(file);
        QCOMPARE(QCoro::waitFor(store.getString("v")), std::nullopt);
    }

    // A file cannot be created below a regular file, whatever the rights of the user.
    void unwritableFileFails() {
        const QString notADir = m_dir.filePath("plain-file");
        QFile blocker(notADir);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        SettingsPreferencesStore store(notADir + "/prefs.conf");
        QVERIFY_THROWS_EXCEPTION(StorageError,
                                 QCoro::waitFor(store.setBool("zorvan.connection.fallback", true)));
    }
};

QTEST_GUILESS_MAIN(TestSettingsPreferencesStore)
#include "tst_settings_preferences_store.moc"
