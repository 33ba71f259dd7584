#include "PlatformFakes.h"
#include "ServiceHarness.h"

#include "app/Router.h"
#include "core/api/AdminApi.h"
#include "features/admin/presentation/AdminClientDetailsState.h"
#include "features/admin/presentation/AdminClientsScreenState.h"
#include "features/admin/presentation/AdminScreenState.h"
#include "shared/bridges/PlatformServices.h"

#include <QSignalSpy>
#include <QTest>

using namespace zorvan;
using zorvan::demo::DemoService;
using zorvan::test::processEventsFor;
using namespace std::chrono_literals;

namespace {

const QString clientsPath = QStringLiteral("/admin/clients");
const QString clientPath = QStringLiteral("/admin/clients/42");

// Runs the event loop until `done` holds or the time is up.
bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 8000ms) {
    return QTest::qWaitFor(done, int(limit.count()));
}

QString sentBody(const demo::RecordedRequest& request) {
    return request.body.isEmpty() ? QString() : toQString(Json::parse(request.body.toStdString()).dump());
}

} // namespace

// The admin pages' states against the demo service over real HTTP, signed in as the administrator.
class TestAdminScreens : public QObject {
    Q_OBJECT
    std::unique_ptr<test::ServiceHarness> h;
    std::unique_ptr<AdminApi> api;
    std::unique_ptr<Router> router;
    std::unique_ptr<testing::PlatformFakes> fakes;
    PlatformServices platform{nullptr};

    DemoService& service() { return h->service; }
    testing::ScriptedDialogHost& dialogs() { return fakes->dialogs; }
    testing::RecordingMessageHost& messages() { return fakes->messages; }
    int gets(const QString& path) { return service().requestCount("GET", path); }

    std::unique_ptr<AdminScreenState> dashboard() {
        auto state = std::make_unique<AdminScreenState>();
        state->setAdminApi(api.get());
        state->setNavigator(router.get());
        return state;
    }
    std::unique_ptr<AdminClientsScreenState> clients() {
        auto state = std::make_unique<AdminClientsScreenState>();
        state->setAdminApi(api.get());
        state->setNavigator(router.get());
        return state;
    }
    std::unique_ptr<AdminClientDetailsState> details(qint64 id = DemoService::kClientId) {
        auto state = std::make_unique<AdminClientDetailsState>();
        state->setAdminApi(api.get());
        state->setPlatform(&platform);
        state->setClientId(id);
        state->start();
        [&] { QVERIFY(waitFor([&] { return !state->loading(); })); }();
        return state;
    }

private slots:
    void init() {
        h = std::make_unique<test::ServiceHarness>();
        h->signIn(DemoService::kAdminId);
        api = std::make_unique<AdminApi>(*h->api);
        router = std::make_unique<Router>(Router::SessionSource([] {
            return Router::SessionState{SessionController::Status::Authenticated, true};
        }));
        router->go("/admin/clients");
        fakes = std::make_unique<testing::PlatformFakes>();
        fakes->installInto(platform);
    }
    void cleanup() {
        router.reset();
        api.reset();
        h.reset();
        testing::PlatformFakes::removeFrom(platform);
        fakes.reset();
    }

    // ---- dashboard

    void dashboardShowsTheFigures() {
        auto state = dashboard();
        QCOMPARE(state->statsLook(), AdminScreenState::StatsLook::Progress);
        state->start();
        QVERIFY(state->loading());
        QVERIFY(waitFor([&] { return !state->loading(); }));
        QCOMPARE(state->statsLook(), AdminScreenState::StatsLook::Figures);
        const auto tiles = state->clientTiles()->tiles();
        QCOMPARE(tiles.size(), 5);
        QCOMPARE(tiles[0].label, "Всего");
        QCOMPARE(tiles[0].value, QString::number(state->stats()->totalClients));
        QCOMPARE(tiles[3].label, "Истекают (3 дня)");
        const auto activity = state->activityTiles()->tiles();
        QCOMPARE(activity.size(), 6);
        QCOMPARE(activity[5].label, "Выручка за месяц");
        QCOMPARE(activity[5].value, AdminScreenState::_money(state->stats()->revenueMonth));
    }

