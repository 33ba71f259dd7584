// What every admin page does alike, as tables over the pages: a failed load and its retry, loads that
// overlap, and answers (of a load or an action) that arrive after the page has closed.
#include "AdminRig.h"

#include "features/admin/presentation/AdminAdminsScreenState.h"
#include "features/admin/presentation/AdminAuditScreenState.h"
#include "features/admin/presentation/AdminBroadcastScreenState.h"
#include "features/admin/presentation/AdminClientDetailsState.h"
#include "features/admin/presentation/AdminClientsScreenState.h"
#include "features/admin/presentation/AdminPaymentsScreenState.h"
#include "features/admin/presentation/AdminScreenState.h"
#include "features/admin/presentation/AdminTicketDetailsState.h"
#include "features/admin/presentation/AdminTicketsScreenState.h"
#include "features/admin/presentation/AdminTrafficScreenState.h"

#include <QPointer>
#include <QTest>

#include <algorithm>

using namespace zorvan;
using zorvan::demo::DemoService;
using zorvan::test::AdminRig;
using zorvan::test::waitFor;

namespace {

struct PageCase {
    const char* name;
    QString path;                                              // the request of its load
    std::function<std::unique_ptr<PageState>(AdminRig&)> make; // wired, not started
    // What the page shows of its data, to tell whether it changed.
    std::function<QString(PageState&)> shown;
};

template <class State> auto as(PageState& page) -> State& {
    return static_cast<State&>(page);
}

QString count(int n) {
    return QString::number(n);
}

const QList<PageCase>& pageCases() {
    static const QList<PageCase> cases = {
        {"dashboard", "/admin/stats", [](AdminRig& r) { return r.made<AdminScreenState>(); },
         [](PageState& p) {
             QStringList values;
             for (const auto& tile : as<AdminScreenState>(p).clientTiles()->tiles())
                 values << tile.value;
             return values.join(',');
         }},
        {"clients", "/admin/clients", [](AdminRig& r) { return r.made<AdminClientsScreenState>(); },
         [](PageState& p) { return count(as<AdminClientsScreenState>(p).rows()->count()); }},
        {"client", "/admin/clients/42",
         [](AdminRig& r) {
             auto page = r.made<AdminClientDetailsState>();
             page->setClientId(DemoService::kClientId);
             return page;
         },
         [](PageState& p) { return as<AdminClientDetailsState>(p).nameText(); }},
        {"traffic", "/admin/traffic", [](AdminRig& r) { return r.made<AdminTrafficScreenState>(); },
         [](PageState& p) { return count(as<AdminTrafficScreenState>(p).clients()->count()); }},
        {"tickets", "/admin/tickets", [](AdminRig& r) { return r.made<AdminTicketsScreenState>(); },
         [](PageState& p) { return count(as<AdminTicketsScreenState>(p).tickets()->count()); }},
        {"ticket", "/admin/tickets/701",
         [](AdminRig& r) {
             auto page = r.made<AdminTicketDetailsState>();
             page->setTicketId(701);
             return page;
         },
         [](PageState& p) { return count(as<AdminTicketDetailsState>(p).messages()->count()); }},
        {"payments", "/admin/payments/months", [](AdminRig& r) { return r.made<AdminPaymentsScreenState>(); },
         [](PageState& p) { return count(as<AdminPaymentsScreenState>(p).months()->count()); }},
        {"audit", "/admin/audit", [](AdminRig& r) { return r.made<AdminAuditScreenState>(); },
         [](PageState& p) { return count(as<AdminAuditScreenState>(p).entries()->count()); }},
        {"administrators", "/admin/admins", [](AdminRig& r) { return r.made<AdminAdminsScreenState>(); },
         [](PageState& p) { return count(as<AdminAdminsScreenState>(p).admins()->count()); }},
    };
    return cases;
}

int pageIndex(const char* name) {
    const QList<PageCase>& cases = pageCases();
    for (int i = 0; i < cases.size(); ++i)
        if (qstrcmp(cases[i].name, name) == 0)
            return i;
    return -1;
}

// An action on a loaded page: `open` loads the page and scripts its dialog, `act` starts the action.
struct ActionCase {
    const char* name;
    QString path; // the POST of the action
    std::function<std::unique_ptr<PageState>(AdminRig&)> open;
    std::function<void(PageState&)> act;
};

template <class State>
std::unique_ptr<PageState> loadedPage(AdminRig& r, const std::function<void(State&)>& setup = {}) {
    return r.loaded<State>(setup);
}

const QList<ActionCase>& actionCases() {
    static const auto client = [](AdminClientDetailsState& s) { s.setClientId(DemoService::kClientId); };
    static const auto ticket = [](AdminTicketDetailsState& s) { s.setTicketId(701); };
    static const QList<ActionCase> cases = {
        {"grant days", "/admin/clients/42/grant-days",
         [](AdminRig& r) {
             r.dialogs().answer(QStringLiteral("confirm"), {{"value", "30"}});
             return loadedPage<AdminClientDetailsState>(r, client);
         },
         [](PageState& p) { as<AdminClientDetailsState>(p).grantDays(); }},
        {"device limit", "/admin/clients/42/max-devices",
         [](AdminRig& r) {
             r.dialogs().answer(QStringLiteral("confirm"), {{"value", "5"}});
             return loadedPage<AdminClientDetailsState>(r, client);
         },
         [](PageState& p) { as<AdminClientDetailsState>(p).setMaxDevices(); }},
        {"deactivate", "/admin/clients/42/deactivate",
         [](AdminRig& r) {
             r.dialogs().answer(QStringLiteral("confirm"));
             return loadedPage<AdminClientDetailsState>(r, client);
         },
         [](PageState& p) { as<AdminClientDetailsState>(p).deactivate(); }},
        {"reply", "/admin/tickets/701/messages",
         [](AdminRig& r) { return loadedPage<AdminTicketDetailsState>(r, ticket); },
         [](PageState& p) {
             auto& page = as<AdminTicketDetailsState>(p);
             page.setReplyText(QStringLiteral("Проверьте ещё раз"));
             page.reply();
         }},
        {"close ticket", "/admin/tickets/701/close",
         [](AdminRig& r) {
             r.dialogs().answer(QStringLiteral("confirm"));
             return loadedPage<AdminTicketDetailsState>(r, ticket);
         },
         [](PageState& p) { as<AdminTicketDetailsState>(p).close(); }},
        {"broadcast", "/admin/broadcast",
         [](AdminRig& r) {
             r.dialogs().answer(QStringLiteral("confirm"));
             auto page = r.made<AdminBroadcastScreenState>();
             page->start();
             page->setMessage(QStringLiteral("Плановые работы"));
             return std::unique_ptr<PageState>(std::move(page));
         },
         [](PageState& p) { as<AdminBroadcastScreenState>(p).send(); }},
        {"add administrator", "/admin/admins",
         [](AdminRig& r) {
             r.dialogs().answer(QStringLiteral("confirm"), {{"email", "new@zorvan.example"}});
             return loadedPage<AdminAdminsScreenState>(r);
         },
         [](PageState& p) { as<AdminAdminsScreenState>(p).addAdmin(); }},
        {"remove administrator",
         {}, // the path of the first removable administrator
         [](AdminRig& r) {
             r.dialogs().answer(QStringLiteral("confirm"));
             return loadedPage<AdminAdminsScreenState>(r);
         },
         [](PageState& p) {
             auto& page = as<AdminAdminsScreenState>(p);
             const auto admins = page.admins()->admins();
             for (int row = 0; row < admins.size(); ++row) {
                 if (admins[row].removable) {
                     page.removeAdmin(row);
                     return;
                 }
             }
         }},
    };
    return cases;
}

} // namespace

