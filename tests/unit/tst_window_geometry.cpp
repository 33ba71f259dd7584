/*
 * Tests WindowGeometry, which remembers a window's size, place and maximised state in an INI file
 * and fits saved rectangles onto the screens that exist now. The data-driven fitted cases call the
 * static fitted function directly with plain rectangles, so they need no real screen. The other
 * tests make a real window through start, which sets the default size, attaches the window, lets
 * WindowGeometry show it and waits until it is exposed. A first WindowGeometry saves the state
 * when its window is closed, and a second one restores it at the next start. init deletes the file
 * before each test, so every test begins with nothing saved.
 */
#include "app/WindowGeometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

using namespace zorvan;

// The window's size, place and maximised state from one run to the next.
class TestWindowGeometry : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The settings file sits in a subfolder of a temporary directory, which QTemporaryDir deletes
    // together with the test object, so nothing is left in the real user profile.
    QString file() const { return m_dir.filePath("state/Zorvan/window.ini"); }

    // A window as the program makes one: not shown yet, then placed, then shown.
    std::unique_ptr<QWindow> start(WindowGeometry& geometry) {
        auto window = std::make_unique<QWindow>();
        // This size is what firstStartKeepsTheWindowsSize expects to survive when no state has
        // been saved.
        window->resize(1100, 760);
        // attach must come before geometry.show(), so that any restored place and state are
        // applied before the window appears for the first time.
        geometry.attach(window.get());
        geometry.show();
        // A window that never becomes exposed gives a null pointer, so the QVERIFY(window) in each
        // caller fails instead of the test checking a window that was never shown.
        if (!QTest::qWaitForWindowExposed(window.get()))
            return nullptr;
        return window;
    }

    // The available area of the primary screen; the tests build their places as offsets from it so
    // that they land on a real screen.
    QRect screen() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

