/*
 * Checks three admin pages (the dashboard, the clients list with its delayed search, and a
 * client's details with its grant-days, device-limit and deactivate actions) against the demo
 * service over HTTP. Each test builds a page state through the rig, drives it directly or by
 * awaiting its action tasks, and checks three things: the requests the demo service recorded, the
 * questions the scripted dialogs were asked and the messages shown. Answers are queued on the
 * dialogs before an action runs, and failures or held answers are armed on the service before the
 * request they target. A fresh rig per test keeps counts and queues from leaking across tests.
 */
#include "AdminRig.h"

#include "features/admin/presentation/AdminClientDetailsState.h"
#include "features/admin/presentation/AdminClientsScreenState.h"
#include "features/admin/presentation/AdminScreenState.h"

#include <QTest>

using namespace zorvan;
using zorvan::demo::DemoService;
using zorvan::test::processEventsFor;
using namespace std::chrono_literals;

namespace {

// Paths compared against the requests the demo service recorded; the rig's gets() counts GETs of
// exactly one path.
const QString clientsPath = QStringLiteral("/admin/clients");
// The details path of the demo client, used for its GET reloads and as the prefix of the action
// endpoints.
const QString clientPath = QStringLiteral("/admin/clients/42");

} // namespace

// The dashboard, the clients list and a client's details page: their states against the demo service
// over real HTTP, signed in as the administrator.
class TestAdminClientPages : public QObject {
    Q_OBJECT
    std::unique_ptr<test::AdminRig> rig;

    // Builds a details state through the rig's loaded helper, with a setup callback that sets the
    // client id; tests then expect content with no waiting of their own.
    std::unique_ptr<AdminClientDetailsState> details(qint64 id = DemoService::kClientId) {
        return rig->loaded<AdminClientDetailsState>([id](AdminClientDetailsState& s) { s.setClientId(id); });
    }

private slots:
    // A new rig per test function, torn down in cleanup, so request logs, queued dialog answers
    // and messages from one test do not reach the next.
    void init() { rig = std::make_unique<test::AdminRig>(QStringLiteral("/admin/clients")); }
    void cleanup() { rig.reset(); }

    // ---- dashboard

    void dashboardShowsTheFigures() {
        // A freshly made state already reports the loading look before start() is called.
        auto state = rig->made<AdminScreenState>();
        QCOMPARE(state->look(), PageState::Look::Loading);
        state->start();
        QVERIFY(state->loading());
        QVERIFY(test::waitFor([&] { return !state->loading(); }));
        QCOMPARE(state->look(), PageState::Look::Content);
        // Tile order is fixed: the totals tile is first, and the tile checked at index 3 is the
        // short-expiry one.
        const auto tiles = state->clientTiles()->tiles();
        QCOMPARE(tiles.size(), 5);
        QCOMPARE(tiles[0].label, "Всего");
        QCOMPARE(tiles[0].value, QString::number(state->stats()->totalClients));
        QCOMPARE(tiles[3].label, "Истекают (3 дня)");
        const auto activity = state->activityTiles()->tiles();
        QCOMPARE(activity.size(), 6);
        QCOMPARE(activity[5].label, "Выручка за месяц");
        // The revenue tile goes through the same money formatter the state exposes, so the test
        // follows its formatting rather than repeating it.
        QCOMPARE(activity[5].value, AdminScreenState::_money(state->stats()->revenueMonth));
    }

    // ---- clients list