class TestAdminPageFrame : public QObject {
    Q_OBJECT
    std::unique_ptr<AdminRig> rig;

    // Closes the page while the service holds its answer, then lets the answer go and waits until the
    // client has taken it.
    void closeBeforeTheAnswer(std::unique_ptr<PageState>& state, const QString& path) {
        QVERIFY(waitFor([&] { return rig->service().heldAnswerCount() == 1; }));
        const int answered = rig->answered(path);
        QPointer<PageState> watch(state.get());
        state.reset();
        QVERIFY(!watch);
        rig->service().releaseAnswers();
        QVERIFY(waitFor([&] { return rig->answered(path) == answered + 1; }));
        rig->waitForReplies(); // the sanitizers catch a touch of the closed page
    }

private slots:
    void init() { rig = std::make_unique<AdminRig>(); }
    void cleanup() { rig.reset(); }

    void aFailedLoadAndItsRetry_data();
    void aFailedLoadAndItsRetry();
    void theNewestLoadWins_data();
    void theNewestLoadWins();
    void aLoadAnswerAfterThePageClosed_data();
    void aLoadAnswerAfterThePageClosed();
    void anActionAnswerAfterThePageClosed_data();
    void anActionAnswerAfterThePageClosed();
};

void TestAdminPageFrame::aFailedLoadAndItsRetry_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("firstStatus");
    QTest::addColumn<QByteArray>("firstBody");
    QTest::addColumn<QString>("firstText");
    QTest::addColumn<int>("laterStatus");
    QTest::addColumn<QByteArray>("laterBody");
    QTest::addColumn<QString>("laterText");
    const QByteArray unavailable = R"({"detail": "Сервис временно недоступен"})";
    const auto row = [](const char* name) -> QTestData& { return QTest::newRow(name) << pageIndex(name); };
    row("dashboard") << 503 << QByteArray(R"({"detail": "Статистика пересчитывается"})")
                     << "Статистика пересчитывается" << 500 << unavailable << "Сервис временно недоступен";
    QTest::newRow("dashboard, no detail and an answer without stats")
        << pageIndex("dashboard") << 500 << QByteArray(R"({"error": "boom"})")
        << "Не удалось загрузить статистику" << 200 << QByteArray(R"({"total_clients": 3})")
        << "Не удалось загрузить статистику";
    row("clients") << 500 << QByteArray(R"({"detail": "База недоступна"})") << "База недоступна" << 502
                   << QByteArray("<html>bad gateway</html>") << "Не удалось загрузить клиентов";
    row("client") << 404 << QByteArray(R"({"detail": "Клиент не найден"})") << "Клиент не найден" << 500
                  << QByteArray(R"({"detail": ["x"]})") << "Не удалось загрузить клиента";
    row("traffic") << 503 << QByteArray(R"({"detail": "Панели недоступны"})") << "Панели недоступны" << 502
                   << QByteArray("<html/>") << "Не удалось получить трафик";
    row("tickets") << 500 << QByteArray(R"({"detail": "База тикетов недоступна"})")
                   << "База тикетов недоступна" << 200 << QByteArray(R"({"open_count": "3"})")
                   << "Не удалось загрузить тикеты";
    row("ticket") << 404 << QByteArray(R"({"detail": "Тикет не найден"})") << "Тикет не найден" << 500
                  << unavailable << "Сервис временно недоступен";
    row("payments") << 500 << QByteArray(R"({"detail": "Касса недоступна"})") << "Касса недоступна" << 200
                    << QByteArray(R"({"months": {}})") << "Не удалось загрузить платежи";
    row("audit") << 500 << QByteArray(R"({"detail": "Журнал недоступен"})") << "Журнал недоступен" << 200
                 << QByteArray("{}") << "Не удалось загрузить журнал";
    row("administrators") << 503 << QByteArray(R"({"detail": "Нет связи с базой"})") << "Нет связи с базой"
                          << 500 << QByteArray("x") << "Не удалось загрузить администраторов";
}

