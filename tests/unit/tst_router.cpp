/*
 * Checks the router's rules and its page stack. A static redirect table maps a path, a session
 * status and an admin flag to an optional target. A static matcher maps a location to a route
 * index and a numeric parameter, and a route table gives each page its shell placement and inputs.
 * The stack tests use a fixture that feeds the router a session state set by hand. They set the
 * session, call go, push or pop, then check the stack paths, the futures of pushed pages and the
 * locationChanged count.
 */
#include "app/Router.h"

#include <QSignalSpy>
#include <QTest>

using namespace zorvan;
using Status = SessionController::Status;

Q_DECLARE_METATYPE(Status)

namespace {
// A router over a session state the test sets directly.
struct Fixture {
    // Declared before router, so it is already constructed when the router is built and can read
    // it through the source.
    Router::SessionState session;
    // The lambda captures this and returns session by value on each call. A Fixture must therefore
    // stay where it was built, since a copy's router would still read the first fixture's session.
    Router router{Router::SessionSource([this] { return session; })};

    // isAdmin defaults to false, so setSession(Status::Authenticated) means a signed-in user
    // without admin rights. Both fields are replaced together before refresh has the router apply
    // its rules to the new state.
    void setSession(Status status, bool isAdmin = false) {
        session = {status, isAdmin};
        router.refresh();
    }
    // Paths run from the bottom of the stack to the top, for example {"/profile", "/subscription"}
    // after one push.
    QStringList paths() const {
        QStringList list;
        for (const Router::Entry& entry : router.stack())
            list << entry.path;
        return list;
    }
};

// Returns the index of the route whose pattern equals the text exactly, or -2 if there is none.
// This differs from the -1 a failed match reports, so a pattern missing from the table can never
// pass for "no route".
int routeIndex(const QString& pattern) {
    const auto& routes = Router::routes();
    for (int i = 0; i < routes.size(); ++i)
        if (routes[i].pattern == pattern)
            return i;
    return -2;
}
} // namespace

class TestRouter : public QObject {
    Q_OBJECT
private slots:
    void redirectTable_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<Status>("status");
        QTest::addColumn<bool>("isAdmin");
        QTest::addColumn<QString>("target"); // empty: no redirect

        // Every legal page opens in each of the four session kinds without a redirect.
        const QStringList legal = {"/legal/privacy", "/legal/refund", "/legal/user-agreement"};
        for (const QString& path : legal) {
            QTest::addRow("unknown %s", qPrintable(path)) << path << Status::Unknown << false << "";
            QTest::addRow("signed out %s", qPrintable(path))
                << path << Status::Unauthenticated << false << "";
            QTest::addRow("signed in %s", qPrintable(path)) << path << Status::Authenticated << false << "";
            QTest::addRow("admin %s", qPrintable(path)) << path << Status::Authenticated << true << "";
        }
        // While the status is unknown, only /splash and the legal pages stay. Everything else goes
        // to /splash, even /legal on its own and /admin with the flag set.
        QTest::newRow("unknown splash") << "/splash" << Status::Unknown << false << "";
        QTest::newRow("unknown start") << "/" << Status::Unknown << false << "/splash";
        QTest::newRow("unknown login") << "/login" << Status::Unknown << false << "/splash";
        QTest::newRow("unknown home") << "/home" << Status::Unknown << false << "/splash";
        QTest::newRow("unknown admin") << "/admin" << Status::Unknown << true << "/splash";
        QTest::newRow("unknown legal without slash") << "/legal" << Status::Unknown << false << "/splash";

        // When signed out, /login is the only non-legal page that stays. The splash, signed-in
        // pages and even an unmatched path all go to /login.
        QTest::newRow("signed out login") << "/login" << Status::Unauthenticated << false << "";
        QTest::newRow("signed out splash") << "/splash" << Status::Unauthenticated << false << "/login";
        QTest::newRow("signed out home") << "/home" << Status::Unauthenticated << false << "/login";
        QTest::newRow("signed out admin")
            << "/admin/clients/5" << Status::Unauthenticated << true << "/login";
        QTest::newRow("signed out unknown path")
            << "/nowhere" << Status::Unauthenticated << false << "/login";

