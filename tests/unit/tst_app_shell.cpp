/*
 * Tests for the application shell. AppShellState maps a route path to one of five navigation
 * destinations, asks the Router to move when a destination is selected, and picks a rail layout by
 * window width. ShellDestinationModel supplies the destination list in index order.
 * PlatformRegistration::run runs named setup steps and keeps going past failing ones.
 */
#include "app/AppShellState.h"
#include "app/PlatformRegistration.h"
#include "app/Router.h"

#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

using namespace zorvan;
using Status = SessionController::Status;

class TestAppShell : public QObject {
    Q_OBJECT
private slots:
    void currentIndex_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("index");

        // Paths below a destination mark that destination. Several other sections map onto one,
        // such as /admin to profile and /devices to settings. Everything else, including prefixes
        // with no "/" after them, falls back to index 0.
        QTest::newRow("home") << "/home" << 0;
        QTest::newRow("access") << "/access" << 1;
        QTest::newRow("split tunnel") << "/split-tunnel" << 2;
        QTest::newRow("profile") << "/profile" << 3;
        QTest::newRow("settings") << "/settings" << 4;
        QTest::newRow("below a destination") << "/profile/edit" << 3;
        QTest::newRow("subscription") << "/subscription" << 0;
        QTest::newRow("logs") << "/logs" << 1;
        QTest::newRow("devices") << "/devices" << 4;
        QTest::newRow("admin") << "/admin" << 3;
        QTest::newRow("admin client details") << "/admin/clients/17" << 3;
        QTest::newRow("admin tickets") << "/admin/tickets" << 3;
        QTest::newRow("sessions") << "/sessions" << 0;
        QTest::newRow("support") << "/support" << 0;
        QTest::newRow("prefix without slash") << "/homework" << 0;
        QTest::newRow("settings prefix only") << "/settingsx" << 0;
        QTest::newRow("logs prefix only") << "/logsx" << 0;
    }
    void currentIndex() {
        QFETCH(QString, path);
        QFETCH(int, index);
        QCOMPARE(AppShellState::_currentIndex(path), index);
    }

    void selectingGoesUnlessAlreadyThere() {
        // The router reads the session through this callback, which captures the local variable by
        // reference.
        Router::SessionState session{Status::Authenticated, true};
        Router router(Router::SessionSource([&] { return session; }));
        router.go("/home");
        AppShellState shell;
        shell.setNavigator(&router);
        QCOMPARE(shell.currentIndex(), 0);

        QSignalSpy moved(&router, &Router::locationChanged);
        // Selecting the current destination must not navigate: no locationChanged is emitted and
        // the first stack entry keeps its key, so it was not replaced.
        const quint64 key = router.stack().first().key;
        shell._onDestinationSelected(0);
        QCOMPARE(moved.count(), 0);
        QCOMPARE(router.stack().first().key, key);

        QSignalSpy index(&shell, &AppShellState::currentIndexChanged);
        // Selecting another destination moves the router, and the shell's index follows with at
        // least one currentIndexChanged.
        shell._onDestinationSelected(4);
        QCOMPARE(router.currentPath(), QString("/settings"));
        QCOMPARE(shell.currentIndex(), 4);
        QVERIFY(index.count() >= 1);

        // From an admin page the profile destination is marked, and selecting it goes to "/profile".
        router.go("/admin/clients/3");
        QCOMPARE(shell.currentIndex(), 3);
        // Selecting from a nested admin page goes to the destination root and leaves exactly one
        // stack entry.
        shell._onDestinationSelected(3);
        QCOMPARE(router.currentPath(), QString("/profile"));
        QCOMPARE(router.stack().size(), 1);
    }

    void layoutByWidth() {
        // The threshold is 900: 899.5 and below use no rail, and 900 and up use the rail.
        QVERIFY(!AppShellState::usesRail(899.5));
        QVERIFY(AppShellState::usesRail(900));
        QVERIFY(AppShellState::usesRail(1280));
        QVERIFY(!AppShellState::usesRail(800));
    }

    void destinations() {
        const auto& list = ShellDestinationModel::destinations();
        QStringList paths, labels;
        for (const auto& d : list) {
            paths << d.path;
            labels << d.label;
        }
        // This order defines the indices that currentIndex returns.
        QCOMPARE(paths, QStringList({"/home", "/access", "/split-tunnel", "/profile", "/settings"}));
        QCOMPARE(labels, QStringList({"Главная", "Подключение", "Приложения", "Профиль", "Настройки"}));
    }

    void failingRegistrationDoesNotStopTheOthers() {
        QStringList ran;
        QStringList lines;
        // run returns the number of failed steps and passes one line per failure to the callback.
        // A std::exception and a thrown non-exception value such as an int both count as failures.
        const int failures = PlatformRegistration::run(
            {
                {"connectivity monitor", [&] { ran << "connectivity"; }},
                {"device information", [&] { throw std::runtime_error("no D-Bus"); }},
                {"preferences store", [&] { ran << "preferences"; }},
                {"URL opener", [&] { throw 42; }},
            },
            [&](const QString& line) { lines << line; });
        // The steps after each failure still ran, in their given order.
        QCOMPARE(failures, 2);
        QCOMPARE(ran, QStringList({"connectivity", "preferences"}));
        QCOMPARE(lines.size(), 2);
        // A failure line names its step and, for a std::exception, includes its what() text.
        QVERIFY(lines[0].contains("device information") && lines[0].contains("no D-Bus"));
        QVERIFY(lines[1].contains("URL opener"));
    }
};

#include "TestMain.h"
ZORVAN_TEST_GUILESS_MAIN(TestAppShell)
#include "tst_app_shell.moc"
