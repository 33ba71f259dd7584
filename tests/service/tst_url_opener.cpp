#include "AsyncTest.h"

#include "core/platform/GioUrlOpener.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zorvan;
using zorvan::test::runTask;

// Runs with private XDG dirs, set before GLib first reads them (it keeps them for the whole process).
class TestUrlOpener : public QObject {
    Q_OBJECT
public:
    // The root comes from runTest, which has already pointed the XDG variables into it.
    explicit TestUrlOpener(QString root) : m_root(std::move(root)) {}

private:
    QString dataHome() const { return m_root + "/data"; }
    QString configHome() const { return m_root + "/config"; }
    QString recordFile() const { return m_root + "/opened.txt"; }
    // The desktop entry lives under the data home's applications dir, and mimeapps.list in the
    // config home makes it the default for the scheme.
    QString desktopFile() const { return dataHome() + "/applications/zorvan-test-happ.desktop"; }
    QString mimeappsList() const { return configHome() + "/mimeapps.list"; }

    // Creates the parent directories first, then truncates any earlier content.
    static void writeFile(const QString& path, const QByteArray& content) {
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(content), content.size());
    }

    void registerHappHandler() {
        const QString script = m_root + "/happ-handler.sh";
        writeFile(script, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + recordFile().toUtf8() + "'\n");
        QVERIFY(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        writeFile(desktopFile(),
                  "[Desktop Entry]\nType=Application\nName=Happ test handler\nExec=" + script.toUtf8() +
                      " %u\nNoDisplay=true\nMimeType=x-scheme-handler/happ;\n");
        writeFile(mimeappsList(), "[Default Applications]\nx-scheme-handler/happ=zorvan-test-happ.desktop\n");
    }

    // A missing file means nothing has been opened yet and gives an empty list; blank lines are
    // dropped.
    QStringList recorded() const {
        QFile file(recordFile());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    QString m_root;
    GioUrlOpener m_opener;

private slots:
    // Runs before any handler is registered, so both calls answer false and nothing reaches the
    // record file.
    void unregisteredSchemeIsAnHonestFalse() {
        QVERIFY(!runTask(m_opener.canOpen(QUrl("happ://add/abc"))));
        QVERIFY(!runTask(m_opener.open(QUrl("happ://add/abc"))));
        QVERIFY(recorded().isEmpty());
    }

    // Three links without a usable scheme: an empty URL, plain text and one that QUrl does not
    // parse.
    void unusableLinksAreNotOpened_data() {
        QTest::addColumn<QUrl>("url");
        QTest::newRow("empty") << QUrl();
        QTest::newRow("no scheme") << QUrl("just-some-text");
        QTest::newRow("invalid") << QUrl("happ://[not-an-ipv6");
    }
    void unusableLinksAreNotOpened() {
        QFETCH(QUrl, url);
        QVERIFY(!runTask(m_opener.canOpen(url)));
        QVERIFY(!runTask(m_opener.open(url)));
    }

    // The negative answer above was looked up first: a handler installed afterwards must be seen.
    void handlerRegisteredWhileRunningReceivesTheLink() {
        registerHappHandler();
        // GIO may notice the new files only after a while, so the lookup is polled for up to 10 s.
        QTRY_VERIFY_WITH_TIMEOUT(GioUrlOpener::hasHandlerFor("happ"), 10000);
        QVERIFY(runTask(m_opener.canOpen(QUrl("happ://add/abc"))));

        // Encoded slashes, a query and a fragment must reach the handler unchanged, so the
        // recorded line must equal the toEncoded form.
        const QUrl link("happ://add/https%3A%2F%2Fexample.org%2Fsub%2Ftoken?name=Zorvan#frag");
        QVERIFY(runTask(m_opener.open(link)));
        QTRY_COMPARE_WITH_TIMEOUT(recorded(), QStringList{QString::fromUtf8(link.toEncoded())}, 10000);
    }

    // Uses the files created by the previous slot. After they are removed, open answers false and
    // no new line is recorded.
    void removedHandlerIsNoLongerUsed() {
        QVERIFY(QFile::remove(desktopFile()));
        QVERIFY(QFile::remove(mimeappsList()));
        QTRY_VERIFY_WITH_TIMEOUT(!GioUrlOpener::hasHandlerFor("happ"), 10000);
        const int before = recorded().size();
        QVERIFY(!runTask(m_opener.open(QUrl("happ://add/again"))));
        QCOMPARE(recorded().size(), before);
    }
};

#include "TestMain.h"

namespace {
// Returns 2 without running any test if the temporary root cannot be made. The XDG variables are
// set before QCoreApplication and qExec, so the first lookup already sees them. The system data
// and config dirs point at paths that are never created, so no machine-wide handler can answer.
// The root is deleted only after qExec returns.
int runTest(int argc, char** argv) {
    QTemporaryDir root;
    if (!root.isValid())
        return 2;
    qputenv("XDG_DATA_HOME", QFile::encodeName(root.path() + "/data"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.path() + "/config"));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(root.path() + "/system-data"));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(root.path() + "/system-config"));
    QCoreApplication app(argc, argv);
    TestUrlOpener test(root.path());
    return QTest::qExec(&test, argc, argv);
}
} // namespace
ZORVAN_TEST_REGISTER(runTest)

#include "tst_url_opener.moc"