private slots:
    // Qt Test runs init before every test function, so a file left behind by an earlier test
    // cannot leak into the next one.
    void init() { QFile::remove(file()); }

    void fitted_data() {
        QTest::addColumn<QRect>("saved");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QRect>("expected");
        const QRect left(0, 0, 1920, 1080);
        const QRect right(1920, 0, 1280, 1024);
        QTest::newRow("inside") << QRect(100, 80, 1100, 760) << QList{left} << QRect(100, 80, 1100, 760);
        // The saved rectangle ends at 1500 + 1100 = 2600, past the 1920 edge, so it is moved left
        // to 1920 - 1100 = 820 and keeps its size.
        QTest::newRow("over the right edge")
            << QRect(1500, 80, 1100, 760) << QList{left} << QRect(820, 80, 1100, 760);
        QTest::newRow("above the top")
            << QRect(100, -200, 1100, 760) << QList{left} << QRect(100, 0, 1100, 760);
        // Neither side fits, so the rectangle is clipped to the whole screen, 0,0 1920x1080.
        QTest::newRow("larger than the screen")
            << QRect(-50, -50, 2500, 1400) << QList{left} << QRect(0, 0, 1920, 1080);
        QTest::newRow("on the second screen")
            << QRect(2000, 100, 1000, 700) << QList{left, right} << QRect(2000, 100, 1000, 700);
        // The rectangle spans 1800 to 2800 and overlaps the left screen by 120 px but the right
        // one by 880 px; the expected result moves it to x 1920, fully inside the right screen.
        QTest::newRow("mostly on the second screen")
            << QRect(1800, 100, 1000, 700) << QList{left, right} << QRect(1920, 100, 1000, 700);
        // The screen it was on is gone: centred on the first one.
        QTest::newRow("off every screen")
            << QRect(2000, 100, 1000, 700) << QList{left} << QRect(460, 190, 1000, 700);
        // The only screen starts at x 1920, so centring gives x = 1920 + (1280 - 800) / 2 = 2160
        // and y = (1024 - 600) / 2 = 212.
        QTest::newRow("far away") << QRect(-9000, 9000, 800, 600) << QList{right}
                                  << QRect(2160, 212, 800, 600);
    }

    void fitted() {
        QFETCH(QRect, saved);
        QFETCH(QList<QRect>, screens);
        QFETCH(QRect, expected);
        QCOMPARE(WindowGeometry::fitted(saved, screens), expected);
    }

    void savedOnCloseAndRestoredAtStart() {
        const QRect place(screen().x() + 30, screen().y() + 40, 500, 380);
        {
            WindowGeometry geometry(file());
            auto window = start(geometry);
            QVERIFY(window);
            window->setGeometry(place);
            // QTRY_COMPARE is used because the window system can apply a geometry change after
            // setGeometry returns.
            QTRY_COMPARE(window->geometry(), place);
            // Closing inside the block is what makes WindowGeometry write the file; the block then
            // ends, destroying both objects before the file is read.
            window->close();
        }
        QSettings saved(file(), QSettings::IniFormat);
        QCOMPARE(saved.value("window/width").toInt(), 500);
        QCOMPARE(saved.value("window/maximized").toBool(), false);

        WindowGeometry geometry(file());
        auto window = start(geometry);
        QVERIFY(window);
        // A plain QCOMPARE, not QTRY: the restored place must already be in effect by the time
        // start has seen the window exposed.
        QCOMPARE(window->geometry(), place);
        QVERIFY(!(window->windowStates() & Qt::WindowMaximized));
    }

    void maximisedKeepsTheNormalPlace() {
        const QRect place(screen().x() + 10, screen().y() + 20, 420, 300);
        {
            WindowGeometry geometry(file());
            auto window = start(geometry);
            QVERIFY(window);
            window->setGeometry(place);
            QTRY_COMPARE(window->geometry(), place);
            // Waits 300 ms after the place is confirmed and before the maximise request.
            QTest::qWait(300);
            window->showMaximized();
            QTRY_VERIFY(window->windowStates() & Qt::WindowMaximized);
            window->close();
        }
        // The place it had before it was maximised is kept for when it is restored.
        QSettings saved(file(), QSettings::IniFormat);
        QCOMPARE(QRect(saved.value("window/x").toInt(), saved.value("window/y").toInt(),
                       saved.value("window/width").toInt(), saved.value("window/height").toInt()),
                 place);
        QCOMPARE(saved.value("window/maximized").toBool(), true);

        WindowGeometry geometry(file());
        auto window = start(geometry);
        QVERIFY(window);
        // The maximised state is applied after the window shows, so the check retries until it
        // takes effect.
        QTRY_VERIFY(window->windowStates() & Qt::WindowMaximized);
    }

    void offScreenPlaceIsBroughtBack() {
        {
            // The folder must exist before QSettings writes the file; the inner block destroys the
            // QSettings object so the values are written before WindowGeometry reads them.
            QDir().mkpath(QFileInfo(file()).absolutePath());
            QSettings saved(file(), QSettings::IniFormat);
            // The saved place is 5000 px beyond the right and bottom edges of the primary screen,
            // so it overlaps no screen.
            saved.setValue("window/x", screen().right() + 5000);
            saved.setValue("window/y", screen().bottom() + 5000);
            saved.setValue("window/width", 400);
            saved.setValue("window/height", 300);
        }
        WindowGeometry geometry(file());
        auto window = start(geometry);
        QVERIFY(window);
        QVERIFY(screen().contains(window->geometry()));
        QCOMPARE(window->geometry().size(), QSize(400, 300));
    }

    void firstStartKeepsTheWindowsSize() {
        WindowGeometry geometry(file());
        auto window = start(geometry);
        QVERIFY(window);
        // boundedTo clips the default to the screen, so on a 1024x768 screen the expected size is
        // 1024x760.
        QCOMPARE(window->size(), QSize(1100, 760).boundedTo(screen().size()));
    }

    void emptyPathRemembersNothing() {
        // Braces are needed because geometry(QString()) would declare a function instead of an
        // object.
        WindowGeometry geometry{QString()};
        auto window = start(geometry);
        QVERIFY(window);
        window->close();
        // With an empty path, closing the window must write no file at all.
        QVERIFY(!QFile::exists(file()));
    }
};

#include "TestMain.h"
ZORVAN_TEST_MAIN(TestWindowGeometry)
#include "tst_window_geometry.moc"