    void quickTypingLoadsOnce() {
        auto state = rig->made<AdminClientsScreenState>();
        state->start();
        QVERIFY(test::waitFor([&] { return !state->loading(); }));
        QCOMPARE(state->look(), PageState::Look::Content);
        // Drops the initial list load so that only the search loads are counted.
        rig->service().clearRequests();

        // Keystrokes well inside the search delay: each one restarts it.
        for (const char* text : {"с", "см", "сми", "смир"}) {
            // Each call restarts the search delay, which must be longer than the 60 ms gap, or a
            // load would slip in between keystrokes.
            state->_onSearchChanged(QString::fromUtf8(text));
            QVERIFY(state->showClear());
            // Runs the event loop for 60 ms so the timer can tick; after four keystrokes about 240
            // ms have passed with no request.
            processEventsFor(60ms);
        }
        QCOMPARE(rig->gets(clientsPath), 0);
        // When the delay finally expires, one request goes out, carrying only the last text typed.
        QVERIFY(test::waitFor([&] { return rig->gets(clientsPath) == 1 && !state->loading(); }));
        QVERIFY(!state->searchPending()); // nothing more to come
        QCOMPARE(rig->gets(clientsPath), 1);
        QCOMPARE(rig->service().requests("GET", clientsPath)[0].queryItem("search"), "смир");
        QCOMPARE(state->rows()->count(), 1);
        QCOMPARE(state->rows()->rows()[0].id, DemoService::kClientId);
    }

    // Enter loads at once but leaves the edit's timer running, so the same search is sent twice:
    // one GET from submit and one when the timer fires.
    void enterLoadsAtOnceAndTheTimerAgain() {
        auto state = rig->made<AdminClientsScreenState>();
        state->start();
        QVERIFY(test::waitFor([&] { return !state->loading(); }));
        rig->service().clearRequests();
        state->_onSearchChanged("анна");
        state->submit();
        // The load of Enter has started while the edit's timer still runs.
        QVERIFY(state->loading());
        // The timer is still armed right after submit; it is the only source of the second GET
        // counted below.
        QVERIFY(state->searchPending());
        QVERIFY(test::waitFor([&] { return rig->gets(clientsPath) == 2 && !state->searchPending(); }));
        for (const demo::RecordedRequest& r : rig->service().requests("GET", clientsPath))
            QCOMPARE(r.queryItem("search"), "анна");
    }

    // Clearing the search loads the full list at once and arms no timer, so exactly one request
    // follows.
    void clearLoadsAtOnceWithoutTheTimer() {
        auto state = rig->made<AdminClientsScreenState>();
        state->start();
        QVERIFY(test::waitFor([&] { return !state->loading(); }));
        // After start's load (GET 1), submit sends GET 2, which matches nobody and gives the Empty
        // look; the edit's timer then sends GET 3.
        state->_onSearchChanged("zzz-nobody");
        state->submit();
        QVERIFY(test::waitFor([&] { return !state->loading() && rig->gets(clientsPath) == 2; }));
        QCOMPARE(state->look(), PageState::Look::Empty);
        // The edit's timer.
        QVERIFY(test::waitFor([&] { return !state->searchPending() && rig->gets(clientsPath) == 3; }));
        QVERIFY(test::waitFor([&] { return !state->loading(); }));
        // Waits for the timer's load to finish and empties the log, so the clear's single request
        // is counted alone.
        rig->service().clearRequests();
        state->clearSearch();
        QVERIFY(!state->showClear());
        QVERIFY(!state->searchPending()); // clearing is no edit
        QVERIFY(test::waitFor([&] { return !state->loading() && rig->gets(clientsPath) == 1; }));
        // The clear request carries no query string at all, not even an empty search item.
        QCOMPARE(rig->service().requests("GET", clientsPath)[0].query, QString());
        QVERIFY(!state->searchPending());
        QCOMPARE(rig->gets(clientsPath), 1);
        // An unfiltered list from the demo data has at least 300 rows.
        QVERIFY(state->rows()->count() >= 300);
    }

    // Going into a client's details and popping back reloads the list with the search it had
    // before.
    void returningFromDetailsReloadsWithTheSameSearch() {
        auto state = rig->made<AdminClientsScreenState>();
        state->_onSearchChanged("Смирнова");
        state->submit();
        QVERIFY(test::waitFor([&] { return !state->loading() && state->rows()->count() == 1; }));
        QVERIFY(test::waitFor([&] { return !state->searchPending() && !state->loading(); }));
        rig->service().clearRequests();

        // Row 0 is the only match for the search, so the router moves to that client's details
        // path.
        state->openClient(0);
        QCOMPARE(rig->router().currentPath(), clientPath);
        // Waits 200 ms, scaled by the test slowdown factor, to show that no list load happens
        // while the details page is on top.
        processEventsFor(200ms * test::slowdown); // nothing loads while the details are open
        QCOMPARE(rig->gets(clientsPath), 0);
        rig->router().pop();
        QVERIFY(test::waitFor([&] { return rig->gets(clientsPath) == 1; }));
        QCOMPARE(rig->service().requests("GET", clientsPath)[0].queryItem("search"), "Смирнова");
    }