// A first load that fails shows its failure in the service's words or the page's own; "Повторить"
// loads again; a later failure keeps what the page shows, its error text beside it.
void TestAdminPageFrame::aFailedLoadAndItsRetry() {
    QFETCH(int, page);
    QFETCH(int, firstStatus);
    QFETCH(QByteArray, firstBody);
    QFETCH(QString, firstText);
    QFETCH(int, laterStatus);
    QFETCH(QByteArray, laterBody);
    QFETCH(QString, laterText);
    const PageCase& c = pageCases()[page];
    rig->service().failNextRaw(c.path, 1, firstStatus, firstBody, "application/json");
    std::unique_ptr<PageState> state = c.make(*rig);
    const bool traffic = qstrcmp(c.name, "traffic") == 0;
    // Loading from the start; the traffic page sets its flag when the first load starts.
    QCOMPARE(state->look(), traffic ? PageState::Look::Empty : PageState::Look::Loading);
    state->start();
    AdminRig::waitForLoad(*state);
    QCOMPARE(state->look(), PageState::Look::Failed);
    QCOMPARE(state->errorText(), firstText);
    QVERIFY(rig->messages().texts().isEmpty());

    state->load(); // "Повторить"
    QCOMPARE(state->look(), PageState::Look::Loading);
    // The traffic page keeps its error text until a load succeeds.
    QCOMPARE(state->errorText().isEmpty(), !traffic);
    AdminRig::waitForLoad(*state);
    QCOMPARE(state->look(), PageState::Look::Content);
    QCOMPARE(state->errorText(), QString());
    const QString shown = c.shown(*state);

    rig->service().failNextRaw(c.path, 1, laterStatus, laterBody, "application/json");
    state->load();
    QCOMPARE(state->look(), PageState::Look::Content); // on screen during the reload, and after it
    AdminRig::waitForLoad(*state);
    QCOMPARE(state->look(), PageState::Look::Content);
    QCOMPARE(state->errorText(), laterText);
    QCOMPARE(c.shown(*state), shown);
    QVERIFY(rig->messages().texts().isEmpty());
    QCOMPARE(rig->gets(c.path), 3);
}

