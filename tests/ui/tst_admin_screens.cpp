/*
 * Tests the administration pages in a running window over a demo service, signed in as the
 * administrator. initTestCase builds one UiHarness and cleanupTestCase deletes it; every test
 * shares it and moves through its router. Each test scripts the demo service with queued faults,
 * held answers and request counters, so it can check both what the page shows and what it sent.
 * The free collect walks the item tree for visible items of one object name, which all() uses to
 * count delegates where find() gives one item. cleanup drops faults after each test so they cannot
 * reach the next one.
 */
#include "AsyncTest.h"
#include "UiHarness.h"

#include "app/Router.h"
#include "core/session/SessionController.h"
#include "features/admin/presentation/AdminScreenState.h"

#include <QTest>

using namespace zorvan;
using namespace zorvan::testing;
using demo::DemoService;

namespace {

// Depth-first from the given item, so the first entry is the first match met from the root; the
// result is appended to, never cleared.
void collect(QQuickItem* item, const QString& name, QList<QQuickItem*>& found) {
    if (item->objectName() == name && item->isVisible())
        found.append(item);
    for (QQuickItem* child : item->childItems())
        collect(child, name, found);
}

} // namespace

// The administration pages in the program's window, signed in as the administrator. The functions
// share the window; each opens the page it needs, so any of them runs alone.
class TestAdminScreens : public QObject {
    Q_OBJECT

    UiHarness* ui = nullptr;

    // Builds a new snapshot on each call from the window's content item, so a count taken before a
    // view makes or drops delegates does not change afterwards.
    QList<QQuickItem*> all(const QString& name) const {
        QList<QQuickItem*> found;
        collect(ui->window()->contentItem(), name, found);
        return found;
    }
    // Polls find() until it returns an item, for at most 10 s times test::slowdown, and returns
    // false on timeout so callers can wrap it in QVERIFY.
    bool waitVisible(const char* name) {
        return QTest::qWaitFor([&] { return ui->find(QString::fromLatin1(name)) != nullptr; },
                               10000 * test::slowdown);
    }
    // The clients list, fresh (an empty search) and loaded.
    void openClients() {
        // Passing through /home makes the clients route a new entry, so the search starts empty
        // and the list loads again even if an earlier test left the page open.
        ui->router()->go("/home");
        QVERIFY(ui->waitForPath("/home"));
        // Requests are cleared after leaving the page and before entering it, so the caller's
        // counts cover only this visit. clientCardOpensDetails relies on this to expect 3: this
        // load, Enter, and the typing delay.
        ui->service().clearRequests();
        ui->router()->go("/admin/clients");
        QVERIFY(ui->waitForPath("/admin/clients"));
        QVERIFY(waitVisible("clientCard"));
    }

private slots:
    void initTestCase() {
        ui = new UiHarness();
        // The stored session for the administrator's id is seeded before start, so the window
        // opens signed in and reaches /home without the sign-in page.
        ui->seedSession(DemoService::kAdminId);
        QVERIFY(ui->start(QSize(1280, 900)));
        QVERIFY(ui->waitForPath("/home"));
    }
    void cleanupTestCase() { delete ui; }
    // Runs after each test function and drops faults queued by failNext that were not used, for
    // example when a test stopped early.
    void cleanup() { ui->service().clearFaults(); }

    void dashboard() {
        ui->router()->go("/admin");
        QVERIFY(ui->waitForPath("/admin"));
        QVERIFY(waitVisible("statsFigures"));
        // On the dashboard the fourth rail destination is marked selected.
        QVERIFY(ui->find("railItem3")->property("selected").toBool());
        QCOMPARE(all("tileValue").size(), 11);
        QCOMPARE(all("tileLabel").first()->property("text").toString(), "Всего");
        QVERIFY(ui->find("refreshButton")->isEnabled());

        // Grids follow the width available to them.
        QQuickItem* sections = ui->find("sectionGrid");
        QQuickItem* clientGrid = ui->find("clientGrid");
        // Each width is checked against the state's own column functions, using the grid's actual
        // width rather than the window's. After the last width, 440, the sections grid has 1
        // column and the client grid has 2. Going back to 1280 gives 2 and 3.
        for (const int width : {1280, 700, 520, 440}) {
            ui->resize(QSize(width, 900));
            QCOMPARE(sections->property("columns").toInt(),
                     AdminScreenState::_sectionColumns(sections->width()));
            QCOMPARE(clientGrid->property("columns").toInt(),
                     AdminScreenState::_statColumns(clientGrid->width()));
        }
        QCOMPARE(sections->property("columns").toInt(), 1);
        QCOMPARE(clientGrid->property("columns").toInt(), 2);
        ui->resize(QSize(1280, 900));
        QCOMPARE(sections->property("columns").toInt(), 2);
        QCOMPARE(clientGrid->property("columns").toInt(), 3);
        QQuickItem* card = ui->find("clientsCard");
        QCOMPARE(card->width() / card->height(), 1.9);
    }

