/*
 * Builds the Debian package with cpack into a private temporary directory and unpacks it with dpkg
 * -x. It then checks that the expected files are in the unpacked tree and that the Depends field
 * names the runtime libraries and QML modules. Last, it runs the unpacked binary in
 * DesktopTestEnvironment's isolated environment until the binary reports the sign-in route.
 * initTestCase must succeed first, because it fills root and deb and every later slot reads them.
 * Each external tool goes through run, which returns the exit code together with the merged
 * output.
 */
#include "DesktopTestEnvironment.h"

#include <QDirIterator>
#include <QTest>

namespace {
const QString appId = QStringLiteral(ZORVAN_APP_ID);

// Result of one external command; exitCode stays -1 when the command crashed or timed out, and
// output holds stdout and stderr together.
struct Run {
    int exitCode = -1;
    QByteArray output;
};

// The default timeout is 240000 ms, four minutes, and it covers packaging with cpack; the program
// run passes 60000 instead.
Run run(const QString& program, const QStringList& arguments,
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
        int timeoutMs = 240000) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // On timeout the process is killed and waited for, so no child outlives the test, and whatever
    // it had printed goes into the message.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {-1, program.toUtf8() + " did not finish: " + process.readAll()};
    }
    // A crash reports -1 rather than whatever exitCode holds, so only a normal exit with code 0
    // passes the callers' checks.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAll()};
}
} // namespace

// The Debian package made from the build, unpacked into an empty root: every file a desktop needs is
// in it, and the program in it starts and shows the sign-in page.
class TestPackage : public QObject {
    Q_OBJECT

    DesktopTestEnvironment env;
    // Directory the package is unpacked into, set in initTestCase; the file rows are relative to
    // it.
    QString root;
    // Path of the built .deb, set in initTestCase; the Depends check reads the control field from
    // it.
    QString deb;

private slots:
    void initTestCase() {
        QVERIFY(env.isValid());
        // gzip and no compression level games: the test wants the package's contents, not its size.
        const Run cpack = run("cpack", {"--config", ZORVAN_BINARY_DIR "/CPackConfig.cmake", "-B",
                                        env.path("package"), "-D", "CPACK_DEBIAN_COMPRESSION_TYPE=gzip"});
        QVERIFY2(cpack.exitCode == 0, cpack.output.constData());
        // cpack chooses the file name itself, so the first *.deb in the output directory is taken;
        // if none appeared, cpack's output is shown.
        QDirIterator debs(env.path("package"), {"*.deb"});
        QVERIFY2(debs.hasNext(), cpack.output.constData());
        deb = debs.next();
        root = env.path("root");
        // dpkg -x only extracts the files, without installing or running package scripts, so no
        // root rights are needed.
        const Run unpack = run("dpkg", {"-x", deb, root});
        QVERIFY2(unpack.exitCode == 0, unpack.output.constData());
    }

    void holdsWhatADesktopNeeds_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("program") << "usr/bin/zorvan";
        QTest::newRow("desktop entry") << "usr/share/applications/" + appId + ".desktop";
        QTest::newRow("metainfo") << "usr/share/metainfo/" + appId + ".metainfo.xml";
        QTest::newRow("scalable icon") << "usr/share/icons/hicolor/scalable/apps/" + appId + ".svg";
        for (const QString& size : QStringLiteral(ZORVAN_ICON_SIZES).split(','))
            QTest::newRow(qPrintable(size + " px icon"))
                << QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/%2.png").arg(size, appId);
        QTest::newRow("copyright") << "usr/share/doc/zorvan/copyright";
        // The changelog is checked in its gzip-compressed name.
        QTest::newRow("changelog") << "usr/share/doc/zorvan/changelog.gz";
    }

    void holdsWhatADesktopNeeds() {
        QFETCH(QString, file);
        // isFile fails on a directory as well as on a missing path; the row's relative path is
        // printed.
        QVERIFY2(QFileInfo(root + "/" + file).isFile(), qPrintable(file));
    }

    // Depends: the shared libraries found by dpkg-shlibdeps and the QML modules loaded at run time.
    void dependsOnWhatItLoads() {
        // --field prints only the Depends line, so the checks below look for package names within
        // it alone.
        const Run depends = run("dpkg-deb", {"--field", deb, "Depends"});
        QCOMPARE(depends.exitCode, 0);
        // These are substring checks, so a name still matches when it carries a version
        // constraint.
        for (const char* package :
             {"libqt6quick6", "libqt6keychain1", "libglib2.0-0", "qml6-module-qtquick-controls",
              "qml6-module-qtquick-layouts", "fonts-material-design-icons-iconfont"})
            QVERIFY2(depends.output.contains(package), depends.output.constData());
    }

    void unpackedProgramShowsTheSignInPage() {
        // An empty bus address points the program at a bus path where nothing listens.
        // --exit-on-route makes it end once /login is shown, so a zero exit with the log line
        // shows that the packaged binary starts.
        const Run app = run(root + "/usr/bin/zorvan",
                            {"--api-base-url", "http://127.0.0.1:9", "--exit-on-route", "/login"},
                            env.environment(QString()), 60000);
        QVERIFY2(app.exitCode == 0, app.output.constData());
        QVERIFY2(app.output.contains("route /login shown"), app.output.constData());
    }
};

// The test itself needs no display; the started program gets the offscreen platform from the
// environment.
QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
