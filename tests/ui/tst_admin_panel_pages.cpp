#include "PageHarness.h"
#include "RequestsInFlight.h"
#include "ServiceHarness.h"
#include "UiHarness.h"

#include "core/api/AdminApi.h"
#include "shared/bridges/ServiceHandle.h"
#include "shared/widgets/Theme.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QtTest>
#include <random>

using namespace zorvan;
using namespace zorvan::uitest;
using zorvan::demo::DemoService;

namespace {
QString adminPage(const char* file) {
    return QStringLiteral("qrc:/qt/qml/Zorvan/Admin/") + QLatin1String(file);
}

// A traffic answer with one client per id, named after its id; `online` marks who is online.
Json trafficAnswer(const QList<int>& ids, const QSet<int>& online = {}) {
    Json clients = Json::array();
    for (const int id : ids)
        clients.push_back(Json{{"client_id", id},
                               {"full_name", "Клиент " + std::to_string(id)},
                               {"online_now", online.contains(id)},
                               {"traffic_bytes", qint64(id) * 1048576},
                               {"last_online_at", "2026-03-01T10:00:00"},
                               {"ip_count", 1},
                               {"max_devices", 3}});
    return Json{{"summary", {{"online_now", online.size()}, {"traffic_bytes", 0}}},
                {"generated_at", "2026-03-01T10:05:00"},
                {"clients", std::move(clients)}};
}

// What a page's body is in when it is pulled.
enum class Body { Loading, Failed, Empty, Content };

QList<int> range(int first, int count) {
    QList<int> ids;
    for (int id = first; id < first + count; ++id)
        ids.append(id);
    return ids;
}
} // namespace

Q_DECLARE_METATYPE(Body)

