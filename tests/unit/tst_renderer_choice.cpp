/*
 * Checks RendererChoice::choose, which takes an environment and a device directory path and
 * returns whether to render in software, with a reason string. Each row builds the environment
 * from nothing and, through driDirectory, a fresh directory of files and subdirectories in a
 * temporary folder. The rows cover user-set backend variables, the variables LIBGL_ALWAYS_SOFTWARE
 * and GALLIUM_DRIVER, and whether card or renderD entries exist. A row passes when the software
 * flag matches and the reason contains the expected text.
 */
#include "app/RendererChoice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zorvan;

// Which renderer the program asks for before its window exists.
class TestRendererChoice : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // A stand-in for /dev/dri holding the named entries (empty: no GPU at all).
    QString driDirectory(const QStringList& entries) {
        // Each call makes a new numbered subdirectory, so entries from one row never show up in
        // another.
        const QString path = m_dir.filePath(QStringLiteral("dri-%1").arg(++m_count));
        QDir().mkpath(path);
        for (const QString& entry : entries) {
            // A trailing slash makes a directory; any other entry becomes an empty file, created
            // by opening it for writing.
            if (entry.endsWith(QLatin1Char('/')))
                QDir().mkpath(path + QLatin1Char('/') + entry);
            else
                QFile(path + QLatin1Char('/') + entry).open(QIODevice::WriteOnly);
        }
        return path;
    }
    // Counts driDirectory calls to give each directory its number.
    int m_count = 0;

private slots:
    void choose_data() {
        QTest::addColumn<QStringList>("environment"); // NAME=VALUE
        QTest::addColumn<QStringList>("dri");         // entries of the device directory; "-": missing
        QTest::addColumn<bool>("software");
        // Text the reason string must contain, such as the variable or the device entry that
        // decided.
        QTest::addColumn<QString>("reasonHas");

        const QStringList gpu{QStringLiteral("card0"), QStringLiteral("renderD128"),
                              QStringLiteral("by-path/")};
        QTest::newRow("a GPU: the toolkit decides") << QStringList{} << gpu << false << "GPU device";
        // A lone card1 entry is enough to count as a GPU, and the reason names that entry.
        QTest::newRow("a display-only card counts")
            << QStringList{} << QStringList{"card1"} << false << "card1";
        QTest::newRow("no GPU device") << QStringList{} << QStringList{} << true << "no GPU device";
        // A by-path directory and a controlD64x file without card or renderD entries leave the
        // choice at software.
        QTest::newRow("only unrelated entries")
            << QStringList{} << QStringList{"by-path/", "controlD64x"} << true << "no GPU device";
        QTest::newRow("no device directory") << QStringList{} << QStringList{"-"} << true << "no GPU device";
        QTest::newRow("Mesa forced to the CPU")
            << QStringList{"LIBGL_ALWAYS_SOFTWARE=1"} << gpu << true << "LIBGL_ALWAYS_SOFTWARE";
        QTest::newRow("Mesa's yes spelled out")
            << QStringList{"LIBGL_ALWAYS_SOFTWARE=True"} << gpu << true << "LIBGL_ALWAYS_SOFTWARE";
        QTest::newRow("Mesa's no") << QStringList{"LIBGL_ALWAYS_SOFTWARE=0"} << gpu << false << "GPU device";
        QTest::newRow("a CPU Gallium driver")
            << QStringList{"GALLIUM_DRIVER=llvmpipe"} << gpu << true << "llvmpipe";
        QTest::newRow("a GPU Gallium driver")
            << QStringList{"GALLIUM_DRIVER=radeonsi"} << gpu << false << "GPU device";
        QTest::newRow("the user names a backend")
            << QStringList{"QT_QUICK_BACKEND=software"} << gpu << false << "QT_QUICK_BACKEND";
        QTest::newRow("the user asks for OpenGL without a GPU")
            << QStringList{"QSG_RHI_BACKEND=opengl"} << QStringList{} << false << "QSG_RHI_BACKEND";
        QTest::newRow("the user's choice beats Mesa's")
            << QStringList{"QSG_RHI_BACKEND=opengl", "LIBGL_ALWAYS_SOFTWARE=1"} << QStringList{} << false
            << "QSG_RHI_BACKEND";
        // A backend variable set to an empty value is treated like an unset one, so the missing
        // GPU decides.
        QTest::newRow("an empty backend variable is no choice")
            << QStringList{"QT_QUICK_BACKEND="} << QStringList{} << true << "no GPU device";
    }
    void choose() {
        QFETCH(QStringList, environment);
        QFETCH(QStringList, dri);
        QFETCH(bool, software);
        QFETCH(QString, reasonHas);

        QProcessEnvironment env(QProcessEnvironment::InheritFromParent);
        // Clearing the inherited environment keeps the variables of the machine running the test
        // out of the result.
        env.clear();
        for (const QString& pair : environment)
            env.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
        // "-" stands for a path inside the temporary folder that is never created.
        const QString directory = dri == QStringList{QStringLiteral("-")}
                                      ? m_dir.filePath(QStringLiteral("missing"))
                                      : driDirectory(dri);

        const RendererChoice choice = RendererChoice::choose(env, directory);
        QCOMPARE(choice.renderer == RendererChoice::Renderer::Software, software);
        // On failure the actual reason is printed, so a wrong decision shows why it was made.
        QVERIFY2(choice.reason.contains(reasonHas), qPrintable(choice.reason));
    }
};

#include "TestMain.h"
ZORVAN_TEST_GUILESS_MAIN(TestRendererChoice)
#include "tst_renderer_choice.moc"