    // ---- client details

    void detailsTexts() {
        // The expected texts come from the demo service's fixed record for the demo client.
        auto state = details();
        QCOMPARE(state->look(), PageState::Look::Content);
        QCOMPARE(state->title(), "Клиент #42");
        QCOMPARE(state->accountBadgeLabel(), "Аккаунт активен");
        QCOMPARE(state->paidBadgeLabel(), "Оплачен");
        QCOMPARE(state->nameText(), "Анна Смирнова");
        QCOMPARE(state->telegramText(), "583920174");
        QCOMPARE(state->planText(), "1m");
        QCOMPARE(state->maxDevicesText(), "3");
        QCOMPARE(state->devices()->count(), 3);
        // The third device is revoked in the demo data; the entry carries the badge label shown
        // for it.
        QCOMPARE(state->devices()->entries()[2].badgeLabel, "Отозвано");
        QVERIFY(state->payments()->count() >= 4);
        QVERIFY(state->showNotes());
        QVERIFY(state->deactivateEnabled());
    }

    // Each row gives the dialog button (an empty optional means the dialog was dismissed), the
    // text typed, the one message expected and the request body expected.
    void grantDays_data() {
        QTest::addColumn<std::optional<QString>>("button");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // empty: none
        QTest::addColumn<QString>("body");    // empty: nothing sent
        // Values outside 1 to 3650 get the range message and send nothing.
        QTest::newRow("0") << std::optional<QString>("confirm") << "0"
                           << "Введите число от 1 до 3650"
                           << "";
        QTest::newRow("3651") << std::optional<QString>("confirm") << "3651"
                              << "Введите число от 1 до 3650"
                              << "";
        // Non-numeric and empty input are dropped with no message and no request.
        QTest::newRow("abc") << std::optional<QString>("confirm") << "abc"
                             << ""
                             << "";
        QTest::newRow("empty") << std::optional<QString>("confirm") << ""
                               << ""
                               << "";
        // Cancelling or dismissing ignores the typed value, so even a valid 30 sends nothing.
        QTest::newRow("cancel") << std::optional<QString>("cancel") << "30"
                                << ""
                                << "";
        QTest::newRow("dismissed") << std::optional<QString>() << "30"
                                   << ""
                                   << "";
        // Both boundaries are accepted and sent as a JSON number.
        QTest::newRow("1") << std::optional<QString>("confirm") << "1"
                           << "Выдано 1 дн. доступа"
                           << R"({"days":1})";
        QTest::newRow("3650") << std::optional<QString>("confirm") << "3650"
                              << "Выдано 3650 дн. доступа"
                              << R"({"days":3650})";
        // Blanks around the number are trimmed, so " 30 " is sent as 30.
        QTest::newRow("30 between blanks") << std::optional<QString>("confirm") << " 30 "
                                           << "Выдано 30 дн. доступа"
                                           << R"({"days":30})";
    }
    void grantDays() {
        QFETCH(std::optional<QString>, button);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, body);
        auto state = details();
        // Load count before the action, so a reload after success shows up as exactly one more
        // GET.
        const int loads = rig->gets(clientPath);
        // The dialog answer is queued before the action runs; the action's question takes it.
        rig->dialogs().answer(button, {{"value", typed}});
        // Runs the action's task to completion, so every check below sees its final state.
        test::runTask(state->_grantDays());
        QCOMPARE(rig->dialogs().questions().size(), 1);
        const DialogRequest& asked = rig->dialogs().questions()[0];
        QCOMPARE(asked.title, "Выдать дни доступа");
        QCOMPARE(asked.fields.size(), 1);
        QCOMPARE(asked.fields[0].label, "Количество дней (1–3650)");
        // The days field starts empty, unlike the device-limit field, which is prefilled.
        QCOMPARE(asked.fields[0].text, QString());
        QCOMPARE(asked.fields[0].input, DialogField::Input::Number);
        QCOMPARE(asked.buttons.size(), 2);
        QCOMPARE(asked.buttons[1].label, "Выдать");
        QCOMPARE(asked.buttons[1].role, DialogButton::Role::Primary);
        // An empty message column means no message at all, not one empty message.
        QCOMPARE(rig->messages().texts(), message.isEmpty() ? QStringList() : QStringList{message});
        const auto sent = rig->service().requests("POST", clientPath + "/grant-days");
        if (body.isEmpty()) {
            QVERIFY(sent.isEmpty());
            QCOMPARE(rig->gets(clientPath), loads);
        } else {
            QCOMPARE(sent.size(), 1);
            QCOMPARE(test::sentBody(sent[0]), body);
            QCOMPARE(rig->gets(clientPath), loads + 1); // reloaded
        }
        // The busy flag is cleared on every path, whether the action was sent, rejected or
        // cancelled.
        QVERIFY(!state->busy());
    }

    // 51 is one above the limit of 50, so it is rejected with a message and no POST; 50 is then
    // accepted.
    void deviceLimit() {
        auto state = details();
        rig->dialogs().answer(QStringLiteral("confirm"), {{"value", "51"}});
        test::runTask(state->_setMaxDevices());
        QCOMPARE(rig->dialogs().questions()[0].title, "Лимит устройств");
        QCOMPARE(rig->dialogs().questions()[0].fields[0].label, "Максимум устройств (1–50)");
        // The field is prefilled with the client's current limit of 3.
        QCOMPARE(rig->dialogs().questions()[0].fields[0].text, "3"); // the current limit
        QCOMPARE(rig->dialogs().questions()[0].buttons[1].label, "Сохранить");
        QCOMPARE(rig->dialogs().questions()[0].buttons[1].role, DialogButton::Role::Primary);
        QCOMPARE(rig->messages().texts(), QStringList{"Введите число от 1 до 50"});
        QCOMPARE(rig->service().requestCount("POST", clientPath + "/max-devices"), 0);

        rig->dialogs().answer(QStringLiteral("confirm"), {{"value", "50"}});
        test::runTask(state->_setMaxDevices());
        QCOMPARE(rig->messages().last(), "Лимит устройств: 50");
        QCOMPARE(test::sentBody(rig->service().requests("POST", clientPath + "/max-devices")[0]),
                 R"({"max_devices":50})");
        // The page then shows the new limit.
        QCOMPARE(state->maxDevicesText(), "50");
    }

    void deactivate() {
        auto state = details();
        // Cancelling the confirmation sends nothing and shows no message.
        rig->dialogs().answer(QStringLiteral("cancel"));
        test::runTask(state->_deactivate());
        QCOMPARE(rig->dialogs().questions()[0].title, "Отключить доступ?");
        QCOMPARE(rig->dialogs().questions()[0].text,
                 "Подписка клиента будет деактивирована, доступ на всех серверах отключён.");
        QCOMPARE(rig->dialogs().questions()[0].buttons[1].label, "Отключить");
        // Deactivation uses the destructive button role, while the input dialogs use the primary
        // role.
        QCOMPARE(rig->dialogs().questions()[0].buttons[1].role, DialogButton::Role::Destructive);
        QCOMPARE(rig->service().requestCount("POST", clientPath + "/deactivate"), 0);
        QVERIFY(rig->messages().texts().isEmpty());

        rig->dialogs().answer(QStringLiteral("confirm"));
        test::runTask(state->_deactivate());
        QCOMPARE(rig->service().requestCount("POST", clientPath + "/deactivate"), 1);
        QCOMPARE(rig->messages().texts(), QStringList{"Доступ отключён"});
        QCOMPARE(state->accountBadgeLabel(), "Аккаунт неактивен");
        // Once deactivated, only the deactivate action is disabled; the other actions stay
        // available.
        QVERIFY(!state->deactivateEnabled());
        QVERIFY(state->actionsEnabled());
    }

    // A rejected action shows the server's detail text once, keeps the page content and does not
    // reload.
    void failedActionShowsOneMessageAndDoesNotReload() {
        auto state = details();
        const int loads = rig->gets(clientPath);
        // Fails the next grant-days request with 409 and a detail string; holding the answers lets
        // the test look at the state while the request is in flight.
        rig->service().failNext(clientPath + "/grant-days", 1, 409, Json{{"detail", "Клиент заблокирован"}});
        rig->service().holdAnswers(clientPath + "/grant-days");
        rig->dialogs().answer(QStringLiteral("confirm"), {{"value", "30"}});
        // The non-task entry point is used here, so the test waits on the held answer count
        // instead of awaiting the action.
        state->grantDays();
        QVERIFY(test::waitFor([&] { return rig->service().heldAnswerCount() == 1; }));
        QVERIFY(state->busy());
        // While busy, all actions are disabled, deactivate included.
        QVERIFY(!state->actionsEnabled());
        QVERIFY(!state->deactivateEnabled());
        rig->service().releaseAnswers();
        QVERIFY(test::waitFor([&] { return !state->busy(); }));
        QCOMPARE(rig->messages().texts(), QStringList{"Клиент заблокирован"});
        QCOMPARE(rig->gets(clientPath), loads);
        QCOMPARE(state->look(), PageState::Look::Content);

        // A detail that is not a string falls back to the generic failure message.
        rig->service().failNext(clientPath + "/grant-days", 1, 500, Json{{"detail", Json::array({"x"})}});
        rig->dialogs().answer(QStringLiteral("confirm"), {{"value", "30"}});
        test::runTask(state->_grantDays());
        QCOMPARE(rig->messages().last(), "Не удалось выполнить действие");
    }

    // If the reload after a successful action fails, the success message still shows and the
    // loaded details stay on screen.
    void failedReloadAfterAnActionKeepsTheDetails() {
        auto state = details();
        // Arms a 500 for the next GET of the details path, which is the reload after the grant.
        rig->service().failNext(clientPath, 1, 500);
        rig->dialogs().answer(QStringLiteral("confirm"), {{"value", "7"}});
        test::runTask(state->_grantDays());
        QCOMPARE(rig->messages().texts(), QStringList{"Выдано 7 дн. доступа"});
        QCOMPARE(state->look(), PageState::Look::Content);
        QCOMPARE(state->nameText(), "Анна Смирнова");
    }

    // With the subscription set inactive in the service before the load, both badges show the
    // inactive variants and only deactivate is disabled.
    void inactiveClientCannotBeDeactivated() {
        rig->service().setSubscriptionInactive(DemoService::kClientId);
        auto state = details();
        QCOMPARE(state->accountBadgeLabel(), "Аккаунт неактивен");
        QCOMPARE(state->paidBadgeLabel(), "Без оплаты");
        QVERIFY(!state->deactivateEnabled());
        QVERIFY(state->actionsEnabled());
    }

    void blankNotesShowNoSection() {
        // A 200 with a custom body replaces the record: only the id is present, and the notes are
        // whitespace only.
        rig->service().failNext(clientPath, 1, 200,
                                Json::parse(R"({"client": {"id": 42}, "notes": "  \n "})"));
        auto state = details();
        QVERIFY(!state->showNotes());
        QCOMPARE(state->devices()->count(), 0);
        // Missing fields are shown as a dash instead of empty text.
        QCOMPARE(state->nameText(), "—");
        QCOMPARE(state->daysLeftText(), "—");
    }
};

#include "TestMain.h"
// Runs the test class through the macro defined in TestMain.h.
ZORVAN_TEST_GUILESS_MAIN(TestAdminClientPages)
#include "tst_admin_client_pages.moc"