    void dashboardFirstLoadFails_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("with detail") << 503 << QByteArray(R"({"detail": "Статистика пересчитывается"})")
                                     << "Статистика пересчитывается";
        QTest::newRow("without detail")
            << 500 << QByteArray(R"({"error": "boom"})") << "Не удалось загрузить статистику";
        QTest::newRow("answer without stats")
            << 200 << QByteArray(R"({"total_clients": 3})") << "Не удалось загрузить статистику";
    }
    void dashboardFirstLoadFails() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        service().failNext("/admin/stats", 1, status, Json::parse(body.constData()));
        auto state = dashboard();
        state->start();
        QVERIFY(waitFor([&] { return !state->loading(); }));
        QCOMPARE(state->statsLook(), AdminScreenState::StatsLook::Error);
        QCOMPARE(state->errorText(), text);

        // "Повторить"
        state->load();
        QVERIFY(state->loading());
        QCOMPARE(state->errorText(), QString());
        QVERIFY(waitFor([&] { return !state->loading(); }));
        QCOMPARE(state->statsLook(), AdminScreenState::StatsLook::Figures);
    }

    void dashboardKeepsFiguresAfterAFailedReload() {
        auto state = dashboard();
        state->start();
        QVERIFY(waitFor([&] { return !state->loading(); }));
        const auto tiles = state->clientTiles()->tiles();
        service().failNext("/admin/stats", 1, 500);
        state->load();
        // Figures stay on screen during the reload and after its failure.
        QCOMPARE(state->statsLook(), AdminScreenState::StatsLook::Figures);
        QVERIFY(waitFor([&] { return !state->loading(); }));
        QCOMPARE(state->statsLook(), AdminScreenState::StatsLook::Figures);
        QCOMPARE(state->errorText(), "Сервис временно недоступен");
        QCOMPARE(state->clientTiles()->tiles(), tiles);
    }

    void dashboardGoneBeforeTheAnswer() {
        service().setDelay("/admin/stats", 200);
        auto state = dashboard();
        state->start();
        state.reset();
        QVERIFY(waitFor([&] { return service().requestCount("GET", "/admin/stats") == 1; }));
        processEventsFor(400ms); // the late answer finds no page and changes nothing
    }

    // ---- clients list

    void quickTypingLoadsOnce() {
        auto state = clients();
        state->start();
        QVERIFY(waitFor([&] { return !state->loading(); }));
        QCOMPARE(state->look(), AdminClientsScreenState::ListLook::List);
        service().clearRequests();

        for (const char* text : {"с", "см", "сми", "смир"}) {
            state->_onSearchChanged(QString::fromUtf8(text));
            QVERIFY(state->showClear());
            processEventsFor(60ms);
        }
        QCOMPARE(gets(clientsPath), 0);
        QVERIFY(waitFor([&] { return gets(clientsPath) == 1 && !state->loading(); }));
        processEventsFor(600ms);
        QCOMPARE(gets(clientsPath), 1);
        QCOMPARE(service().requests("GET", clientsPath)[0].queryItem("search"), "смир");
        QCOMPARE(state->rows()->count(), 1);
        QCOMPARE(state->rows()->rows()[0].id, DemoService::kClientId);
    }

    void enterLoadsAtOnceAndTheTimerAgain() {
        auto state = clients();
        state->start();
        QVERIFY(waitFor([&] { return !state->loading(); }));
        service().clearRequests();
        state->_onSearchChanged("анна");
        state->submit();
        QVERIFY(waitFor([&] { return gets(clientsPath) == 1; }, 300ms));
        QVERIFY(state->searchPending());
        QVERIFY(waitFor([&] { return gets(clientsPath) == 2; }));
        for (const demo::RecordedRequest& r : service().requests("GET", clientsPath))
            QCOMPARE(r.queryItem("search"), "анна");
    }

    void clearLoadsAtOnceWithoutTheTimer() {
        auto state = clients();
        state->start();
        QVERIFY(waitFor([&] { return !state->loading(); }));
        state->_onSearchChanged("zzz-nobody");
        state->submit();
        QVERIFY(waitFor([&] { return !state->loading() && gets(clientsPath) == 2; }));
        QCOMPARE(state->look(), AdminClientsScreenState::ListLook::Empty);
        processEventsFor(600ms); // the edit's timer
        service().clearRequests();
        state->clearSearch();
        QVERIFY(!state->showClear());
        QVERIFY(waitFor([&] { return !state->loading() && gets(clientsPath) == 1; }));
        QCOMPARE(service().requests("GET", clientsPath)[0].query, QString());
        processEventsFor(600ms);
        QCOMPARE(gets(clientsPath), 1);
        QVERIFY(state->rows()->count() >= 300);
    }

    void theLatestLoadWins() {
        auto state = clients();
        service().setDelay(clientsPath, 600);
        state->_onSearchChanged("Смирнова");
        state->submit();
        QVERIFY(waitFor([&] { return gets(clientsPath) == 1; }));
        service().setDelay(clientsPath, 0);
        state->_onSearchChanged("zzz-nobody");
        state->submit();
        QVERIFY(waitFor([&] { return !state->loading(); }));
        QCOMPARE(state->look(), AdminClientsScreenState::ListLook::Empty);
        QVERIFY(waitFor([&] { return service().requests().size() >= 2; }));
        processEventsFor(800ms); // the older answer arrives and is dropped
        QCOMPARE(state->rows()->count(), 0);
        QCOMPARE(state->look(), AdminClientsScreenState::ListLook::Empty);
        QVERIFY(!state->loading());
    }

    void failedLoads() {
        service().failNext(clientsPath, 1, 500, Json{{"detail", "База недоступна"}});
        auto state = clients();
        state->start();
        QVERIFY(waitFor([&] { return !state->loading(); }));
        QCOMPARE(state->look(), AdminClientsScreenState::ListLook::Error);
        QCOMPARE(state->errorText(), "База недоступна");
        state->load(); // "Повторить"
        QCOMPARE(state->look(), AdminClientsScreenState::ListLook::Progress);
        QVERIFY(waitFor([&] { return !state->loading(); }));
        QCOMPARE(state->look(), AdminClientsScreenState::ListLook::List);
        const int rows = state->rows()->count();

        service().failNextRaw(clientsPath, 1, 502, "<html>bad gateway</html>", "text/html");
        state->load();
        QVERIFY(waitFor([&] { return !state->loading(); }));
        QCOMPARE(state->errorText(), "Не удалось загрузить клиентов");
        QCOMPARE(state->look(), AdminClientsScreenState::ListLook::List);
        QCOMPARE(state->rows()->count(), rows);
    }

    void returningFromDetailsReloadsWithTheSameSearch() {
        auto state = clients();
        state->_onSearchChanged("Смирнова");
        state->submit();
        QVERIFY(waitFor([&] { return !state->loading() && state->rows()->count() == 1; }));
        processEventsFor(600ms);
        service().clearRequests();

        state->openClient(0);
        QCOMPARE(router->currentPath(), clientPath);
        processEventsFor(200ms);
        QCOMPARE(gets(clientsPath), 0);
        router->pop();
        QVERIFY(waitFor([&] { return gets(clientsPath) == 1; }));
        QCOMPARE(service().requests("GET", clientsPath)[0].queryItem("search"), "Смирнова");
    }

    // ---- client details

    void detailsTexts() {
        auto state = details();
        QCOMPARE(state->look(), AdminClientDetailsState::PageLook::Content);
        QCOMPARE(state->title(), "Клиент #42");
        QCOMPARE(state->accountBadgeLabel(), "Аккаунт активен");
        QCOMPARE(state->paidBadgeLabel(), "Оплачен");
        QCOMPARE(state->nameText(), "Анна Смирнова");
        QCOMPARE(state->telegramText(), "583920174");
        QCOMPARE(state->planText(), "1m");
        QCOMPARE(state->maxDevicesText(), "3");
        QCOMPARE(state->devices()->count(), 3);
        QCOMPARE(state->devices()->entries()[2].badgeLabel, "Отозвано");
        QVERIFY(state->payments()->count() >= 4);
        QVERIFY(state->showNotes());
        QVERIFY(state->deactivateEnabled());
    }

    void grantDays_data() {
        QTest::addColumn<std::optional<QString>>("button");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // empty: none
        QTest::addColumn<QString>("body");    // empty: nothing sent
        QTest::newRow("0") << std::optional<QString>("confirm") << "0"
                           << "Введите число от 1 до 3650"
                           << "";
        QTest::newRow("3651") << std::optional<QString>("confirm") << "3651"
                              << "Введите число от 1 до 3650"
                              << "";
        QTest::newRow("abc") << std::optional<QString>("confirm") << "abc"
                             << ""
                             << "";
        QTest::newRow("empty") << std::optional<QString>("confirm") << ""
                               << ""
                               << "";
        QTest::newRow("cancel") << std::optional<QString>("cancel") << "30"
                                << ""
                                << "";
        QTest::newRow("dismissed") << std::optional<QString>() << "30"
                                   << ""
                                   << "";
        QTest::newRow("1") << std::optional<QString>("confirm") << "1"
                           << "Выдано 1 дн. доступа"
                           << R"({"days":1})";
        QTest::newRow("3650") << std::optional<QString>("confirm") << "3650"
                              << "Выдано 3650 дн. доступа"
                              << R"({"days":3650})";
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
        const int loads = gets(clientPath);
        dialogs().answer(button, {{"value", typed}});
        test::runTask(state->_grantDays());
        QCOMPARE(dialogs().questions().size(), 1);
        const DialogRequest& asked = dialogs().questions()[0];
        QCOMPARE(asked.title, "Выдать дни доступа");
        QCOMPARE(asked.fields.size(), 1);
        QCOMPARE(asked.fields[0].label, "Количество дней (1–3650)");
        QCOMPARE(asked.fields[0].text, QString());
        QCOMPARE(asked.fields[0].input, DialogField::Input::Number);
        QCOMPARE(asked.buttons.size(), 2);
        QCOMPARE(asked.buttons[1].label, "Выдать");
        QCOMPARE(asked.buttons[1].role, DialogButton::Role::Primary);
        QCOMPARE(messages().texts(), message.isEmpty() ? QStringList() : QStringList{message});
        const auto sent = service().requests("POST", clientPath + "/grant-days");
        if (body.isEmpty()) {
            QVERIFY(sent.isEmpty());
            QCOMPARE(gets(clientPath), loads);
        } else {
            QCOMPARE(sent.size(), 1);
            QCOMPARE(sentBody(sent[0]), body);
            QCOMPARE(gets(clientPath), loads + 1); // reloaded
        }
        QVERIFY(!state->busy());
    }

    void deviceLimit() {
        auto state = details();
        dialogs().answer(QStringLiteral("confirm"), {{"value", "51"}});
        test::runTask(state->_setMaxDevices());
        QCOMPARE(dialogs().questions()[0].title, "Лимит устройств");
        QCOMPARE(dialogs().questions()[0].fields[0].label, "Максимум устройств (1–50)");
        QCOMPARE(dialogs().questions()[0].fields[0].text, "3"); // the current limit
        QCOMPARE(dialogs().questions()[0].buttons[1].label, "Сохранить");
        QCOMPARE(dialogs().questions()[0].buttons[1].role, DialogButton::Role::Primary);
        QCOMPARE(messages().texts(), QStringList{"Введите число от 1 до 50"});
        QCOMPARE(service().requestCount("POST", clientPath + "/max-devices"), 0);

        dialogs().answer(QStringLiteral("confirm"), {{"value", "50"}});
        test::runTask(state->_setMaxDevices());
        QCOMPARE(messages().last(), "Лимит устройств: 50");
        QCOMPARE(sentBody(service().requests("POST", clientPath + "/max-devices")[0]),
                 R"({"max_devices":50})");
        QCOMPARE(state->maxDevicesText(), "50");
    }

    void deactivate() {
        auto state = details();
        dialogs().answer(QStringLiteral("cancel"));
        test::runTask(state->_deactivate());
        QCOMPARE(dialogs().questions()[0].title, "Отключить доступ?");
        QCOMPARE(dialogs().questions()[0].text,
                 "Подписка клиента будет деактивирована, доступ на всех серверах отключён.");
        QCOMPARE(dialogs().questions()[0].buttons[1].label, "Отключить");
        QCOMPARE(dialogs().questions()[0].buttons[1].role, DialogButton::Role::Destructive);
        QCOMPARE(service().requestCount("POST", clientPath + "/deactivate"), 0);
        QVERIFY(messages().texts().isEmpty());

        dialogs().answer(QStringLiteral("confirm"));
        test::runTask(state->_deactivate());
        QCOMPARE(service().requestCount("POST", clientPath + "/deactivate"), 1);
        QCOMPARE(messages().texts(), QStringList{"Доступ отключён"});
        QCOMPARE(state->accountBadgeLabel(), "Аккаунт неактивен");
        QVERIFY(!state->deactivateEnabled());
        QVERIFY(state->actionsEnabled());
    }

    void failedActionShowsOneMessageAndDoesNotReload() {
        auto state = details();
        const int loads = gets(clientPath);
        service().failNext(clientPath + "/grant-days", 1, 409, Json{{"detail", "Клиент заблокирован"}});
        service().setDelay(clientPath + "/grant-days", 150);
        dialogs().answer(QStringLiteral("confirm"), {{"value", "30"}});
        state->grantDays();
        QVERIFY(waitFor([&] { return state->busy(); }));
        QVERIFY(!state->actionsEnabled());
        QVERIFY(!state->deactivateEnabled());
        QVERIFY(waitFor([&] { return !state->busy(); }));
        QCOMPARE(messages().texts(), QStringList{"Клиент заблокирован"});
        QCOMPARE(gets(clientPath), loads);
        QCOMPARE(state->look(), AdminClientDetailsState::PageLook::Content);

        service().failNext(clientPath + "/grant-days", 1, 500, Json{{"detail", Json::array({"x"})}});
        dialogs().answer(QStringLiteral("confirm"), {{"value", "30"}});
        test::runTask(state->_grantDays());
        QCOMPARE(messages().last(), "Не удалось выполнить действие");
    }

    void failedReloadAfterAnActionKeepsTheDetails() {
        auto state = details();
        service().failNext(clientPath, 1, 500);
        dialogs().answer(QStringLiteral("confirm"), {{"value", "7"}});
        test::runTask(state->_grantDays());
        QCOMPARE(messages().texts(), QStringList{"Выдано 7 дн. доступа"});
        QCOMPARE(state->look(), AdminClientDetailsState::PageLook::Content);
        QCOMPARE(state->nameText(), "Анна Смирнова");
    }

    void inactiveClientCannotBeDeactivated() {
        service().setSubscriptionInactive(DemoService::kClientId);
        auto state = details();
        QCOMPARE(state->accountBadgeLabel(), "Аккаунт неактивен");
        QCOMPARE(state->paidBadgeLabel(), "Без оплаты");
        QVERIFY(!state->deactivateEnabled());
        QVERIFY(state->actionsEnabled());
    }

    void blankNotesShowNoSection() {
        service().failNext(clientPath, 1, 200, Json::parse(R"({"client": {"id": 42}, "notes": "  \n "})"));
        auto state = details();
        QVERIFY(!state->showNotes());
        QCOMPARE(state->devices()->count(), 0);
        QCOMPARE(state->nameText(), "—");
        QCOMPARE(state->daysLeftText(), "—");
    }

    void detailsFirstLoadFails() {
        service().failNext(clientPath, 1, 404, Json{{"detail", "Клиент не найден"}});
        auto state = details();
        QCOMPARE(state->look(), AdminClientDetailsState::PageLook::Error);
        QCOMPARE(state->errorText(), "Клиент не найден");
        state->load();
        QVERIFY(waitFor([&] { return !state->loading(); }));
        QCOMPARE(state->look(), AdminClientDetailsState::PageLook::Content);
    }
};

#include "TestMain.h"
ZORVAN_TEST_GUILESS_MAIN(TestAdminScreens)
#include "tst_admin_screens.moc"
