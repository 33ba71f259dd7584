#include "AdminRig.h"

#include "features/admin/presentation/AdminAdminsScreenState.h"
#include "features/admin/presentation/AdminAuditScreenState.h"
#include "features/admin/presentation/AdminBroadcastScreenState.h"
#include "features/admin/presentation/AdminPaymentsScreenState.h"
#include "features/admin/presentation/AdminTicketDetailsState.h"
#include "features/admin/presentation/AdminTicketsScreenState.h"
#include "features/admin/presentation/AdminTrafficScreenState.h"

#include <QSignalSpy>
#include <QTest>

using namespace zorvan;
using zorvan::demo::DemoService;
using zorvan::test::processEventsFor;
using namespace std::chrono_literals;

namespace {

const QString trafficPath = QStringLiteral("/admin/traffic");
const QString ticketsPath = QStringLiteral("/admin/tickets");

} // namespace

// The admin traffic, tickets, broadcast, payments, audit and administrators pages' states against the
// demo service over real HTTP, signed in as the administrator.
class TestAdminServicePages : public QObject {
    Q_OBJECT
    std::unique_ptr<test::AdminRig> rig;

    std::unique_ptr<AdminTicketDetailsState> ticket(qint64 id) {
        return rig->loaded<AdminTicketDetailsState>([id](AdminTicketDetailsState& s) { s.setTicketId(id); });
    }

private slots:
    void init() { rig = std::make_unique<test::AdminRig>(QStringLiteral("/admin")); }
    void cleanup() { rig.reset(); }

    // ---- traffic

    void trafficShowsTheAnswer() {
        auto state = rig->made<AdminTrafficScreenState>();
        QVERIFY(!state->loading());
        state->start();
        QVERIFY(state->loading());
        QVERIFY(test::waitFor([&] { return !state->loading(); }));
        QVERIFY(state->hasAnswer());
        QVERIFY(state->summaryText().startsWith("Сейчас онлайн: "));
        QVERIFY(state->summaryText().contains(" · Общий трафик: "));
        QVERIFY(state->summaryText().endsWith(" ГБ"));
        QVERIFY(state->generatedText().startsWith("Данные на "));
        QVERIFY(!state->generatedText().endsWith("—"));
        QCOMPARE(state->errorLines().size(), 1); // the demo's unreachable node
        QVERIFY(state->clients()->count() > 10);
        const auto cards = state->clients()->rows();
        const auto anna = std::find_if(cards.begin(), cards.end(),
                                       [](const auto& c) { return c.clientId == DemoService::kClientId; });
        QVERIFY(anna != cards.end());
        QCOMPARE(anna->title, "Анна Смирнова");
        QVERIFY(anna->onlineLine().startsWith("Сейчас онлайн · "));
        QCOMPARE(anna->ipLine(), "IP: 2 · Лимит устройств: 3");
    }

    void trafficOfAnOddAnswer() {
        // Missing and mistyped keys never break the page.
        rig->service().failNext(trafficPath, 1, 200, Json::parse(R"({
            "summary": {"online_now": 2, "traffic_bytes": 1610612736},
            "generated_at": "не дата",
            "errors": ["Узел A недоступен", {"node": "b"}],
            "clients": [
                {"client_id": 7, "full_name": "", "email": "e@x", "online_now": true, "traffic_bytes": 536870912},
                {"client_id": 8, "email": "e@x", "online_now": "true", "ip_count": 3, "max_devices": 2},
                {"client_id": 9, "traffic_bytes": "много", "last_online_at": "2026-01-02T03:04:00"},
                {"client_id": "x"},
                5
            ]})"));
        auto state = rig->loaded<AdminTrafficScreenState>();
        QCOMPARE(state->summaryText(), "Сейчас онлайн: 2 · Общий трафик: 1.50 ГБ");
        QCOMPARE(state->generatedText(), "Данные на —");
        QCOMPARE(state->errorLines(), (QStringList{"Узел A недоступен", R"({"node":"b"})"}));
        const auto cards = state->clients()->rows();
        QCOMPARE(cards.size(), 5);
        QCOMPARE(cards[0].title, QString()); // a present empty name wins
        QCOMPARE(cards[0].onlineLine(), "Сейчас онлайн · 0.50 ГБ");
        QCOMPARE(cards[0].activityLine(), "Последняя активность: —");
        QCOMPARE(cards[0].ipLine(), "IP: — · Лимит устройств: —");
        QCOMPARE(cards[1].title, "e@x");
        QCOMPARE(cards[1].onlineLine(), "Сейчас офлайн · 0.00 ГБ");
        QCOMPARE(cards[1].ipLine(), "IP: 3 · Лимит устройств: 2");
        QCOMPARE(cards[2].title, "Клиент #9");
        QCOMPARE(cards[2].onlineLine(), "Сейчас офлайн · 0.00 ГБ");
        QCOMPARE(cards[2].activityLine(), "Последняя активность: 02.01.2026 03:04");
        QCOMPARE(cards[3].title, "Клиент #x");
        QVERIFY(!cards[3].clientId);
        QCOMPARE(cards[4].title, "Клиент #—");

        // "История" and "Открыть клиента" of a card without a numeric id do nothing.
        rig->service().clearRequests();
        state->showHistory(3);
        state->openClient(3);
        processEventsFor(200ms * test::slowdown);
        QVERIFY(rig->service().requests().isEmpty());
        QCOMPARE(rig->router().currentPath(), "/admin");
        QVERIFY(rig->dialogs().questions().isEmpty());
    }

    void trafficWithoutErrorsOrSummary() {
        rig->service().failNext(trafficPath, 1, 200, Json::parse(R"({"clients": []})"));
        auto state = rig->loaded<AdminTrafficScreenState>();
        QCOMPARE(state->errorLines(), QStringList());
        QCOMPARE(state->summaryText(), "Сейчас онлайн: — · Общий трафик: 0.00 ГБ");
        QCOMPARE(state->clients()->count(), 0);
    }

