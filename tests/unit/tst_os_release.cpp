/*
 * Tests OsRelease: parse turns os-release text into a key-to-value hash using shell-like quoting
 * rules, and read picks the first usable file from a path list. read reports only PRETTY_NAME,
 * NAME and VERSION, under the keys prettyName, name and version. It throws StorageError when no
 * listed file can be read. Test files go into a temporary directory owned by the test object, and
 * each test or row writes under its own subdirectory so that no case sees another's files.
 */
#include "core/api/ApiError.h"
#include "core/device/OsRelease.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zorvan;

class TestOsRelease : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // Creates missing parent directories, truncates any earlier content and returns the full path.
    // If the file cannot be opened, qFatal stops the whole run instead of letting later checks
    // read nothing.
    QString writeFile(const QString& name, const QByteArray& content) {
        const QString path = m_dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(path));
        file.write(content);
        return path;
    }

private slots:
    // Runs before every other test; without a valid directory each file-based test would fail for
    // an unrelated reason.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void parse_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("key");
        QTest::addColumn<std::optional<QString>>("expected");
        using T = std::optional<QString>;
        QTest::newRow("double quotes") << QByteArray("NAME=\"Ubuntu\"\n") << "NAME" << T("Ubuntu");
        QTest::newRow("single quotes")
            << QByteArray("NAME='Debian GNU/Linux'") << "NAME" << T("Debian GNU/Linux");
        QTest::newRow("unquoted") << QByteArray("NAME=Fedora\n") << "NAME" << T("Fedora");
        QTest::newRow("escapes in double quotes") << QByteArray(R"(PRETTY_NAME="A \"q\" \$HOME \\ \`x\`")")
                                                  << "PRETTY_NAME" << T(R"(A "q" $HOME \ `x`)");
        QTest::newRow("other backslash kept in double quotes")
            << QByteArray(R"(X="a\nb")") << "X" << T(R"(a\nb)");
        // Single quotes are fully literal: backslash and dollar stay as written.
        QTest::newRow("single quotes are literal") << QByteArray(R"(X='a\"b $c')") << "X" << T(R"(a\"b $c)");
        QTest::newRow("escaped blank unquoted")
            << QByteArray(R"(VERSION=24.04\ LTS)") << "VERSION" << T("24.04 LTS");
        // Adjacent pieces join into one value: "a", 'b' and c give abc.
        QTest::newRow("concatenated quoting") << QByteArray(R"(NAME="a"'b'c)") << "NAME" << T("abc");
        // An empty value is present as "" (T("")), which differs from an absent key (T()).
        QTest::newRow("empty value") << QByteArray("VERSION=\n") << "VERSION" << T("");
        QTest::newRow("empty quotes") << QByteArray("VERSION=\"\"\n") << "VERSION" << T("");
        // Comment lines are skipped, indented ones too, so NAME from a comment is never taken.
        QTest::newRow("comment") << QByteArray("# NAME=Wrong\nID=x\n") << "NAME" << T();
        QTest::newRow("indented comment") << QByteArray("   # NAME=Wrong\n") << "NAME" << T();
        QTest::newRow("after comment and blank lines")
            << QByteArray("# Distribution\n\n\nNAME=\"Arch Linux\"\n") << "NAME" << T("Arch Linux");
        // A trailing \r is dropped from CRLF lines; without that, the value would be "22\r".
        QTest::newRow("CRLF lines") << QByteArray("NAME=\"Mint\"\r\nVERSION=\"22\"\r\n") << "VERSION"
                                    << T("22");
        QTest::newRow("indented assignment") << QByteArray("  NAME=Gentoo  \n") << "NAME" << T("Gentoo");
        // Lines without '=', with a key starting with a digit, or with a blank before '=' are not
        // assignments, so the key stays absent.
        QTest::newRow("no assignment") << QByteArray("NAME Ubuntu\n") << "NAME" << T();
        QTest::newRow("key with digit first") << QByteArray("1NAME=x\n") << "1NAME" << T();
        QTest::newRow("blank before equals") << QByteArray("NAME =x\n") << "NAME" << T();
        // For a repeated key the later line overwrites the earlier one.
        QTest::newRow("last assignment wins") << QByteArray("NAME=a\nNAME=b\n") << "NAME" << T("b");
        QTest::newRow("UTF-8") << QByteArray("PRETTY_NAME=\"Альт Рабочая станция 10\"\n") << "PRETTY_NAME"
                               << T("Альт Рабочая станция 10");
        // Only the first '=' splits key from value; later ones stay in the value.
        QTest::newRow("equals inside value")
            << QByteArray("HOME_URL=\"https://x.org/?a=b\"\n") << "HOME_URL" << T("https://x.org/?a=b");
    }
    void parse() {
        QFETCH(QByteArray, content);
        QFETCH(QString, key);
        QFETCH(std::optional<QString>, expected);
        const QHash<QString, QString> values = OsRelease::parse(content);
        const auto it = values.constFind(key);
        // A missing key becomes nullopt, so one column expresses both a present value and an
        // absent key.
        QCOMPARE(it == values.constEnd() ? std::nullopt : std::optional<QString>(*it), expected);
    }

    void readGivesTheThreeFields() {
        const QString etc =
            writeFile("full/etc/os-release", "PRETTY_NAME=\"Ubuntu 24.04 LTS\"\nNAME=\"Ubuntu\"\n"
                                             "VERSION_ID=\"24.04\"\nVERSION=\"24.04 LTS (Noble)\"\n"
                                             "ID=ubuntu\n");
        // VERSION_ID and ID are in the file but are expected to be left out of the result.
        const QVariantMap description = OsRelease({etc}).read();
        QCOMPARE(description, (QVariantMap{{"prettyName", "Ubuntu 24.04 LTS"},
                                           {"name", "Ubuntu"},
                                           {"version", "24.04 LTS (Noble)"}}));
    }

    void readLeavesOutAbsentFields() {
        const QString etc = writeFile("partial/etc/os-release", "NAME=Alpine\nID=alpine\n");
        // Absent fields are left out of the map rather than given as empty strings.
        QCOMPARE(OsRelease({etc}).read(), (QVariantMap{{"name", "Alpine"}}));
    }

    void readFallsBackInOrder_data() {
        QTest::addColumn<bool>("etcExists");
        QTest::addColumn<bool>("etcIsDirectory");
        QTest::addColumn<bool>("usrLibExists");
        QTest::addColumn<QString>("expectedName");
        QTest::newRow("etc first") << true << false << true << "From etc";
        QTest::newRow("etc missing") << false << false << true << "From usr lib";
        // A directory sitting at the first path cannot be read as a file, so read is expected to
        // move on to the second path.
        QTest::newRow("etc is a directory") << false << true << true << "From usr lib";
        QTest::newRow("only etc") << true << false << false << "From etc";
    }
    void readFallsBackInOrder() {
        QFETCH(bool, etcExists);
        QFETCH(bool, etcIsDirectory);
        QFETCH(bool, usrLibExists);
        QFETCH(QString, expectedName);
        // The row's data tag names its subdirectory, keeping each row's files apart inside the
        // shared temporary directory.
        const QString root = QTest::currentDataTag();
        const QString etc = m_dir.filePath(root + "/etc/os-release");
        const QString usrLib = m_dir.filePath(root + "/usr/lib/os-release");
        if (etcExists)
            writeFile(root + "/etc/os-release", "NAME=\"From etc\"\n");
        if (etcIsDirectory)
            QVERIFY(QDir().mkpath(etc));
        if (usrLibExists)
            writeFile(root + "/usr/lib/os-release", "NAME=\"From usr lib\"\n");
        // The path list is given in priority order; the first readable file wins even when a later
        // one exists.
        QCOMPARE(OsRelease({etc, usrLib}).read().value("name").toString(), expectedName);
    }

    void readWithoutAnyFileFails() {
        // Neither path exists, so read is expected to throw StorageError rather than return an
        // empty map.
        QVERIFY_THROWS_EXCEPTION(StorageError, OsRelease({m_dir.filePath("none/etc/os-release"),
                                                          m_dir.filePath("none/usr/lib/os-release")})
                                                   .read());
    }

    void defaultPathsAreTheStandardOnes() {
        // Without a custom list, the /etc file is tried before the /usr/lib one.
        QCOMPARE(OsRelease::defaultPaths(), (QStringList{"/etc/os-release", "/usr/lib/os-release"}));
    }
};

#include "TestMain.h"
ZORVAN_TEST_GUILESS_MAIN(TestOsRelease)
#include "tst_os_release.moc"