void TestAdminPageFrame::theNewestLoadWins_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("olderAnswersFirst");
    for (int i = 0; i < pageCases().size(); ++i) {
        const char* name = pageCases()[i].name;
        if (qstrcmp(name, "traffic") == 0)
            continue; // one load at a time there: its refresh is off while one runs
        QTest::addRow("%s, the older answer later", name) << i << false;
        QTest::addRow("%s, the older answer first", name) << i << true;
    }
}

// A pull or F5 while a load runs starts a second load: only the second one's answer counts, and the
// page stops loading only when that one has answered. The older load's answer is a failure, which
// must show nowhere. The second load goes to a second service, so each answer is released on its own.
void TestAdminPageFrame::theNewestLoadWins() {
    QFETCH(int, page);
    QFETCH(bool, olderAnswersFirst);
    const PageCase& c = pageCases()[page];
    rig->service().failNext(c.path, 1, 500, Json{{"detail", "Старый ответ"}});
    rig->service().holdAnswers(c.path);
    std::unique_ptr<PageState> state = c.make(*rig);
    state->start();
    QVERIFY(waitFor([&] { return rig->service().heldAnswerCount() == 1; }));
    if (olderAnswersFirst)
        rig->spareService().holdAnswers(c.path);
    state->setApi(&rig->spareApi());
    state->refresh();
    QVERIFY(state->loading());

    if (olderAnswersFirst) {
        QVERIFY(waitFor([&] { return rig->spareService().heldAnswerCount() == 1; }));
        rig->service().releaseAnswers();
        QVERIFY(waitFor([&] { return rig->answered(c.path) == 1; }));
        rig->waitForReplies();
        QVERIFY(state->loading());
        QCOMPARE(state->look(), PageState::Look::Loading);
        QCOMPARE(state->errorText(), QString());
        rig->spareService().releaseAnswers();
        AdminRig::waitForLoad(*state);
    } else {
        AdminRig::waitForLoad(*state);
        QCOMPARE(state->look(), PageState::Look::Content);
        rig->service().releaseAnswers();
        QVERIFY(waitFor([&] { return rig->answered(c.path) == 1; }));
        rig->waitForReplies();
    }
    QVERIFY(!state->loading());
    QCOMPARE(state->look(), PageState::Look::Content);
    QCOMPARE(state->errorText(), QString());
    QVERIFY(rig->messages().texts().isEmpty());
}