    void dashboardErrorAndRetry() {
        // One 503 answer carrying a detail text is queued, and stats answers are held. Both must
        // be set up before entering /admin, because the request goes out on entry.
        ui->service().failNext("/admin/stats", 1, 503, Json{{"detail", "Статистика пересчитывается"}});
        ui->service().holdAnswers("/admin/stats");
        // Going through /home makes /admin load again even when the dashboard test left it open.
        ui->router()->go("/home");
        QVERIFY(ui->waitForPath("/home"));
        ui->router()->go("/admin");
        QVERIFY(ui->waitForPath("/admin"));
        QVERIFY(waitVisible("statsProgress"));
        QVERIFY(!ui->find("refreshButton")->isEnabled());
        // Releasing only once exactly one answer is held makes sure the stats request was sent and
        // is the one that fails.
        QTRY_COMPARE(ui->service().heldAnswerCount(), 1);
        ui->service().releaseAnswers();
        QVERIFY(waitVisible("statsErrorCard"));
        // The error card shows the detail field of the failed answer.
        QCOMPARE(ui->textOf("statsErrorText"), "Статистика пересчитывается");
        // failNext was given a count of 1, so the retry gets a normal answer.
        ui->click(ui->find("retryButton"));
        QVERIFY(waitVisible("statsFigures"));
        QVERIFY(!ui->find("statsErrorCard"));
    }

    // While the traffic page loads, its refresh is off: F5 and Ctrl+R send nothing; afterwards F5 loads.
    void trafficRefreshKeysWaitForTheLoad() {
        ui->router()->go("/home");
        QVERIFY(ui->waitForPath("/home"));
        ui->service().clearRequests();
        // Traffic answers are held before entering the page, so the page stays in its loading
        // state while the keys are pressed.
        ui->service().holdAnswers("/admin/traffic");
        ui->router()->go("/admin/traffic");
        QVERIFY(ui->waitForPath("/admin/traffic"));
        QTRY_COMPARE(ui->service().heldAnswerCount(), 1);
        QVERIFY(waitVisible("loadingBar"));
        QVERIFY(!ui->find("refreshButton")->isEnabled());
        // Both shortcuts are sent while refresh is disabled; the count of 1 below shows that
        // neither one sent a request.
        ui->key(Qt::Key_F5);
        ui->key(Qt::Key_R, Qt::ControlModifier);
        ui->service().releaseAnswers();
        QVERIFY(waitVisible("clientCard"));
        QTRY_VERIFY(!ui->find("loadingBar"));
        QCOMPARE(ui->service().requestCount("GET", "/admin/traffic"), 1);
        QVERIFY(ui->find("refreshButton")->isEnabled());
        // Once loading is done, F5 sends a second request.
        ui->key(Qt::Key_F5);
        QTRY_COMPARE(ui->service().requestCount("GET", "/admin/traffic"), 2);
        QTRY_VERIFY(!ui->find("loadingBar"));
    }

    void sectionCardOpensClients() {
        ui->router()->go("/admin");
        QVERIFY(ui->waitForPath("/admin"));
        QVERIFY(waitVisible("clientsCard"));
        // Uses the item's accessibility press action instead of a pointer click, and returns false
        // if the action fails.
        QVERIFY(ui->pressAction(ui->find("clientsCard")));
        QVERIFY(ui->waitForPath("/admin/clients"));
        QVERIFY(waitVisible("clientCard"));
        // The list opened from the dashboard has an empty search, so there is no clear button.
        QVERIFY(!ui->find("clearSearchButton"));
    }

