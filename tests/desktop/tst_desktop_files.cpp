/*
 * Checks the desktop files the build writes under its data directory. The desktop entry must pass
 * desktop-file-validate and the AppStream metadata must pass appstreamcli. A PNG icon must exist
 * and decode at each size listed in ZORVAN_ICON_SIZES. failureOf runs an external validator and
 * turns the outcome into a string that is empty on success, so each slot only checks for emptiness
 * and prints the text otherwise.
 */
#include <QImageReader>
#include <QProcess>
#include <QSettings>
#include <QTest>

namespace {
const QString dataDir = QStringLiteral(ZORVAN_BINARY_DIR "/data");
const QString appId = QStringLiteral(ZORVAN_APP_ID);

// Runs a validator; its output when it fails.
QString failureOf(const QString& program, const QStringList& arguments) {
    QProcess process;
    // Merged channels make the returned text carry the validator's complaints from stdout and
    // stderr alike.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // A validator still running after 60 seconds counts as a failure with its own message, so it
    // cannot block the test.
    if (!process.waitForFinished(60000))
        return program + " did not finish";
    const QString output = QString::fromUtf8(process.readAll());
    // A crash fails just as a nonzero exit does; a silent failure returns the program name
    // instead, so a failure never returns an empty string.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return output.isEmpty() ? program + " failed" : output;
    return {};
}
} // namespace

// What the build makes for the desktop: the entry and the AppStream metadata pass the desktop's own
// validators, and the icon exists in every size.
class TestDesktopFiles : public QObject {
    Q_OBJECT
private slots:
    void desktopEntryIsValid() {
        const QString entry = dataDir + "/" + appId + ".desktop";
        QVERIFY2(QFile::exists(entry), qPrintable(entry));
        const QString failure = failureOf("desktop-file-validate", {entry});
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        // The shell finds the icon and matches the window by these.
        QSettings keys(entry, QSettings::IniFormat);
        keys.beginGroup("Desktop Entry");
        // QSettings reads the entry as INI; Icon must equal the app id, which is the same file
        // name the icon rows below look for.
        QCOMPARE(keys.value("Icon").toString(), appId);
        QCOMPARE(keys.value("StartupWMClass").toString(), QString("Zorvan"));
        QVERIFY(keys.value("Categories").toString().split(',').contains("Network"));
    }

    void metainfoIsValid() {
        const QString metainfo = dataDir + "/" + appId + ".metainfo.xml";
        QVERIFY2(QFile::exists(metainfo), qPrintable(metainfo));
        const QString failure = failureOf("appstreamcli", {"validate", "--no-net", metainfo});
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    void iconInEverySize_data() {
        QTest::addColumn<int>("size");
        // ZORVAN_ICON_SIZES is comma-separated, and each entry becomes one row named like "48 px",
        // so a failure names the size that is missing.
        for (const QString& size : QStringLiteral(ZORVAN_ICON_SIZES).split(','))
            QTest::newRow(qPrintable(size + " px")) << size.toInt();
    }

    void iconInEverySize() {
        QFETCH(int, size);
        const QString file =
            QStringLiteral("%1/icons/hicolor/%2x%2/apps/%3.png").arg(dataDir).arg(size).arg(appId);
        QImageReader reader(file);
        QVERIFY2(reader.canRead(), qPrintable(file));
        // The image must be square at the size in its directory name: the 48 row opens
        // 48x48/apps/<id>.png and expects 48 by 48 pixels.
        QCOMPARE(reader.size(), QSize(size, size));
    }
};

// Creates the application object, which QImageReader's image plugins need, and runs each private
// slot as a test.
QTEST_MAIN(TestDesktopFiles)
#include "tst_desktop_files.moc"