    // F5, Ctrl+R and the refresh button do nothing while a load runs, and neither does a direct load.
    void trafficRefreshDuringALoadSendsNothing() {
        rig->service().holdAnswers(trafficPath);
        auto state = rig->made<AdminTrafficScreenState>();
        QVERIFY(state->refreshEnabled());
        state->start();
        QVERIFY(!state->refreshEnabled());
        state->refresh();
        state->load();
        QVERIFY(test::waitFor([&] { return rig->service().heldAnswerCount() == 1; }));
        rig->service().releaseAnswers();
        QVERIFY(test::waitFor([&] { return !state->loading(); }));
        rig->waitForReplies();
        QCOMPARE(rig->gets(trafficPath), 1);
        QVERIFY(state->refreshEnabled());
        state->refresh();
        QVERIFY(test::waitFor([&] { return rig->gets(trafficPath) == 2; }));
    }

    void trafficHistory() {
        auto state = rig->loaded<AdminTrafficScreenState>();
        const auto cards = state->clients()->rows();
        const int row = int(std::find_if(cards.begin(), cards.end(),
                                         [](const auto& c) { return c.clientId == DemoService::kClientId; }) -
                            cards.begin());
        rig->dialogs().answer(QStringLiteral("close"));
        state->showHistory(row);
        QVERIFY(test::waitFor(
            [&] { return rig->dialogs().questions().size() == 1 && rig->dialogs().openQuestions() == 0; }));
        const DialogRequest& asked = rig->dialogs().questions()[0];
        QCOMPARE(asked.title, "История активности");
        QCOMPARE(asked.buttons.size(), 1);
        QCOMPARE(asked.buttons[0].label, "Закрыть");
        const QStringList items = asked.text.split("\n\n");
        QCOMPARE(items.size(), 12);
        QVERIFY(items[0].contains(" · онлайн\nIP: ") || items[0].contains(" · офлайн\nIP: "));
        QVERIFY(items[0].contains(", лимит: 3"));
        QCOMPARE(rig->service().requests("GET", "/admin/clients/42/traffic-history").size(), 1);

        // An empty history, an exceeded limit, and a failed request (a message, no dialog).
        const QString path = QStringLiteral("/admin/clients/42/traffic-history");
        rig->service().failNext(path, 1, 200, Json::parse(R"({"history": []})"));
        rig->dialogs().answer(QStringLiteral("close"));
        test::runTask(state->_history(42));
        QCOMPARE(rig->dialogs().questions().last().text, "История пока пуста");
        rig->service().failNext(path, 1, 200, Json::parse(R"({"history": [
            {"observed_at": "2026-03-01T10:00:00", "online": true, "ip_count": 4, "max_devices": 3, "exceeded": true},
            {"observed_at": "2026-03-01T12:00:00", "online": 1, "ip_count": 0, "max_devices": 3, "exceeded": "true"}]})"));
        rig->dialogs().answer(QStringLiteral("close"));
        test::runTask(state->_history(42));
        QCOMPARE(rig->dialogs().questions().last().text,
                 "01.03.2026 10:00 · онлайн\nIP: 4, лимит: 3 — превышение\n\n"
                 "01.03.2026 12:00 · офлайн\nIP: 0, лимит: 3");
        const int asked3 = int(rig->dialogs().questions().size());
        rig->service().failNext(path, 1, 500, Json{{"detail", "Нет данных панели"}});
        test::runTask(state->_history(42));
        rig->service().failNext(path, 1, 200, Json::parse(R"({"history": [1]})"));
        test::runTask(state->_history(42));
        QCOMPARE(rig->dialogs().questions().size(), asked3);
        QCOMPARE(rig->messages().texts(), (QStringList{"Нет данных панели", "Не удалось загрузить историю"}));
    }

    void trafficOpensTheClient() {
        auto state = rig->loaded<AdminTrafficScreenState>();
        state->openClient(0);
        QCOMPARE(rig->router().currentPath(),
                 "/admin/clients/" + QString::number(*state->clients()->rows()[0].clientId));
        QVERIFY(rig->router().canPop());
    }

    void theDemoTrafficMovesOn() {
        demo::DemoStore& store = rig->service().store();
        const QDateTime start = QDateTime::currentDateTimeUtc();
        store.advanceTraffic(start);
        const demo::Account anna = *store.account(DemoService::kClientId);
        QVERIFY(anna.traffic.onlineNow);
        store.advanceTraffic(start.addSecs(1800));
        const demo::Account& later = *store.account(DemoService::kClientId);
        QVERIFY(later.traffic.bytes > anna.traffic.bytes || !later.traffic.onlineNow);
        int onlineLater = 0, grown = 0;
        for (const auto& [id, a] : store.accounts())
            onlineLater += a.traffic.onlineNow ? 1 : 0;
        for (const auto& [id, a] : store.accounts())
            grown += a.traffic.history.size() > 12 ? 1 : 0;
        QVERIFY(grown > 0); // some came online or went offline, with an observation
        QVERIFY(onlineLater > 0);
    }

    // ---- tickets list

    void ticketsOpenFilteredOnOpen() {
        auto state = rig->made<AdminTicketsScreenState>();
        QCOMPARE(state->title(), "Тикеты");
        QCOMPARE(state->look(), PageState::Look::Loading);
        state->start();
        QVERIFY(test::waitFor([&] { return !state->loading(); }));
        QCOMPARE(state->filter(), "open");
        QCOMPARE(rig->service().requests("GET", ticketsPath)[0].queryItem("status"), "open");
        QCOMPARE(state->look(), PageState::Look::Content);
        const qint64 open = state->page()->openCount;
        QCOMPARE(state->title(), "Тикеты · открытых: " + QString::number(open));
        QCOMPARE(state->tickets()->count(), open);
        for (const auto& e : state->tickets()->entries()) {
            QCOMPARE(e.badgeLabel, "Открыт");
            QVERIFY(!e.badgePositive);
        }

        // "Все" sends no status; the title still counts the open tickets only.
        state->selectFilter("");
        QCOMPARE(state->filter(), QString());
        QVERIFY(test::waitFor([&] { return !state->loading(); }));
        const auto all = rig->service().requests("GET", ticketsPath);
        QCOMPARE(all.size(), 2);
        QVERIFY(!all[1].query.contains("status"));
        QVERIFY(state->tickets()->count() > open);
        QCOMPARE(state->title(), "Тикеты · открытых: " + QString::number(open));

        // Tapping the selected chip reloads with the same filter.
        state->selectFilter("closed");
        QVERIFY(test::waitFor([&] { return !state->loading(); }));
        state->selectFilter("closed");
        QVERIFY(test::waitFor([&] { return !state->loading() && rig->gets(ticketsPath) == 4; }));
        QCOMPARE(rig->service().requests("GET", ticketsPath)[3].queryItem("status"), "closed");
        QCOMPARE(state->title(), "Тикеты · открытых: " + QString::number(open));
    }

    void ticketCards_data() {
        QTest::addColumn<QByteArray>("ticket");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<bool>("positive");
        QTest::newRow("answered") << QByteArray(
                                         R"({"id": 5, "client_id": 9, "subject": "VPN", "status": "answered",
            "created_at": "2026-02-01T08:00:00", "last_message_at": "2026-02-03T09:30:00",
            "client": {"id": 9, "full_name": "  Ольга  ", "email": "o@x"}})")
                                  << "#5 · VPN"
                                  << "Ольга · 03.02.2026 09:30"
                                  << "Отвечен" << true;
        QTest::newRow("no client, no last message")
            << QByteArray(R"({"id": 6, "client_id": 77, "subject": "Оплата",
            "created_at": "2026-02-01T08:00:00"})")
            << "#6 · Оплата"
            << "Клиент #77 · 01.02.2026 08:00"
            << "Открыт" << false;
        QTest::newRow("client that is not an object") << QByteArray(R"({"id": 7, "client_id": 78, "client": 3,
            "status": "closed"})") << "#7 · "
                                                      << "Клиент #78 · —"
                                                      << "Закрыт" << true;
        QTest::newRow("unknown status") << QByteArray(R"({"id": 8, "client_id": 1, "status": "escalated",
            "client": {"id": 1, "email": "a@b"}})")
                                        << "#8 · "
                                        << "a@b · —"
                                        << "escalated" << true;
    }
    void ticketCards() {
        QFETCH(QByteArray, ticket);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(QString, badge);
        QFETCH(bool, positive);
        const AdminEntryListModel::Entry e =
            AdminTicketsScreenState::ticketEntry(AdminTicket::fromJson(Json::parse(ticket.constData())));
        QCOMPARE(e.title, title);
        QCOMPARE(e.subtitle, subtitle);
        QCOMPARE(e.badgeLabel, badge);
        QCOMPARE(e.badgePositive, positive);
    }

    // The title counts the open tickets once a page of tickets has been loaded, an empty one too.
    void ticketsTitleWithoutAndWithAPage() {
        rig->service().failNext(ticketsPath, 1, 500, Json{{"detail", "База тикетов недоступна"}});
        auto state = rig->loaded<AdminTicketsScreenState>();
        QCOMPARE(state->look(), PageState::Look::Failed);
        QCOMPARE(state->title(), "Тикеты");
        rig->service().failNext(ticketsPath, 1, 200, Json::parse(R"({"open_count": 0, "tickets": []})"));
        test::runTask(state->_load());
        QCOMPARE(state->look(), PageState::Look::Empty);
        QCOMPARE(state->title(), "Тикеты · открытых: 0");
    }

    // A filter tap during a load: the older answer (of "open"), arriving after the newer one, is
    // dropped. The tap's load goes to a second service, so the first one's answer is held apart.
    void aFilterTapDuringALoadShowsTheNewerAnswer() {
        rig->service().holdAnswers(ticketsPath);
        auto state = rig->made<AdminTicketsScreenState>();
        state->start();
        QVERIFY(test::waitFor([&] { return rig->service().heldAnswerCount() == 1; }));
        state->setApi(&rig->spareApi());
        state->selectFilter("closed");
        QVERIFY(test::waitFor([&] { return !state->loading(); }));
        rig->service().releaseAnswers();
        QVERIFY(test::waitFor([&] { return rig->answered(ticketsPath) == 1; }));
        rig->waitForReplies();
        QVERIFY(!state->tickets()->entries().isEmpty());
        for (const auto& e : state->tickets()->entries())
            QCOMPARE(e.badgeLabel, "Закрыт");
        QCOMPARE(state->filter(), "closed");
    }

    void comingBackFromATicketReloads() {
        auto state = rig->loaded<AdminTicketsScreenState>();
        state->selectFilter("answered");
        QVERIFY(test::waitFor([&] { return !state->loading(); }));
        rig->service().clearRequests();
        const qint64 id = state->page()->tickets[0].id;
        state->openTicket(0);
        QCOMPARE(rig->router().currentPath(), "/admin/tickets/" + QString::number(id));
        processEventsFor(200ms * test::slowdown); // nothing loads while the ticket is open
        QCOMPARE(rig->gets(ticketsPath), 0);
        rig->router().pop();
        QVERIFY(test::waitFor([&] { return rig->gets(ticketsPath) == 1; }));
        QCOMPARE(rig->service().requests("GET", ticketsPath)[0].queryItem("status"), "answered");
    }

    // ---- ticket details

    void conversation() {
        auto state = ticket(701);
        QCOMPARE(state->title(), "Тикет #701");
        QCOMPARE(state->look(), PageState::Look::Content);
        QCOMPARE(state->subjectText(), "Не подключается сервер в Германии");
        QVERIFY(state->headerSubtitle().startsWith("Анна Смирнова · создан "));
        QCOMPARE(state->badgeLabel(), "Отвечен");
        QVERIFY(state->badgePositive());
        QVERIFY(state->canClose());
        QVERIFY(!state->isClosed());
        const auto messagesShown = state->messages()->messages();
        QCOMPARE(messagesShown.size(), 2);
        QCOMPARE(AdminTicketMessageModel::author(messagesShown[0]), "Клиент");
        QCOMPARE(AdminTicketMessageModel::author(messagesShown[1]), "Поддержка");
        QVERIFY(messagesShown[1].isFromAdmin());
    }

    void reply() {
        auto state = ticket(701);
        const QString path = QStringLiteral("/admin/tickets/701/messages");
        state->setReplyText("  \n ");
        test::runTask(state->_reply());
        QCOMPARE(rig->service().requestCount("POST", path), 0);
        QVERIFY(!state->busy());

        rig->service().holdAnswers(path);
        state->setReplyText(" ok ");
        state->reply();
        QVERIFY(state->busy());
        QVERIFY(test::waitFor([&] { return rig->service().heldAnswerCount() == 1; }));
        QVERIFY(state->busy());
        rig->service().releaseAnswers();
        QVERIFY(test::waitFor([&] { return !state->busy(); }));
        QCOMPARE(test::sentBody(rig->service().requests("POST", path)[0]), R"({"message":"ok"})");
        QCOMPARE(state->replyText(), QString());
        QCOMPARE(state->messages()->count(), 3);
        QCOMPARE(state->messages()->messages().last().body, "ok");
        QVERIFY(state->messages()->messages().last().isFromAdmin());
        QVERIFY(rig->messages().texts().isEmpty());

        // A failed reply keeps the text and shows one message.
        rig->service().failNext(path, 1, 400, Json{{"detail", "Ответ слишком длинный"}});
        state->setReplyText("Второй ответ");
        test::runTask(state->_reply());
        QCOMPARE(state->replyText(), "Второй ответ");
        QCOMPARE(rig->messages().texts(), QStringList{"Ответ слишком длинный"});
        rig->service().failNextRaw(path, 1, 500, "oops");
        test::runTask(state->_reply());
        QCOMPARE(rig->messages().last(), "Не удалось отправить ответ");
        QVERIFY(!state->busy());
    }

    void theClientSeesTheAnswer() {
        auto state = ticket(701);
        state->setReplyText("Проверьте ещё раз, пожалуйста");
        test::runTask(state->_reply());
        QVERIFY(rig->messages().texts().isEmpty());
        const demo::Account* anna = rig->service().store().account(DemoService::kClientId);
        QVERIFY(anna);
        const auto& last = anna->tickets.front().messages.back();
        QCOMPARE(last.body, "Проверьте ещё раз, пожалуйста");
        QCOMPARE(last.authorRole, "support");
    }

    void closeTicket() {
        auto state = ticket(701);
        const QString path = QStringLiteral("/admin/tickets/701/close");
        rig->dialogs().answer(QStringLiteral("cancel"));
        test::runTask(state->_close());
        const DialogRequest& asked = rig->dialogs().questions()[0];
        QCOMPARE(asked.title, "Закрыть тикет?");
        QCOMPARE(asked.text, "Клиент получит уведомление. Ответ клиента снова откроет тикет.");
        QCOMPARE(asked.buttons[0].label, "Отмена");
        QCOMPARE(asked.buttons[1].label, "Закрыть тикет");
        QCOMPARE(asked.buttons[1].role, DialogButton::Role::Primary);
        QCOMPARE(rig->service().requestCount("POST", path), 0);

        rig->service().failNext(path, 1, 409, Json{{"detail", "Тикет уже закрыт"}});
        rig->dialogs().answer(QStringLiteral("confirm"));
        test::runTask(state->_close());
        QCOMPARE(rig->messages().texts(), QStringList{"Тикет уже закрыт"});
        QVERIFY(state->canClose());

        rig->dialogs().answer(QStringLiteral("confirm"));
        test::runTask(state->_close());
        QCOMPARE(rig->messages().last(), "Тикет закрыт");
        QVERIFY(state->isClosed());
        QVERIFY(!state->canClose());
        QCOMPARE(state->badgeLabel(), "Закрыт");
        QVERIFY(state->closedNote().startsWith("Тикет закрыт "));
        QVERIFY(state->closedNote().endsWith(". Ответ клиента откроет его снова."));
        QVERIFY(!state->closedNote().contains("—"));
        QVERIFY(!state->busy());
    }

    void theSeededClosedTicketSaysWhenItClosed() {
        auto state = ticket(704);
        QVERIFY(state->isClosed());
        QVERIFY(state->closedNote().startsWith("Тикет закрыт "));
        QVERIFY(!state->closedNote().contains("—"));
    }

    void aClosedTicketWithoutClient() {
        rig->service().failNext("/admin/tickets/9", 1, 200, Json::parse(R"({
            "ticket": {"id": 9, "client_id": 314, "subject": "Старое", "status": "closed",
                       "created_at": "2026-01-05T10:00:00", "closed_at": "2026-01-06T11:30:00"},
            "messages": [{"id": 1, "body": "Вопрос"}, 2, {"id": 3, "author_role": "admin", "body": "Ответ"},
                         {"id": 4, "author_role": "Admin", "body": "?"}]})"));
        auto state = ticket(9);
        QVERIFY(state->isClosed());
        QVERIFY(!state->canClose());
        QCOMPARE(state->headerSubtitle(), "Клиент #314 · создан 05.01.2026 10:00");
        QCOMPARE(state->closedNote(), "Тикет закрыт 06.01.2026 11:30. Ответ клиента откроет его снова.");
        const auto shown = state->messages()->messages();
        QCOMPARE(shown.size(), 3);
        QVERIFY(!shown[0].isFromAdmin());
        QVERIFY(shown[1].isFromAdmin());
        QVERIFY(!shown[2].isFromAdmin());
    }

    void ticketLoadFailures() {
        rig->service().failNext("/admin/tickets/701", 1, 404, Json{{"detail", "Тикет не найден"}});
        auto state = ticket(701);
        QCOMPARE(state->look(), PageState::Look::Failed);
        QVERIFY(!state->canClose());
        test::runTask(state->_load());
        QCOMPARE(state->look(), PageState::Look::Content);

        // A reply whose reload fails: no message, the conversation stays.
        rig->service().failNext("/admin/tickets/701", 1, 500);
        state->setReplyText("ещё");
        test::runTask(state->_reply());
        QVERIFY(rig->messages().texts().isEmpty());
        QCOMPARE(state->look(), PageState::Look::Content);
        QCOMPARE(state->replyText(), QString());
        QCOMPARE(state->messages()->count(), 2);
    }
    // ---- broadcast

    void broadcastNeedsThreeCharacters_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("ab") << "ab";
        QTest::newRow("ab between blanks") << "  ab \n";
        QTest::newRow("empty") << "";
    }
    void broadcastNeedsThreeCharacters() {
        QFETCH(QString, text);
        auto state = rig->made<AdminBroadcastScreenState>();
        state->setMessage(text);
        test::runTask(state->_send());
        QCOMPARE(rig->messages().texts(), QStringList{"Сообщение должно быть не короче 3 символов"});
        QVERIFY(rig->dialogs().questions().isEmpty());
        QCOMPARE(state->message(), text);
    }

    void broadcastToActiveClients() {
        auto state = rig->made<AdminBroadcastScreenState>();
        QCOMPARE(state->audience(), "all");
        state->setAudience("everyone"); // not an audience
        QCOMPARE(state->audience(), "all");
        state->setAudience("active");
        state->setMessage("  Плановые работы в 03:00  ");

        rig->dialogs().answer(QStringLiteral("cancel"));
        test::runTask(state->_send());
        QCOMPARE(rig->dialogs().questions()[0].title, "Отправить рассылку?");
        QCOMPARE(rig->dialogs().questions()[0].text, "Сообщение уйдёт только клиентам с активным доступом.");
        QCOMPARE(rig->dialogs().questions()[0].buttons[1].label, "Отправить");
        QCOMPARE(rig->dialogs().questions()[0].buttons[1].role, DialogButton::Role::Primary);
        QCOMPARE(rig->service().requestCount("POST", "/admin/broadcast"), 0);

        rig->service().holdAnswers("/admin/broadcast");
        rig->dialogs().answer(QStringLiteral("confirm"));
        state->send();
        QVERIFY(test::waitFor([&] { return rig->service().heldAnswerCount() == 1; }));
        QVERIFY(state->busy());
        QVERIFY(!state->hasResult());
        rig->service().releaseAnswers();
        QVERIFY(test::waitFor([&] { return !state->busy(); }));
        QCOMPARE(test::sentBody(rig->service().requests("POST", "/admin/broadcast")[0]),
                 R"({"message":"Плановые работы в 03:00","audience":"active"})");
        QVERIFY(state->hasResult());
        QVERIFY(state->result()->total > 0);
        QCOMPARE(state->result()->sent + state->result()->failed, state->result()->total);
        QCOMPARE(state->message(), QString());
        QVERIFY(rig->messages().texts().isEmpty());
    }

    void broadcastToAllAsksWithItsText() {
        QCOMPARE(AdminBroadcastScreenState::_confirmationText("all"),
                 "Сообщение уйдёт всем клиентам с Telegram.");
        auto state = rig->made<AdminBroadcastScreenState>();
        state->setMessage("abc");
        rig->dialogs().answer(QStringLiteral("confirm"));
        test::runTask(state->_send());
        QCOMPARE(rig->dialogs().questions()[0].text, "Сообщение уйдёт всем клиентам с Telegram.");
        QCOMPARE(test::sentBody(rig->service().requests("POST", "/admin/broadcast")[0]),
                 R"({"message":"abc","audience":"all"})");
    }

    void broadcastResultLine() {
        rig->service().failNext("/admin/broadcast", 1, 200,
                                Json{{"sent", 95}, {"failed", 5}, {"total", 100}});
        auto state = rig->made<AdminBroadcastScreenState>();
        state->setMessage("Новость");
        rig->dialogs().answer(QStringLiteral("confirm"));
        test::runTask(state->_send());
        QCOMPARE(state->resultText(), "Доставлено: 95 из 100, ошибок: 5.");
    }

    void failedBroadcastKeepsTheText() {
        auto state = rig->made<AdminBroadcastScreenState>();
        rig->service().failNext("/admin/broadcast", 1, 200, Json{{"sent", 1}, {"failed", 0}, {"total", 1}});
        state->setMessage("Первое");
        rig->dialogs().answer(QStringLiteral("confirm"));
        test::runTask(state->_send());
        QVERIFY(state->hasResult());

        rig->service().failNext("/admin/broadcast", 1, 429, Json{{"detail", "Слишком часто"}});
        state->setMessage("Второе");
        rig->dialogs().answer(QStringLiteral("confirm"));
        test::runTask(state->_send());
        QCOMPARE(rig->messages().texts(), QStringList{"Слишком часто"});
        QCOMPARE(state->message(), "Второе");
        QVERIFY(!state->hasResult()); // the earlier result went when this sending started
        QVERIFY(!state->busy());

        rig->service().failNextRaw("/admin/broadcast", 1, 504, "");
        rig->dialogs().answer(QStringLiteral("confirm"));
        test::runTask(state->_send());
        QCOMPARE(rig->messages().last(), "Не удалось отправить рассылку");
    }

    // An edit that would pass 4000 characters is refused whole: nothing is cut from the end, and no
    // character made of two code units is split.
    void broadcastFieldRefusesEditsPastTheLimit_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("edited");
        QTest::addColumn<QString>("kept");
        const QString full = QString(3999, QLatin1Char('x')) + QLatin1Char('.');
        const QString emoji = QStringLiteral("\U0001F600");
        QTest::newRow("a paste into an empty field")
            << QString() << QString(4001, QLatin1Char('x')) << QString();
        QTest::newRow("typing in the middle of a full field")
            << full << full.left(10) + QStringLiteral("ab") + full.mid(10) << full;
        QTest::newRow("an emoji one short of the limit")
            << QString(3999, QLatin1Char('x')) << QString(3999, QLatin1Char('x')) + emoji
            << QString(3999, QLatin1Char('x'));
        QTest::newRow("an emoji up to the limit")
            << QString(3998, QLatin1Char('x')) << QString(3998, QLatin1Char('x')) + emoji
            << QString(3998, QLatin1Char('x')) + emoji;
        QTest::newRow("deleting from a full field") << full << full.left(3999) << full.left(3999);
    }
    void broadcastFieldRefusesEditsPastTheLimit() {
        QFETCH(QString, before);
        QFETCH(QString, edited);
        QFETCH(QString, kept);
        AdminBroadcastScreenState state;
        state.setMessage(before);
        QCOMPARE(state.message(), before);
        QSignalSpy told(&state, &AdminBroadcastScreenState::messageChanged);
        state.setMessage(edited);
        QCOMPARE(state.message(), kept);
        QCOMPARE(state.counterText(), QStringLiteral("%1/4000").arg(kept.size()));
        // Changed or refused, the field is told to show the kept text.
        QCOMPARE(told.count(), 1);
    }

    // ---- payments

    void monthSubtitles_data() {
        QTest::addColumn<QByteArray>("month");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("897") << QByteArray(R"({"month": "2026-03", "count": 3, "total": 897})")
                             << "3 платеж(ей) · 897 ₽";
        QTest::newRow("897.5") << QByteArray(R"({"month": "2026-03", "count": 3, "total": 897.5})")
                               << "3 платеж(ей) · 897.50 ₽";
        QTest::newRow("nothing") << QByteArray(R"({"month": "2026-03"})") << "0 платеж(ей) · 0 ₽";
    }
    void monthSubtitles() {
        QFETCH(QByteArray, month);
        QFETCH(QString, subtitle);
        QCOMPARE(AdminPaymentsScreenState::_monthSubtitle(
                     AdminPaymentsMonth::fromJson(Json::parse(month.constData()))),
                 subtitle);
    }

    void paymentEntries_data() {
        QTest::addColumn<QByteArray>("payment");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("named") << QByteArray(
                                      R"({"amount": 299, "months": 1, "client_id": 4, "client_name": " Анна ",
            "created_at": "2026-03-04T05:06:00"})")
                               << "299 ₽ · 1 мес."
                               << "Анна · 04.03.2026 05:06";
        QTest::newRow("without months")
            << QByteArray(R"({"amount": 149.5, "client_email": "a@b"})") << "149.50 ₽ · — мес."
            << "a@b · —";
        QTest::newRow("telegram only")
            << QByteArray(R"({"amount": 0, "months": 12, "client_telegram_id": "77"})")
            << "0 ₽ · 12 мес."
            << "TG 77 · —";
        QTest::newRow("id only") << QByteArray(R"({"client_id": 15})") << "0 ₽ · — мес."
                                 << "Клиент #15 · —";
    }
    void paymentEntries() {
        QFETCH(QByteArray, payment);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        const auto entry = AdminPaymentsScreenState::paymentEntry(
            AdminMonthPayment::fromJson(Json::parse(payment.constData())));
        QCOMPARE(entry.title, title);
        QCOMPARE(entry.subtitle, subtitle);
    }

    void aMonthLoadsOnceUntilAPullDown() {
        auto state = rig->loaded<AdminPaymentsScreenState>();
        QCOMPARE(state->look(), PageState::Look::Content);
        QVERIFY(state->months()->count() >= 2);
        const QString key = state->months()->months()[0].key;
        auto monthGets = [&] { return rig->service().requests("GET", "/admin/payments").size(); };

        state->toggleMonth(0);
        QVERIFY(state->months()->months()[0].expanded);
        QVERIFY(!state->months()->months()[0].loaded);
        QVERIFY(test::waitFor([&] { return state->months()->months()[0].loaded; }));
        QCOMPARE(rig->service().requests("GET", "/admin/payments")[0].queryItem("month"), key);
        QVERIFY(!state->months()->months()[0].payments.isEmpty());
        state->toggleMonth(0);
        QVERIFY(!state->months()->months()[0].expanded);
        state->toggleMonth(0);
        processEventsFor(200ms * test::slowdown);
        QCOMPARE(monthGets(), 1);
        QVERIFY(state->months()->months()[0].loaded);

        // The pull-down empties the cache: the open month fetches again, and so does a reopened one.
        state->toggleMonth(1);
        QVERIFY(test::waitFor([&] { return state->months()->months()[1].loaded; }));
        state->toggleMonth(1);
        QCOMPARE(monthGets(), 2);
        test::runTask(state->_refresh());
        QCOMPARE(rig->gets("/admin/payments/months"), 2);
        QVERIFY(test::waitFor([&] { return state->months()->months()[0].loaded; }));
        QCOMPARE(monthGets(), 3);
        QVERIFY(!state->isCached(state->months()->months()[1].key));
        state->toggleMonth(1);
        QVERIFY(test::waitFor([&] { return state->months()->months()[1].loaded; }));
        QCOMPARE(monthGets(), 4);

        // "Повторить" loads the months without emptying the cache.
        test::runTask(state->_load());
        QVERIFY(state->isCached(key));
    }

    void aFailedMonthTriesAgainWhenReopened() {
        auto state = rig->loaded<AdminPaymentsScreenState>();
        rig->service().failNext("/admin/payments", 1, 500, Json{{"detail", "Отчёт не готов"}});
        state->toggleMonth(0);
        QVERIFY(test::waitFor([&] { return !rig->messages().texts().isEmpty(); }));
        QCOMPARE(rig->messages().texts(), QStringList{"Отчёт не готов"});
        QVERIFY(state->months()->months()[0].expanded);
        QVERIFY(!state->months()->months()[0].loaded);
        state->toggleMonth(0);
        rig->service().failNext("/admin/payments", 1, 200, Json::parse(R"({"month": 5, "payments": []})"));
        state->toggleMonth(0);
        QVERIFY(test::waitFor([&] { return rig->messages().texts().size() == 2; }));
        QCOMPARE(rig->messages().last(), "Не удалось загрузить месяц");
        state->toggleMonth(0);
        state->toggleMonth(0);
        QVERIFY(test::waitFor([&] { return state->months()->months()[0].loaded; }));
        QCOMPARE(rig->service().requests("GET", "/admin/payments").size(), 3);
    }

    void noPaymentsYet() {
        auto state = rig->loaded<AdminPaymentsScreenState>();
        QCOMPARE(state->look(), PageState::Look::Content);
        rig->service().failNext("/admin/payments/months", 1, 200, Json::parse(R"({"months": []})"));
        test::runTask(state->_load());
        QCOMPARE(state->look(), PageState::Look::Empty);
    }

    // ---- audit log

    void auditEntries_data() {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("grant_days")
            << QByteArray(R"({"action": "grant_days", "admin": "root", "target_client_id": 42,
            "details": "30", "created_at": "2026-04-05T06:07:00"})")
            << "add_circle_outline"
            << "Выдача дней"
            << "root · клиент #42 · 30 · 05.04.2026 06:07";
        QTest::newRow("unknown code")
            << QByteArray(R"({"action": "export", "admin": "root", "details": "  "})") << "history"
            << "export"
            << "root · —";
        QTest::newRow("case matters") << QByteArray(R"({"action": "Broadcast", "admin": "a"})") << "history"
                                      << "Broadcast"
                                      << "a · —";
        QTest::newRow("no actor") << QByteArray(R"({"action": "admin_remove", "details": " email=x@y "})")
                                  << "admin_panel_settings"
                                  << "Удалён админ"
                                  << "— · email=x@y · —";
    }
    void auditEntries() {
        QFETCH(QByteArray, entry);
        QFETCH(QString, icon);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        const auto e =
            AdminAuditScreenState::auditEntry(AdminAuditEntry::fromJson(Json::parse(entry.constData())));
        QCOMPARE(e.icon, icon);
        QCOMPARE(e.title, title);
        QCOMPARE(e.subtitle, subtitle);
        QCOMPARE(e.badgeLabel, QString());
    }

    void actionTable() {
        const QList<std::array<const char*, 3>> table = {
            {"grant_days", "Выдача дней", "add_circle_outline"},
            {"deactivate", "Отключение доступа", "block"},
            {"set_max_devices", "Лимит устройств", "devices"},
            {"broadcast", "Рассылка", "campaign"},
            {"ticket_reply", "Ответ в тикете", "reply"},
            {"ticket_close", "Закрытие тикета", "task_alt"},
            {"admin_add", "Добавлен админ", "admin_panel_settings"},
            {"admin_remove", "Удалён админ", "admin_panel_settings"}};
        for (const auto& [code, label, icon] : table) {
            QCOMPARE(AdminAuditScreenState::_actionLabel(code), QString::fromUtf8(label));
            QCOMPARE(AdminAuditScreenState::_actionIcon(code), QString::fromLatin1(icon));
        }
        QCOMPARE(AdminAuditScreenState::_actionLabel(" grant_days"), " grant_days");
        QCOMPARE(AdminAuditScreenState::_actionIcon(""), "history");
    }

    void auditListsWhatAdministratorsDid() {
        auto state = rig->loaded<AdminAuditScreenState>();
        QCOMPARE(state->look(), PageState::Look::Content);
        const int before = state->entries()->count();
        // A reply lands in the log, newest first.
        auto t = ticket(701);
        t->setReplyText("Готово");
        test::runTask(t->_reply());
        test::runTask(state->_load());
        QCOMPARE(state->entries()->count(), before + 1);
        QCOMPARE(state->entries()->entries()[0].title, "Ответ в тикете");
        QVERIFY(state->entries()->entries()[0].subtitle.startsWith(DemoService::adminEmail() +
                                                                   " · клиент #42 · "));

        rig->service().failNext("/admin/audit", 1, 500);
        test::runTask(state->_load());
        QCOMPARE(state->look(), PageState::Look::Content);
        rig->service().failNext("/admin/audit", 1, 200, Json::parse(R"({"entries": []})"));
        test::runTask(state->_load());
        QCOMPARE(state->look(), PageState::Look::Empty);
        rig->service().failNext("/admin/audit", 1, 500, Json{{"detail", "Журнал недоступен"}});
        test::runTask(state->_load());
        QCOMPARE(state->look(), PageState::Look::Failed);
        QCOMPARE(state->errorText(), "Журнал недоступен");
        rig->service().failNext("/admin/audit", 1, 200, Json::parse("{}"));
        test::runTask(state->_load());
        QCOMPARE(state->errorText(), "Не удалось загрузить журнал");
    }

    // ---- administrators

    void administratorCards_data() {
        QTest::addColumn<QByteArray>("admin");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("env with a comment")
            << QByteArray(R"({"email": "root@x", "source": "env", "comment": "владелец"})") << "shield"
            << "root@x"
            << "из .env (нельзя удалить)";
        QTest::newRow("db with comment and time")
            << QByteArray(
                   R"({"id": 3, "telegram_id": " 123 ", "comment": " Саша ", "created_at": "2026-01-02T03:04:00",
                "removable": true})")
            << "admin_panel_settings"
            << "TG 123"
            << "Саша · добавлен 02.01.2026 03:04";
        QTest::newRow("nothing to say")
            << QByteArray(R"({"id": 4, "comment": "  "})") << "admin_panel_settings"
            << "—"
            << "";
    }
    void administratorCards() {
        QFETCH(QByteArray, admin);
        QFETCH(QString, icon);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        const AdminEntry entry = AdminEntry::fromJson(Json::parse(admin.constData()));
        QCOMPARE(AdminAdminListModel::icon(entry), icon);
        QCOMPARE(entry.displayName(), title);
        QCOMPARE(AdminAdminListModel::subtitle(entry), subtitle);
    }

    void addByTelegramIdAndRemoveAgain() {
        auto state = rig->loaded<AdminAdminsScreenState>();
        QCOMPARE(state->look(), PageState::Look::Content);
        const auto before = state->admins()->admins();
        QVERIFY(before[0].isFromEnvironment());
        QVERIFY(!before[0].removable);

        rig->dialogs().answer(QStringLiteral("confirm"),
                              {{"email", "  "}, {"telegram_id", " 123456 "}, {"comment", ""}});
        test::runTask(state->_addAdmin());
        const DialogRequest& asked = rig->dialogs().questions()[0];
        QCOMPARE(asked.title, "Добавить администратора");
        QCOMPARE(asked.fields.size(), 3);
        QCOMPARE(asked.fields[0].label, "Email");
        QCOMPARE(asked.fields[0].input, DialogField::Input::Email);
        QCOMPARE(asked.fields[1].label, "Telegram ID");
        QCOMPARE(asked.fields[1].hint, "необязательно");
        QCOMPARE(asked.fields[1].input, DialogField::Input::Number);
        QCOMPARE(asked.fields[2].label, "Комментарий");
        QCOMPARE(asked.fields[2].hint, "кто это");
        QCOMPARE(asked.buttons[1].label, "Добавить");
        QCOMPARE(asked.buttons[1].role, DialogButton::Role::Primary);
        QCOMPARE(test::sentBody(rig->service().requests("POST", "/admin/admins")[0]),
                 R"({"telegram_id":"123456"})");
        QCOMPARE(rig->messages().texts(), QStringList{"Администратор добавлен"});
        QCOMPARE(state->admins()->count(), before.size() + 1);
        const AdminEntry added = state->admins()->admins().last();
        QCOMPARE(added.displayName(), "TG 123456");
        QVERIFY(added.removable);
        QVERIFY(!state->busy());

        rig->dialogs().answer(QStringLiteral("cancel"));
        state->removeAdmin(int(before.size()));
        QVERIFY(test::waitFor(
            [&] { return rig->dialogs().openQuestions() == 0 && rig->dialogs().questions().size() == 2; }));
        QCOMPARE(rig->dialogs().questions()[1].title, "Удалить администратора?");
        QCOMPARE(rig->dialogs().questions()[1].text, "TG 123456 потеряет доступ к админ-панели.");
        QCOMPARE(rig->dialogs().questions()[1].buttons[1].label, "Удалить");
        QCOMPARE(rig->dialogs().questions()[1].buttons[1].role, DialogButton::Role::Destructive);
        QCOMPARE(
            rig->service().requestCount("POST", QStringLiteral("/admin/admins/%1/delete").arg(*added.id)), 0);

        rig->service().holdAnswers(QStringLiteral("/admin/admins/%1/delete").arg(*added.id));
        rig->dialogs().answer(QStringLiteral("confirm"));
        state->removeAdmin(int(before.size()));
        QVERIFY(test::waitFor([&] { return rig->service().heldAnswerCount() == 1; }));
        QVERIFY(state->busy());
        rig->service().releaseAnswers();
        QVERIFY(test::waitFor([&] { return !state->busy(); }));
        QCOMPARE(rig->messages().last(), "Администратор удалён");
        QCOMPARE(state->admins()->admins(), before);

        // Both actions are in the audit log.
        auto audit = rig->loaded<AdminAuditScreenState>();
        QCOMPARE(audit->entries()->entries()[0].title, "Удалён админ");
        QCOMPARE(audit->entries()->entries()[1].title, "Добавлен админ");
    }

    void addWithoutAnAddressSendsNothing_data() {
        QTest::addColumn<std::optional<QString>>("button");
        QTest::addColumn<QString>("message");
        QTest::newRow("only a comment")
            << std::optional<QString>("confirm") << "Укажите email или Telegram ID";
        QTest::newRow("cancel") << std::optional<QString>("cancel") << "";
        QTest::newRow("dismissed") << std::optional<QString>() << "";
    }
    void addWithoutAnAddressSendsNothing() {
        QFETCH(std::optional<QString>, button);
        QFETCH(QString, message);
        auto state = rig->loaded<AdminAdminsScreenState>();
        rig->dialogs().answer(button, {{"email", " "}, {"telegram_id", ""}, {"comment", "новый"}});
        test::runTask(state->_addAdmin());
        QCOMPARE(rig->service().requestCount("POST", "/admin/admins"), 0);
        QCOMPARE(rig->messages().texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QVERIFY(!state->busy());
    }

    void failedAddAndRemove() {
        auto state = rig->loaded<AdminAdminsScreenState>();
        const auto before = state->admins()->admins();
        const int loads = rig->gets("/admin/admins");
        rig->dialogs().answer(QStringLiteral("confirm"), {{"email", "support@zorvan.example"}});
        test::runTask(state->_addAdmin());
        QCOMPARE(rig->messages().texts(), QStringList{"Такой администратор уже есть"});
        QCOMPARE(rig->gets("/admin/admins"), loads);

        // A new attempt starts with an empty dialog.
        rig->dialogs().answer(QStringLiteral("cancel"));
        test::runTask(state->_addAdmin());
        for (const DialogField& field : rig->dialogs().questions()[1].fields)
            QCOMPARE(field.text, QString());

        const int removable =
            int(std::find_if(before.begin(), before.end(), [](const AdminEntry& a) { return a.removable; }) -
                before.begin());
        rig->service().failNextRaw(QStringLiteral("/admin/admins/%1/delete").arg(*before[removable].id), 1,
                                   500, "x");
        rig->dialogs().answer(QStringLiteral("confirm"));
        test::runTask(state->_removeAdmin(before[removable]));
        QCOMPARE(rig->messages().last(), "Не удалось удалить администратора");
        QCOMPARE(state->admins()->admins(), before);
        QVERIFY(!state->busy());
    }

    void anEntryWithoutIdIgnoresThePress() {
        rig->service().failNext("/admin/admins", 1, 200, Json::parse(R"({"admins": [
            {"email": "ghost@x", "removable": true}, {"id": 9, "email": "kept@x", "removable": false}]})"));
        auto state = rig->loaded<AdminAdminsScreenState>();
        QVERIFY(state->admins()->admins()[0].removable);
        QVERIFY(!state->admins()->admins()[1].removable);
        state->removeAdmin(0);
        processEventsFor(100ms * test::slowdown);
        QVERIFY(rig->dialogs().questions().isEmpty());
        for (const demo::RecordedRequest& r : rig->service().requests())
            QCOMPARE(r.method, QByteArray("GET"));
        QVERIFY(!state->busy());
    }

    void noAdministrators() {
        auto state = rig->loaded<AdminAdminsScreenState>();
        QCOMPARE(state->look(), PageState::Look::Content);
        rig->service().failNext("/admin/admins", 1, 200, Json::parse(R"({"admins": []})"));
        test::runTask(state->_load());
        QCOMPARE(state->look(), PageState::Look::Empty); // the page shows no text for it
        QCOMPARE(state->admins()->count(), 0);
    }
};

#include "TestMain.h"
ZORVAN_TEST_GUILESS_MAIN(TestAdminServicePages)
#include "tst_admin_service_pages.moc"