    void searchAndEmptyResult() {
        openClients();
        // A query no demo client matches, which gives the empty-result text.
        ui->typeInto(ui->find("searchField"), "zzz-никого");
        QVERIFY(waitVisible("clearSearchButton"));
        QVERIFY(waitVisible("emptyText"));
        QCOMPARE(ui->textOf("emptyText"), "Никого не найдено");
        // Clearing empties the field and brings the full list back.
        ui->click(ui->find("clearSearchButton"));
        QVERIFY(waitVisible("clientCard"));
        QCOMPARE(ui->find("searchField")->property("text").toString(), QString());

        // Baseline before typing, so the check below counts only the two new loads.
        const int loadsBeforeTyping = ui->service().requestCount("GET", "/admin/clients");
        ui->typeInto(ui->find("searchField"), "смирнова");
        ui->key(Qt::Key_Return);
        QTRY_COMPARE(all("clientCard").size(), 1);
        // Enter asks at once, and the search delay of the typing asks once more.
        QTRY_COMPARE_WITH_TIMEOUT(ui->service().requestCount("GET", "/admin/clients"), loadsBeforeTyping + 2,
                                  5000 * test::slowdown);
        QQuickItem* card = ui->find("clientCard");
        QCOMPARE(card->property("title").toString(), "#42 · Анна Смирнова");
        QCOMPARE(card->property("badgeLabel").toString(), "Активен");
    }

    void clientCardOpensDetails() {
        openClients();
        ui->typeInto(ui->find("searchField"), "смирнова");
        ui->key(Qt::Key_Return);
        QTRY_COMPARE(all("clientCard").size(), 1);
        // The search delay of the typing asks once more.
        QVERIFY(QTest::qWaitFor([&] { return ui->service().requestCount("GET", "/admin/clients") == 3; },
                                5000 * test::slowdown));
        const int listLoads = ui->service().requestCount("GET", "/admin/clients");
        QVERIFY(ui->pressAction(ui->find("clientCard")));
        // The single match is client 42, so the press opens its path.
        QVERIFY(ui->waitForPath("/admin/clients/42"));
        QVERIFY(waitVisible("accountCard"));
        QCOMPARE(ui->textOf("pageTitle"), "Клиент #42");
        QCOMPARE(all("deviceEntry").size(), 3);
        // The payments and the notes follow the devices further down the list.
        QMetaObject::invokeMethod(ui->find("clientContent"), "positionViewAtEnd");
        // Payment rows exist only after scrolling, so this retries until at least 4 are made.
        QTRY_VERIFY(all("paymentEntry").size() >= 4);
        QVERIFY(ui->find("notesSection"));
        QVERIFY(ui->find("deactivateButton")->isEnabled());

        // Back on the list, it loads again with the same search.
        ui->key(Qt::Key_Escape);
        QVERIFY(ui->waitForPath("/admin/clients"));
        QTRY_COMPARE_WITH_TIMEOUT(ui->service().requestCount("GET", "/admin/clients"), listLoads + 1,
                                  5000 * test::slowdown);
        // The reload after Escape sends the search text as the search query item.
        QCOMPARE(ui->service().requests("GET", "/admin/clients").last().queryItem("search"), "смирнова");
    }

    void grantDaysThroughTheDialog() {
        ui->router()->go("/admin");
        QVERIFY(ui->waitForPath("/admin"));
        // The client page is pushed over the dashboard instead of replacing it.
        ui->router()->push("/admin/clients/42");
        QVERIFY(ui->waitForPath("/admin/clients/42"));
        QVERIFY(waitVisible("grantDaysButton"));
        ui->click(ui->find("grantDaysButton"));
        QVERIFY(waitVisible("dialog"));
        QCOMPARE(ui->textOf("dialogTitle"), "Выдать дни доступа");
        // The value has spaces around it, and the message still reads 30 days, so the spaces do
        // not reach the granted number.
        ui->typeInto(ui->find("dialogField0"), " 30 ");
        ui->click(ui->find("dialogButton_confirm"));
        QTRY_COMPARE(ui->service().requestCount("POST", "/admin/clients/42/grant-days"), 1);
        QVERIFY(waitVisible("bottomMessage"));
        QTRY_COMPARE(ui->textOf("bottomMessageText"), "Выдано 30 дн. доступа");
    }