        // When signed in, both /login and /splash lead to /home, whatever the admin flag.
        QTest::newRow("signed in login") << "/login" << Status::Authenticated << false << "/home";
        QTest::newRow("signed in splash") << "/splash" << Status::Authenticated << true << "/home";
        QTest::newRow("signed in home") << "/home" << Status::Authenticated << false << "";
        QTest::newRow("signed in profile") << "/profile" << Status::Authenticated << false << "";
        // Without the admin flag, /admin, its sub-pages and even /administrator go to /home. By
        // contrast, an unmatched path such as /nowhere stays open for a signed-in user, as
        // pageUrls shows.
        QTest::newRow("not admin /admin") << "/admin" << Status::Authenticated << false << "/home";
        QTest::newRow("not admin client 5")
            << "/admin/clients/5" << Status::Authenticated << false << "/home";
        QTest::newRow("not admin /administrator")
            << "/administrator" << Status::Authenticated << false << "/home";
        QTest::newRow("admin /admin") << "/admin" << Status::Authenticated << true << "";
        QTest::newRow("admin ticket") << "/admin/tickets/abc" << Status::Authenticated << true << "";
    }
    void redirectTable() {
        QFETCH(QString, path);
        QFETCH(Status, status);
        QFETCH(bool, isAdmin);
        QFETCH(QString, target);
        // value_or(QString()) turns "no redirect" into an empty string, so an empty target means
        // redirect returned nullopt.
        QCOMPARE(Router::redirect(path, status, isAdmin).value_or(QString()), target);
    }

    void matching_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("pattern"); // empty: no route
        QTest::addColumn<qint64>("parameter");

        QTest::newRow("plain") << "/home"
                               << "/home" << qint64(0);
        // The query part is dropped before matching, so /home?tab=2 finds the /home route.
        QTest::newRow("query ignored") << "/home?tab=2"
                                       << "/home" << qint64(0);
        QTest::newRow("client id") << "/admin/clients/5"
                                   << "/admin/clients/:id" << qint64(5);
        // /admin/clients matches its own entry, not the :id pattern with an empty parameter.
        QTest::newRow("client list is its own route") << "/admin/clients"
                                                      << "/admin/clients" << qint64(0);
        // A non-numeric id still selects the route; only the parameter falls back to 0, and the
        // same happens when digits are followed by letters.
        QTest::newRow("letters give 0") << "/admin/tickets/abc"
                                        << "/admin/tickets/:id" << qint64(0);
        QTest::newRow("digits then letters give 0") << "/admin/tickets/12ab"
                                                    << "/admin/tickets/:id" << qint64(0);
        // 9000000000 is past the 32-bit range, so the parameter must be read as a 64-bit integer.
        QTest::newRow("large id") << "/admin/tickets/9000000000"
                                  << "/admin/tickets/:id" << qint64(9000000000);
        // Twenty digits exceed the qint64 maximum of 9223372036854775807, and the result is 0, not
        // a clamped or wrapped value.
        QTest::newRow("overflow gives 0") << "/admin/tickets/99999999999999999999"
                                          << "/admin/tickets/:id" << qint64(0);
        QTest::newRow("no route for the start") << "/"
                                                << "" << qint64(0);
        // An extra segment after the id leaves the location without any route.
        QTest::newRow("no nesting") << "/admin/clients/5/devices"
                                    << "" << qint64(0);
    }
    void matching() {
        QFETCH(QString, location);
        QFETCH(QString, pattern);
        QFETCH(qint64, parameter);
        const Router::Match match = Router::match(location);
        // An empty pattern stands for no route, which match reports as route -1.
        QCOMPARE(match.route, pattern.isEmpty() ? -1 : routeIndex(pattern));
        QCOMPARE(match.parameter, parameter);
    }

    void routeTable() {
        // Full-window pages and pages inside the shell, with the objects each receives.
        const auto& routes = Router::routes();
        // 25 is the full number of entries, so adding or removing a route must change this count.
        QCOMPARE(routes.size(), 25);
        const auto route = [&](const char* pattern) { return routes.at(routeIndex(pattern)); };
        // Splash, login and legal pages fill the window, while the others sit inside the shell.
        QVERIFY(!route("/splash").inShell);
        QVERIFY(!route("/login").inShell);
        QVERIFY(!route("/legal/privacy").inShell);
        QVERIFY(route("/home").inShell);
        QVERIFY(route("/admin/tickets/:id").inShell);
        // inputs names, in order, the objects a page receives, and the comparison is
        // order-sensitive.
        QCOMPARE(route("/login").inputs, QStringList({"authApi", "sessionController"}));
        QCOMPARE(route("/devices").inputs,
                 QStringList({"vpnDevicesApi", "connectionController", "sessionController"}));
        QCOMPARE(route("/split-tunnel").inputs,
                 QStringList({"splitTunnelController", "connectionController"}));
        // parameter gives the name under which the :id segment reaches the page.
        QCOMPARE(route("/admin/clients/:id").parameter, QString("clientId"));
        QCOMPARE(route("/admin/tickets/:id").parameter, QString("ticketId"));
        QVERIFY(route("/legal/refund").inputs.isEmpty());
    }

    void startsOnSplashThenFollowsTheSession() {
        Fixture f;
        // A freshly built router shows /splash alone.
        QCOMPARE(f.paths(), QStringList{"/splash"});
        // The spy is created after construction, so it counts only the two status changes, each of
        // which emits once.
        QSignalSpy moved(&f.router, &Router::locationChanged);
        f.setSession(Status::Unauthenticated);
        QCOMPARE(f.paths(), QStringList{"/login"});
        f.setSession(Status::Authenticated);
        QCOMPARE(f.paths(), QStringList{"/home"});
        QCOMPARE(moved.count(), 2);
        // A change that breaks no rule moves nothing.
        f.router.refresh();
        QCOMPARE(moved.count(), 2);
    }

    void goReplacesPushStacks() {
        Fixture f;
        f.setSession(Status::Authenticated);
        // go replaces the whole stack, so /profile is alone and cannot be popped.
        f.router.go("/profile");
        QCOMPARE(f.paths(), QStringList{"/profile"});
        QVERIFY(!f.router.canPop());

        // push puts a page on top and returns a future that stays unfinished while that page is on
        // the stack.
        QFuture<void> subscription = f.router.push("/subscription");
        QCOMPARE(f.paths(), QStringList({"/profile", "/subscription"}));
        QVERIFY(f.router.canPop());
        QCOMPARE(f.router.currentPath(), QString("/subscription"));
        QVERIFY(!subscription.isFinished());

        QFuture<void> legal = f.router.push("/legal/privacy");
        // Popping finishes only the top page's future; the page below keeps its future open until
        // it is popped in turn.
        f.router.pop();
        QVERIFY(legal.isFinished());
        QVERIFY(!subscription.isFinished());
        f.router.pop();
        QVERIFY(subscription.isFinished());
        QCOMPARE(f.paths(), QStringList{"/profile"});
        f.router.pop(); // nothing below the last page
        QCOMPARE(f.paths(), QStringList{"/profile"});

        // go drops the pushed pages, and their completions end.
        QFuture<void> pushed = f.router.push("/sessions");
        f.router.go("/settings");
        QVERIFY(pushed.isFinished());
        QCOMPARE(f.paths(), QStringList{"/settings"});
    }

    void goToTheSameLocationKeepsThePage() {
        Fixture f;
        f.setSession(Status::Authenticated);
        f.router.go("/access");
        // The bottom entry's key is kept to show later that the same entry is still there, not a
        // new one with the same path.
        const quint64 key = f.router.stack().first().key;
        QSignalSpy moved(&f.router, &Router::locationChanged);
        // Going to the location already shown emits no locationChanged.
        f.router.go("/access");
        QCOMPARE(moved.count(), 0);
        QCOMPARE(f.router.stack().first().key, key);
        // Going back to the bottom page keeps it too.
        f.router.push("/logs");
        // With /logs on top, going to the bottom page's path drops /logs but keeps the bottom
        // entry with its key.
        f.router.go("/access");
        QCOMPARE(f.router.stack().size(), 1);
        QCOMPARE(f.router.stack().first().key, key);
    }

    void pushIsRedirectedToo() {
        Fixture f;
        f.setSession(Status::Authenticated, false);
        f.router.go("/profile");
        // A push that breaks a rule pushes the redirect target instead. The stack keeps /profile
        // and gains /home on top rather than being replaced.
        f.router.push("/admin/clients/5");
        QCOMPARE(f.paths(), QStringList({"/profile", "/home"}));
    }

    void adminPagesFollowTheFlag() {
        Fixture f;
        f.setSession(Status::Authenticated, false);
        f.router.go("/admin/clients/5");
        QCOMPARE(f.paths(), QStringList{"/home"});

        f.setSession(Status::Authenticated, true);
        // For "abc" the ticket route still matches, with parameter 0.
        f.router.go("/admin/tickets/abc");
        QCOMPARE(f.paths(), QStringList{"/admin/tickets/abc"});
        QCOMPARE(f.router.stack().first().match.parameter, 0);
        QCOMPARE(f.router.stack().first().match.route, routeIndex("/admin/tickets/:id"));

        // Losing the flag moves away from the admin page.
        f.setSession(Status::Authenticated, false);
        QCOMPARE(f.paths(), QStringList{"/home"});
    }

    void legalPagesOpenInEveryStatus() {
        Fixture f;
        // Before any session is set, the fixture is in its default state, and a legal page still
        // opens.
        f.router.go("/legal/privacy");
        QCOMPARE(f.paths(), QStringList{"/legal/privacy"});
        f.setSession(Status::Unauthenticated);
        QCOMPARE(f.paths(), QStringList{"/legal/privacy"});
        // /home is redirected to /login, and go replaces the legal page with it.
        f.router.go("/home");
        QCOMPARE(f.paths(), QStringList{"/login"});
        // While signed out, a legal page may be pushed above /login.
        f.router.push("/legal/refund");
        QCOMPARE(f.paths(), QStringList({"/login", "/legal/refund"}));
    }

    void signOutReplacesEveryPageByLogin() {
        Fixture f;
        f.setSession(Status::Authenticated);
        f.router.go("/profile");
        QFuture<void> pushed = f.router.push("/legal/user-agreement");
        // The pushed legal page is allowed when signed out, yet the whole stack becomes /login
        // alone, and the pushed page's future finishes.
        f.setSession(Status::Unauthenticated);
        QCOMPARE(f.paths(), QStringList{"/login"});
        QVERIFY(pushed.isFinished());
    }

    void pageUrls() {
        Fixture f;
        // Each route resolves to a QML file in the application's resources.
        QCOMPARE(f.router.stack().first().pageUrl(), QUrl("qrc:/qt/qml/Zorvan/App/SplashScreen.qml"));
        f.router.go("/legal/privacy");
        QCOMPARE(f.router.stack().first().pageUrl(),
                 QUrl("qrc:/qt/qml/Zorvan/Legal/PrivacyPolicyScreen.qml"));
        f.setSession(Status::Authenticated);
        f.router.go("/nowhere");
        // An unmatched path has no route, so the entry falls back to the placeholder page.
        QVERIFY(f.router.stack().first().route() == nullptr);
        QCOMPARE(f.router.stack().first().pageUrl(), QUrl(Router::placeholderPage()));
    }
};

#include "TestMain.h"
ZORVAN_TEST_GUILESS_MAIN(TestRouter)
#include "tst_router.moc"
