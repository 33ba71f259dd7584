#include "UiHarness.h"

#include "app/AppServices.h"
#include "app/Router.h"
#include "app/RouterView.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace zorvan;
using namespace zorvan::testing;

// The router's view on its own, over the program's real routes and pages: when it builds pages and
// what happens to a page whose entry leaves the stack. The session is never checked here, so the
// stack stays where the test puts it ("/splash" and the legal pages are open to everyone).
class TestRouterView : public QObject {
    Q_OBJECT

    std::unique_ptr<UiHarness> ui;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    RouterView* view = nullptr;

    Router* router() const { return AppServices::instance()->router(); }

private slots:
    void initTestCase() { ui = std::make_unique<UiHarness>(); }

    void init() {
        router()->go(QStringLiteral("/splash"));
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(engine.get());
        component.setData(R"(
            import QtQuick
            import Zorvan.App
            Window {
                width: 800
                height: 600
                RouterView {
                    objectName: "routerView"
                    anchors.fill: parent
                    router: AppServices.router
                    services: AppServices
                    building: false
                }
            }
        )",
                          QUrl(QStringLiteral("qrc:/test/RouterViewTest.qml")));
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        QVERIFY2(window, qPrintable(component.errorString()));
        view = window->findChild<RouterView*>(QStringLiteral("routerView"));
        QVERIFY(view);
    }

    void cleanup() {
        window.reset();
        engine.reset();
    }

    // A page that leaves the stack before the view builds is never built: a start whose stored
    // sign-in is checked before the window shows skips the splash page.
    void buildsOnlyOnceAllowed() {
        QSignalSpy shown(view, &RouterView::pageShown);
        QVERIFY(!view->currentPage());
        QVERIFY(view->childItems().isEmpty());

        router()->go(QStringLiteral("/legal/privacy"));
        QVERIFY(!view->currentPage());
        QCOMPARE(shown.count(), 0);

        view->setBuilding(true);
        QCOMPARE(shown.count(), 1);
        QCOMPARE(shown.at(0).at(0).toString(), QString("/legal/privacy"));
        QVERIFY(view->currentPage());
        QCOMPARE(view->currentPage()->objectName(), QString("PrivacyPolicyScreen"));
        // Only that page was built.
        QCOMPARE(view->childItems().size(), 1);
    }

    // A page whose entry left the stack disappears from the next frame on, before its deferred
    // deletion runs.
    void leavingPageIsHiddenAtOnce() {
        view->setBuilding(true);
        QPointer<QQuickItem> splash = view->currentPage();
        QVERIFY(splash);
        QCOMPARE(view->shownPath(), QString("/splash"));
        QVERIFY(splash->isVisible());

        router()->go(QStringLiteral("/legal/refund"));
        QVERIFY(splash);               // deleted later...
        QVERIFY(!splash->isVisible()); // ...but no longer drawn
        QCOMPARE(view->shownPath(), QString("/legal/refund"));
        QTRY_VERIFY(!splash);
    }
};

#include "TestMain.h"
ZORVAN_TEST_MAIN(TestRouterView)
#include "tst_router_view.moc"