    void inactiveClientHasTheButtonDisabled() {
        // Client 5001 is marked inactive before its page opens, so the page loads that state:
        // deactivate is off and grant stays on.
        ui->service().setSubscriptionInactive(5001);
        ui->router()->go("/admin");
        QVERIFY(ui->waitForPath("/admin"));
        ui->router()->push("/admin/clients/5001");
        QVERIFY(ui->waitForPath("/admin/clients/5001"));
        QVERIFY(waitVisible("deactivateButton"));
        QVERIFY(!ui->find("deactivateButton")->isEnabled());
        QVERIFY(ui->find("grantDaysButton")->isEnabled());
    }

    // A client with hundreds of devices and payments: the details page makes rows only for what is in
    // view.
    void longDetailsMakeOnlyVisibleRows() {
        // 400 devices and 400 payments give 800 rows in clientContent, as the count check below
        // expects.
        Json devices = Json::array(), payments = Json::array();
        for (int i = 1; i <= 400; ++i) {
            devices.push_back(
                Json{{"id", i}, {"device_name", "Телефон " + std::to_string(i)}, {"is_active", true}});
            payments.push_back(Json{{"id", i}, {"amount", 299}, {"months", 1}, {"status", "succeeded"}});
        }
        // A 200 status in failNext supplies this custom body for one answer.
        ui->service().failNext(
            "/admin/clients/5002", 1, 200,
            Json{{"client", {{"id", 5002}}}, {"devices", devices}, {"payments", payments}});
        ui->router()->go("/admin");
        QVERIFY(ui->waitForPath("/admin"));
        ui->router()->push("/admin/clients/5002");
        QVERIFY(ui->waitForPath("/admin/clients/5002"));
        QVERIFY(waitVisible("deviceEntry"));
        QCOMPARE(ui->find("clientContent")->property("count").toInt(), 800);
        // At the top only devices are made, and fewer than 40 of them; the count is printed if the
        // check fails.
        QVERIFY2(all("deviceEntry").size() < 40, qPrintable(QString::number(all("deviceEntry").size())));
        QVERIFY(all("paymentEntry").isEmpty());
        QMetaObject::invokeMethod(ui->find("clientContent"), "positionViewAtEnd");
        QTRY_VERIFY(!all("paymentEntry").isEmpty());
        QVERIFY2(all("paymentEntry").size() < 40, qPrintable(QString::number(all("paymentEntry").size())));
        // The list keeps its current row (the first) made; the other devices are gone.
        QTRY_VERIFY(all("deviceEntry").size() <= 1);
        // Leaves the details page so later tests start elsewhere.
        ui->key(Qt::Key_Escape);
    }

    // Twenty thousand clients (a tenth of that in the sanitizer build, whose every allocation is
    // slow; still hundreds of screens): the list makes delegates only for the rows in view.
    void longListMakesOnlyVisibleDelegates() {
        // For example, a slowdown of 10 gives 2000 clients.
        const int clients = 20000 / test::slowdown;
        ui->service().setGeneratedClients(clients);
        ui->router()->go("/admin/clients");
        QVERIFY(ui->waitForPath("/admin/clients"));
        // Waits up to 30 s times slowdown, because generating the list takes longer than other
        // loads.
        QVERIFY(QTest::qWaitFor([&] { return all("clientCard").size() > 3; }, 30000 * test::slowdown));
        QQuickItem* list = ui->find("clientList");
        // The list's count is two more than the number of clients, so it has two rows besides the
        // client rows.
        QCOMPARE(list->property("count").toInt(), clients + 2);
        QVERIFY2(all("clientCard").size() < 60, qPrintable(QString::number(all("clientCard").size())));
    }
};

#include "TestMain.h"
ZORVAN_TEST_MAIN(TestAdminScreens)
#include "tst_admin_screens.moc"