// The admin traffic, tickets, broadcast, payments, audit and administrators pages: the real QML over
// the demo service, clicked and pressed as a user and a screen reader would.
class TestAdminPanelPages : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ServiceHarness> h;
    std::unique_ptr<AdminApi> api;
    std::unique_ptr<ServiceHandle> handle;
    std::unique_ptr<PageHarness> ui;

    DemoService& service() { return h->service; }
    QQuickItem* open(const char* file, QVariantMap inputs = {}) {
        inputs.insert(QStringLiteral("adminApi"), QVariant::fromValue<QObject*>(handle.get()));
        return ui->load(adminPage(file), inputs);
    }
    QQuickItem* shown(const char* name) const {
        const QList<QQuickItem*> items = ui->findVisible(QString::fromLatin1(name));
        return items.isEmpty() ? nullptr : items.first();
    }
    QString text(const char* name) const { return PageHarness::text(shown(name)); }
    // The item shown once the rows made by a reload have replaced the old ones (those are deleted a
    // moment later and must not be clicked).
    QQuickItem* settledShown(const char* name) {
        QTest::qWait(200 * test::slowdown);
        return shown(name);
    }
    // Drags the list down past its pull distance and lets go, as a user pulls it to refresh.
    void pull(QQuickItem* list) {
        // Beside the cards and short of the scroll bar: a press on a text would start a selection.
        const QPointF start = list->mapToScene(QPointF(list->width() - 20, 40));
        QTest::mousePress(&ui->window, Qt::LeftButton, Qt::NoModifier, start.toPoint());
        for (int step = 1; step <= 20; ++step)
            QTest::mouseMove(&ui->window, (start + QPointF(0, step * 15)).toPoint(), 10);
        const QPoint end = (start + QPointF(0, 300)).toPoint();
        QTest::mouseRelease(&ui->window, Qt::LeftButton, Qt::NoModifier, end, 10);
    }
    QString pageTitle() const { return text("pageTitle"); }
    int visibleCount(const char* name) const {
        return int(ui->findVisible(QString::fromLatin1(name)).size());
    }
    // Types into the focused field as keys, as the user does.
    void type(QQuickItem* field, const QString& text) {
        field->forceActiveFocus();
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, &ui->window, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // The card of the client with this id, when it is in view.
    QQuickItem* cardOf(int id) const {
        for (QQuickItem* card : ui->findVisible(QStringLiteral("clientCard")))
            if (card->property("title").toString() == QStringLiteral("Клиент %1").arg(id))
                return card;
        return nullptr;
    }
    static QQuickItem* inside(QQuickItem* item, const char* name) {
        QList<QQuickItem*> found;
        if (item)
            PageHarness::collect(item, QString::fromLatin1(name), found);
        return found.isEmpty() ? nullptr : found.first();
    }

private slots:
    void init() {
        h = std::make_unique<test::ServiceHarness>();
        h->signIn(DemoService::kAdminId);
        api = std::make_unique<AdminApi>(*h->api);
        handle = std::make_unique<ServiceHandle>(api.get());
        ui = std::make_unique<PageHarness>();
    }
    void cleanup() {
        ui.reset();
        handle.reset();
        api.reset();
        h.reset();
    }

    void traffic() {
        QVERIFY(open("AdminTrafficScreen.qml"));
        QCOMPARE(pageTitle(), "Трафик и активность");
        QTRY_VERIFY(visibleCount("clientCard") > 0);
        QVERIFY(!shown("loadingBar"));
        QVERIFY(text("summaryText").startsWith("Сейчас онлайн: "));
        QVERIFY(text("generatedText").startsWith("Данные на "));
        QCOMPARE(visibleCount("errorLine"), 1);
        QCOMPARE(shown("errorLine")->property("color").value<QColor>(), Theme::instance()->error());
        QQuickItem* card = shown("clientCard");
        QVERIFY(!PageHarness::text(inside(card, "clientTitle")).isEmpty());
        QVERIFY(PageHarness::text(inside(card, "ipLine")).startsWith("IP: "));

        // The refresh button is off while a load runs, and a press then sends nothing.
        QQuickItem* refresh = shown("refreshButton");
        QVERIFY(refresh->isEnabled());
        service().holdAnswers("/admin/traffic");
        QVERIFY(ui->click(refresh));
        QTRY_VERIFY(shown("loadingBar"));
        QVERIFY(!refresh->isEnabled());
        testing::UiHarness::pressAction(refresh);
        QTRY_COMPARE(service().heldAnswerCount(), 1);
        service().releaseAnswers();
        QTRY_VERIFY(!shown("loadingBar"));
        QCOMPARE(service().requestCount("GET", "/admin/traffic"), 2);

        card = settledShown("clientCard"); // the reload made the cards again
        ui->dialogs.answer(QStringLiteral("close"));
        QVERIFY(ui->click(inside(card, "historyButton")));
        QTRY_COMPARE(ui->dialogs.questions().size(), 1);
        QCOMPARE(ui->dialogs.questions()[0].title, "История активности");
        QVERIFY(ui->click(inside(card, "openClientButton")));
        QCOMPARE(ui->navigator.pushed().size(), 1);
        QVERIFY(ui->navigator.pushed()[0].startsWith("/admin/clients/"));
    }

    // Twenty thousand clients (a tenth of that in the sanitizer build): cards are made only for what
    // is in view, at the top and at the end of the list.
    void trafficMakesCardsOnlyInView() {
        const int clients = 20000 / test::slowdown;
        service().failNext("/admin/traffic", 1, 200, trafficAnswer(range(1, clients)));
        QVERIFY(open("AdminTrafficScreen.qml"));
        QTRY_VERIFY_WITH_TIMEOUT(visibleCount("clientCard") > 3, 30000 * test::slowdown);
        QQuickItem* list = shown("trafficList");
        QCOMPARE(list->property("count").toInt(), clients);
        QVERIFY2(visibleCount("clientCard") < 60, qPrintable(QString::number(visibleCount("clientCard"))));
        // The page opens at its top: the lines above the cards are in view.
        QTRY_VERIFY(shown("summaryText")->mapToItem(list, QPointF()).y() >= 24);
        QVERIFY(shown("summaryText")->mapToItem(list, QPointF()).y() < 60);

        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        QTRY_VERIFY(std::ranges::any_of(ui->findVisible("clientTitle"), [&](QQuickItem* title) {
            return PageHarness::text(title) == QStringLiteral("Клиент %1").arg(clients);
        }));
        QVERIFY2(visibleCount("clientCard") < 60, qPrintable(QString::number(visibleCount("clientCard"))));
    }

    // A refresh keeps the cards of the clients still there (moved where the answer has them now, with
    // their new texts) and the place in the list; each card's buttons name its client to a screen reader.
    void aTrafficRefreshKeepsTheCards() {
        service().failNext("/admin/traffic", 1, 200, trafficAnswer(range(1, 60)));
        QVERIFY(open("AdminTrafficScreen.qml"));
        QTRY_VERIFY(visibleCount("clientCard") > 3);
        QQuickItem* list = shown("trafficList");
        list->setProperty("contentY", 3000);
        QTRY_VERIFY(!cardOf(1)); // scrolled past the first cards
        QMap<int, QPointer<QQuickItem>> before;
        for (QQuickItem* card : ui->findVisible("clientCard"))
            before.insert(card->property("title").toString().section(' ', 1).toInt(), card);
        QVERIFY(before.size() > 8);
        const QList<int> inView = before.keys();
        const int kept = inView[2], moved = inView[3], cameOnline = inView[4];
        const qreal contentY = list->property("contentY").toReal();

        QAccessibleInterface* history =
            QAccessible::queryAccessibleInterface(inside(cardOf(kept), "historyButton"));
        QCOMPARE(history->text(QAccessible::Name), "История");
        QCOMPARE(history->text(QAccessible::Description), QStringLiteral("Клиент %1").arg(kept));
        QAccessibleInterface* openClient =
            QAccessible::queryAccessibleInterface(inside(cardOf(kept), "openClientButton"));
        QCOMPARE(openClient->text(QAccessible::Name), "Открыть клиента");
        QCOMPARE(openClient->text(QAccessible::Description), QStringLiteral("Клиент %1").arg(kept));

        // Client 1 has gone, one client moved to the top, 100 is new among the cards in view, one came
        // online.
        QList<int> ids = range(2, 59);
        ids.removeOne(moved);
        ids.prepend(moved);
        ids.insert(ids.indexOf(inView[1]), 100);
        service().failNext("/admin/traffic", 1, 200, trafficAnswer(ids, {cameOnline}));
        QVERIFY(ui->click(shown("refreshButton")));
        QTRY_VERIFY(cardOf(100));
        QTRY_VERIFY(!shown("loadingBar"));
        for (auto it = before.begin(); it != before.end(); ++it) {
            if (it.key() == moved)
                continue; // moved out of view: its card may go
            QVERIFY2(it.value(), qPrintable(QString::number(it.key())));
            QCOMPARE(it.value()->property("title").toString(), QStringLiteral("Клиент %1").arg(it.key()));
        }
        QVERIFY(PageHarness::text(inside(before[cameOnline], "onlineLine")).startsWith("Сейчас онлайн"));
        QVERIFY(PageHarness::text(inside(before[kept], "onlineLine")).startsWith("Сейчас офлайн"));
        QCOMPARE(list->property("contentY").toReal(), contentY);
        QCOMPARE(list->property("count").toInt(), 60);
    }

    // A refresh that reorders many clients above the place in view (as a busy service's online
    // clients do) keeps that place.
    void aBusyRefreshKeepsThePlace() {
        service().failNext("/admin/traffic", 1, 200, trafficAnswer(range(1, 2000)));
        QVERIFY(open("AdminTrafficScreen.qml"));
        QTRY_VERIFY(visibleCount("clientCard") > 3);
        QQuickItem* list = shown("trafficList");
        // The page has the keyboard, as in the window of the program.
        ui->window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&ui->window));
        list->forceActiveFocus();
        list->setProperty("contentY", 150000);
        QTRY_VERIFY(!cardOf(2));
        const qreal contentY = list->property("contentY").toReal();
        QList<int> ids = range(1, 2000);
        std::mt19937 random(3);
        std::shuffle(ids.begin(), ids.begin() + 500, random);
        ids.move(10, 1500);
        ids.move(1600, 3);
        service().failNext("/admin/traffic", 1, 200, trafficAnswer(ids, {5}));
        QVERIFY(ui->click(shown("refreshButton")));
        QTRY_COMPARE(service().requestCount("GET", "/admin/traffic"), 2);
        QTRY_VERIFY(!shown("loadingBar"));
        QTest::qWait(200 * test::slowdown);
        QCOMPARE(list->property("contentY").toReal(), contentY);
        QVERIFY(!cardOf(2));
    }

    // The traffic answer arrives after the page was left: nothing is shown and nothing breaks.
    void trafficAnswerAfterThePageClosed() {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".+")));
        service().holdAnswers("/admin/traffic");
        QVERIFY(open("AdminTrafficScreen.qml"));
        QTRY_COMPARE(service().requestCount("GET", "/admin/traffic"), 1);
        QVERIFY(shown("loadingBar"));
        ui->unload();
        QSignalSpy answered(&service(), &DemoService::requestHandled);
        service().releaseAnswers();
        QTRY_COMPARE(answered.size(), 1);
        test::waitForRequestsInFlight(*h->api, 10000 * test::slowdown);
        QVERIFY(!ui->page);
        QVERIFY(ui->messages.texts().isEmpty());
        QVERIFY(ui->dialogs.questions().isEmpty());
    }

    void tickets() {
        QVERIFY(open("AdminTicketsScreen.qml"));
        QTRY_VERIFY(visibleCount("ticketCard") > 0);
        QVERIFY(pageTitle().startsWith("Тикеты · открытых: "));
        const QString title = pageTitle();
        QVERIFY(shown("filterOpen")->property("selected").toBool());
        QVERIFY(!shown("filterAll")->property("selected").toBool());

        // A screen reader's press on "Все" selects it and loads without a status.
        QVERIFY(testing::UiHarness::pressAction(shown("filterAll")));
        QVERIFY(shown("filterAll")->property("selected").toBool());
        QTRY_COMPARE(service().requestCount("GET", "/admin/tickets"), 2);
        QVERIFY(!service().requests("GET", "/admin/tickets")[1].query.contains("status"));
        QTRY_COMPARE(pageTitle(), title);

        QVERIFY(ui->click(shown("filterClosed")));
        QTRY_COMPARE(service().requestCount("GET", "/admin/tickets"), 3);
        QTRY_COMPARE(inside(shown("ticketCard"), "entryBadge")->property("label").toString(), "Закрыт");

        QVERIFY(ui->click(settledShown("ticketCard")));
        QTRY_COMPARE(ui->navigator.pushed().size(), 1);
        QVERIFY(ui->navigator.pushed()[0].startsWith("/admin/tickets/"));
        // This navigator has no stack: the list reloads at once, as on coming back.
        QTRY_COMPARE(service().requestCount("GET", "/admin/tickets"), 4);
    }

    void openTicketReply() {
        QVERIFY(open("AdminTicketDetailsScreen.qml", {{"ticketId", 701}}));
        QCOMPARE(pageTitle(), "Тикет #701");
        QTRY_VERIFY(shown("headerCard"));
        QCOMPARE(text("subjectText"), "Не подключается сервер в Германии");
        QTRY_COMPARE(visibleCount("messageBubble"), 2);
        QVERIFY(shown("closeTicketButton"));
        QVERIFY(shown("replyRow"));
        QVERIFY(!shown("closedNote"));
        // The staff's message sits at the right edge, the client's at the left.
        const QList<QQuickItem*> bubbles = ui->findVisible("bubble");
        QCOMPARE(bubbles.size(), 2);
        QCOMPARE(bubbles[0]->x(), 0.0);
        QVERIFY(bubbles[1]->x() > 0);
        QCOMPARE(PageHarness::text(inside(bubbles[1], "bubbleAuthor")), "Поддержка");

        type(ui->find("replyFieldInput"), QStringLiteral(" ok "));
        QVERIFY(ui->click(shown("sendButton")));
        QTRY_COMPARE(service().requestCount("POST", "/admin/tickets/701/messages"), 1);
        QTRY_COMPARE(visibleCount("messageBubble"), 3);
        QCOMPARE(PageHarness::text(ui->find("replyFieldInput")), QString());
    }

    void closedTicket() {
        QVERIFY(open("AdminTicketDetailsScreen.qml", {{"ticketId", 704}}));
        QTRY_VERIFY(shown("closedNote"));
        QVERIFY(text("closedNote").startsWith("Тикет закрыт "));
        QVERIFY(!shown("replyRow"));
        QVERIFY(!shown("closeTicketButton"));
        QCOMPARE(shown("statusBadge")->property("label").toString(), "Закрыт");
    }

    void broadcast() {
        QVERIFY(open("AdminBroadcastScreen.qml"));
        QCOMPARE(pageTitle(), "Рассылка");
        QVERIFY(shown("audienceAll")->property("checked").toBool());
        type(ui->find("messageFieldInput"), QStringLiteral("ab"));
        QCOMPARE(text("messageCounter"), "2/4000");
        QVERIFY(ui->click(shown("sendButton")));
        QCOMPARE(ui->messages.texts(), QStringList{"Сообщение должно быть не короче 3 символов"});
        QVERIFY(ui->dialogs.questions().isEmpty());

        QVERIFY(testing::UiHarness::pressAction(shown("audienceActive")));
        QVERIFY(shown("audienceActive")->property("checked").toBool());
        QVERIFY(!shown("audienceAll")->property("checked").toBool());
        type(ui->find("messageFieldInput"), QStringLiteral("c"));
        service().holdAnswers("/admin/broadcast");
        ui->dialogs.answer(QStringLiteral("confirm"));
        QVERIFY(ui->click(shown("sendButton")));
        QTRY_COMPARE(shown("sendButton")->property("text").toString(), "Отправляется…");
        QVERIFY(!shown("sendButton")->isEnabled());
        QVERIFY(shown("sendingCircle"));
        QTRY_COMPARE(service().heldAnswerCount(), 1);
        service().releaseAnswers();
        QTRY_VERIFY(shown("resultCard"));
        QVERIFY(text("resultText").startsWith("Доставлено: "));
        QCOMPARE(shown("sendButton")->property("text").toString(), "Отправить");
        QCOMPARE(PageHarness::text(ui->find("messageFieldInput")), QString());
        QCOMPARE(ui->dialogs.questions()[0].text, "Сообщение уйдёт только клиентам с активным доступом.");

        // The field takes no more than 4000 characters: a longer paste is refused whole.
        QQuickItem* input = ui->find("messageFieldInput");
        input->setProperty("text", QString(4001, QLatin1Char('x')));
        QTRY_COMPARE(input->property("text").toString(), QString());
        QCOMPARE(text("messageCounter"), "0/4000");
        input->setProperty("text", QString(4000, QLatin1Char('x')));
        QCOMPARE(text("messageCounter"), "4000/4000");
    }

    void payments() {
        QVERIFY(open("AdminPaymentsScreen.qml"));
        QCOMPARE(pageTitle(), "Платежи");
        QTRY_VERIFY(visibleCount("monthCard") >= 2);
        QCOMPARE(visibleCount("paymentEntry"), 0);
        QQuickItem* header = inside(shown("monthCard"), "sectionHeader");
        QVERIFY(testing::UiHarness::pressAction(header));
        QTRY_VERIFY(visibleCount("paymentEntry") > 0);
        QCOMPARE(service().requestCount("GET", "/admin/payments"), 1);
        QVERIFY(PageHarness::text(inside(shown("paymentEntry"), "entryTitle")).contains(" мес."));
        QVERIFY(testing::UiHarness::pressAction(header));
        QTRY_COMPARE(visibleCount("paymentEntry"), 0);
        QVERIFY(ui->click(header));
        QTRY_VERIFY(visibleCount("paymentEntry") > 0);
        QCOMPARE(service().requestCount("GET", "/admin/payments"), 1);
    }

    // A month of ten thousand payments (a tenth of that in the sanitizer build): its rows are made
    // only for what is in view, and closing it removes them.
    void aLargeMonthMakesEntriesOnlyInView() {
        const int payments = 10000 / test::slowdown;
        Json list = Json::array();
        for (int i = 0; i < payments; ++i)
            list.push_back(Json{{"id", i + 1},
                                {"created_at", "2026-03-01T10:00:00"},
                                {"amount", 299},
                                {"months", 1},
                                {"client_id", i + 1}});
        service().failNext(
            "/admin/payments/months", 1, 200,
            Json{{"months",
                  Json::array({Json{{"month", "2026-03"}, {"count", payments}, {"total", 299 * payments}},
                               Json{{"month", "2026-02"}, {"count", 1}, {"total", 299}}})}});
        service().failNext(
            "/admin/payments", 1, 200,
            Json{{"month", "2026-03"}, {"count", payments}, {"total", 299 * payments}, {"payments", list}});
        QVERIFY(open("AdminPaymentsScreen.qml"));
        QTRY_COMPARE(visibleCount("monthCard"), 2);
        QVERIFY(ui->click(inside(shown("monthCard"), "sectionHeader")));
        QTRY_VERIFY_WITH_TIMEOUT(visibleCount("paymentEntry") > 3, 30000 * test::slowdown);
        QQuickItem* months = shown("monthList");
        QCOMPARE(months->property("count").toInt(), payments + 2);
        QVERIFY2(visibleCount("paymentEntry") < 60,
                 qPrintable(QString::number(visibleCount("paymentEntry"))));
        QCOMPARE(PageHarness::text(inside(shown("paymentEntry"), "entryTitle")), "299 ₽ · 1 мес.");

        QMetaObject::invokeMethod(months, "positionViewAtEnd");
        QTRY_VERIFY(std::ranges::any_of(ui->findVisible("entrySubtitle"), [&](QQuickItem* subtitle) {
            return PageHarness::text(subtitle).startsWith(QStringLiteral("Клиент #%1 · ").arg(payments));
        }));
        QVERIFY2(visibleCount("paymentEntry") < 60,
                 qPrintable(QString::number(visibleCount("paymentEntry"))));

        QMetaObject::invokeMethod(months, "positionViewAtBeginning");
        QTRY_VERIFY(inside(shown("monthCard"), "sectionHeader"));
        QVERIFY(ui->click(inside(shown("monthCard"), "sectionHeader")));
        QTRY_COMPARE(months->property("count").toInt(), 2);
        QTRY_COMPARE(visibleCount("paymentEntry"), 0);
        QCOMPARE(service().requestCount("GET", "/admin/payments"), 1);
    }

    void audit() {
        QVERIFY(open("AdminAuditScreen.qml"));
        QCOMPARE(pageTitle(), "Журнал действий");
        QTRY_VERIFY(visibleCount("auditEntry") > 0);
        QVERIFY(!PageHarness::text(inside(shown("auditEntry"), "entryTitle")).isEmpty());
        QVERIFY(!inside(shown("auditEntry"), "entryBadge")->isVisible());
    }

    void administrators() {
        QVERIFY(open("AdminAdminsScreen.qml"));
        QCOMPARE(pageTitle(), "Администраторы");
        QTRY_VERIFY(visibleCount("adminCard") >= 3);
        // The administrator from the environment has the shield, the note and no delete button.
        QQuickItem* first = shown("adminCard");
        QCOMPARE(PageHarness::text(inside(first, "entrySubtitle")), "из .env (нельзя удалить)");
        QVERIFY(!inside(first, "deleteButton")->isVisible());
        QCOMPARE(visibleCount("deleteButton"), visibleCount("adminCard") - 1);

        // A screen reader's press on a delete button asks first.
        ui->dialogs.answer(QStringLiteral("cancel"));
        QVERIFY(testing::UiHarness::pressAction(shown("deleteButton")));
        QTRY_COMPARE(ui->dialogs.questions().size(), 1);
        QCOMPARE(ui->dialogs.questions()[0].title, "Удалить администратора?");

        // Busy while an add runs: the add and delete buttons are off.
        service().holdAnswers("/admin/admins", "POST");
        ui->dialogs.answer(QStringLiteral("confirm"), {{"telegram_id", "5550001"}});
        QVERIFY(ui->click(shown("addButton")));
        QTRY_VERIFY(!shown("addButton")->isEnabled());
        QVERIFY(!shown("deleteButton")->isEnabled());
        QTRY_COMPARE(service().heldAnswerCount(), 1);
        service().releaseAnswers();
        QTRY_VERIFY(shown("addButton")->isEnabled());
        QCOMPARE(ui->messages.last(), "Администратор добавлен");
        QTRY_COMPARE(visibleCount("adminCard"), 4);
        QVERIFY(shown("deleteButton")->isEnabled());
    }

    void pullRefreshesInEveryState_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QVariantMap>("inputs");
        QTest::addColumn<QString>("path"); // the request of the page's load
        QTest::addColumn<QString>("list"); // what is pulled
        QTest::addColumn<Body>("body");
        QTest::addColumn<QByteArray>("answer"); // Empty: the answer with nothing in it
        QTest::addColumn<QString>("shown");     // what the body shows then; none: no text at all
        struct Page {
            const char* name;
            const char* file;
            QVariantMap inputs;
            const char* path;
            const char* list;
            const char* loading;
            const char* failed;
            const char* content;
            QByteArray empty; // none: the page has no empty answer
            const char* emptyShown;
        };
        const QList<Page> pages = {
            {"dashboard",
             "AdminScreen.qml",
             {},
             "/admin/stats",
             "adminContent",
             "statsProgress",
             "statsErrorCard",
             "statsFigures",
             {},
             ""},
            {"clients",
             "AdminClientsScreen.qml",
             {},
             "/admin/clients",
             "clientList",
             "listProgress",
             "listError",
             "clientCard",
             R"({"clients": []})",
             "emptyText"},
            {"client",
             "AdminClientDetailsScreen.qml",
             {{"clientId", 42}},
             "/admin/clients/42",
             "clientContent",
             "pageProgress",
             "pageError",
             "accountCard",
             {},
             ""},
            {"tickets",
             "AdminTicketsScreen.qml",
             {},
             "/admin/tickets",
             "ticketList",
             "listProgress",
             "listError",
             "ticketCard",
             R"({"open_count": 0, "tickets": []})",
             "emptyText"},
            {"ticket",
             "AdminTicketDetailsScreen.qml",
             {{"ticketId", 701}},
             "/admin/tickets/701",
             "messageList",
             "pageProgress",
             "pageError",
             "messageBubble",
             {},
             ""},
            {"payments",
             "AdminPaymentsScreen.qml",
             {},
             "/admin/payments/months",
             "monthList",
             "listProgress",
             "listError",
             "monthCard",
             R"({"months": []})",
             "emptyText"},
            {"audit",
             "AdminAuditScreen.qml",
             {},
             "/admin/audit",
             "auditList",
             "listProgress",
             "listError",
             "auditEntry",
             R"({"entries": []})",
             "emptyText"},
            {"administrators",
             "AdminAdminsScreen.qml",
             {},
             "/admin/admins",
             "adminList",
             "listProgress",
             "listError",
             "adminCard",
             R"({"admins": []})",
             ""},
        };
        for (const Page& p : pages) {
            const auto row = [&](const char* state, Body body, const QByteArray& answer, const char* shown) {
                QTest::addRow("%s, %s", p.name, state)
                    << QString::fromLatin1(p.file) << p.inputs << QString::fromLatin1(p.path)
                    << QString::fromLatin1(p.list) << body << answer << QString::fromLatin1(shown);
            };
            row("loading", Body::Loading, {}, p.loading);
            row("failed", Body::Failed, {}, p.failed);
            if (!p.empty.isEmpty())
                row("empty", Body::Empty, p.empty, p.emptyShown);
            row("content", Body::Content, {}, p.content);
        }
    }

    // Pulling the page's list or column down reloads in every state of its body: while the first load
    // runs, on its failure, on an empty answer, and with content.
    void pullRefreshesInEveryState() {
        QFETCH(QString, file);
        QFETCH(QVariantMap, inputs);
        QFETCH(QString, path);
        QFETCH(QString, list);
        QFETCH(Body, body);
        QFETCH(QByteArray, answer);
        QFETCH(QString, shown);
        if (body == Body::Loading)
            service().holdAnswers(path);
        if (body == Body::Failed)
            service().failNext(path, 1, 500, Json{{"detail", "Сбой"}});
        if (body == Body::Empty)
            service().failNext(path, 1, 200, Json::parse(answer.constData()));
        inputs.insert(QStringLiteral("adminApi"), QVariant::fromValue<QObject*>(handle.get()));
        QVERIFY(ui->load(adminPage(file.toLatin1().constData()), inputs));
        QTRY_COMPARE(service().requestCount("GET", path), 1);
        if (shown.isEmpty()) // an empty list without a text: loaded, no progress and no failure
            QTRY_VERIFY(ui->findVisible(QStringLiteral("listProgress")).isEmpty() &&
                        ui->findVisible(QStringLiteral("listError")).isEmpty());
        else
            QTRY_VERIFY(!ui->findVisible(shown).isEmpty());
        QQuickItem* pulled = ui->findVisible(list).value(0);
        QVERIFY(pulled);
        QSignalSpy pulls(pulled, SIGNAL(pulled()));
        pull(pulled);
        QCOMPARE(pulls.size(), 1);
        QTRY_COMPARE(service().requestCount("GET", path), 2);
        service().releaseAnswers();
    }
};

#include "TestMain.h"
ZORVAN_TEST_MAIN(TestAdminPanelPages)
#include "tst_admin_panel_pages.moc"