void TestAdminPageFrame::aLoadAnswerAfterThePageClosed_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("fails");
    for (int i = 0; i < pageCases().size(); ++i) {
        QTest::addRow("%s", pageCases()[i].name) << i << false;
        QTest::addRow("%s, failed", pageCases()[i].name) << i << true;
    }
}

// The page closes while its load waits for the answer; the answer then arrives (the service saw the
// request and answered it), finds no page, changes nothing and shows nothing.
void TestAdminPageFrame::aLoadAnswerAfterThePageClosed() {
    QFETCH(int, page);
    QFETCH(bool, fails);
    const PageCase& c = pageCases()[page];
    if (fails)
        rig->service().failNext(c.path, 1, 500, Json{{"detail", "Поздний отказ"}});
    rig->service().holdAnswers(c.path);
    std::unique_ptr<PageState> state = c.make(*rig);
    state->start();
    closeBeforeTheAnswer(state, c.path);
    QCOMPARE(rig->gets(c.path), 1);
    QVERIFY(rig->messages().texts().isEmpty());
    QVERIFY(rig->dialogs().questions().isEmpty());
}

void TestAdminPageFrame::anActionAnswerAfterThePageClosed_data() {
    QTest::addColumn<int>("action");
    QTest::addColumn<bool>("fails");
    for (int i = 0; i < actionCases().size(); ++i) {
        QTest::addRow("%s", actionCases()[i].name) << i << false;
        QTest::addRow("%s, refused", actionCases()[i].name) << i << true;
    }
}

// Each kind of action: its answer arrives after the page has closed. The service did the action, and
// the closed page shows no message, reloads nothing and does not break.
void TestAdminPageFrame::anActionAnswerAfterThePageClosed() {
    QFETCH(int, action);
    QFETCH(bool, fails);
    const ActionCase& c = actionCases()[action];
    std::unique_ptr<PageState> state = c.open(*rig);
    QString path = c.path;
    if (path.isEmpty()) {
        const auto admins = static_cast<AdminAdminsScreenState&>(*state).admins()->admins();
        const auto removable =
            std::find_if(admins.begin(), admins.end(), [](const auto& a) { return a.removable; });
        QVERIFY(removable != admins.end());
        path = QStringLiteral("/admin/admins/%1/delete").arg(*removable->id);
    }
    if (fails)
        rig->service().failNext(path, 1, 409, Json{{"detail", "Отказано"}}, "POST");
    rig->service().holdAnswers(path, "POST");
    rig->service().clearRequests();
    c.act(*state);
    QVERIFY(waitFor([&] { return rig->service().heldAnswerCount() == 1; }));
    QVERIFY(state->busy());
    closeBeforeTheAnswer(state, path);
    QCOMPARE(rig->service().requestCount("POST", path), 1);
    QCOMPARE(rig->service().requests().size(), 1); // no reload
    QVERIFY(rig->messages().texts().isEmpty());
}

#include "TestMain.h"
ZORVAN_TEST_GUILESS_MAIN(TestAdminPageFrame)
#include "tst_admin_page_frame.moc"
