// The support page's state against the in-process demo service over real HTTP.
#include "AsyncTest.h"
#include "PlatformFakes.h"
#include "ServiceHarness.h"

#include "core/api/SupportApi.h"
#include "features/support/presentation/SupportScreenState.h"

#include <QSignalSpy>
#include <QTest>

using namespace zorvan;
using namespace zorvan::test;

namespace {

// Listing tickets is a GET and creating one is a POST on this same path; replies go to
// "<path>/<id>/messages", so posts() does not count them.
const QString ticketsPath = QStringLiteral("/me/tickets");

// Each test gets a fresh signed-in harness and a state whose first load has already finished. The
// order matters: SupportApi is built on rig.api only after signIn, and the fakes are installed
// into platform before the state is given it.
struct Fixture {
    Fixture() {
        rig.service.setConsoleOutput(false);
        rig.signIn();
        support = std::make_unique<SupportApi>(*rig.api);
        fakes.installInto(platform);
        state = std::make_unique<SupportScreenState>();
        state->setApi(support.get());
        state->setPlatform(&platform);
        // runTask drives the load to completion, so every test starts with the service's ticket
        // list already in the model.
        runTask(state->_load());
    }

    // Reads TitleRole row by row, so tests can compare the list without knowing how the model
    // stores tickets.
    QStringList titles() const {
        QStringList out;
        const auto* model = state->tickets();
        for (int row = 0; row < model->rowCount(); ++row)
            out << model->data(model->index(row), SupportTicketListModel::TitleRole).toString();
        return out;
    }
    // Joins author and text the way the tests expect; for example, author "Вы" with text "Спасибо,
    // проверю" gives "Вы: Спасибо, проверю".
    QStringList messageTexts() const {
        QStringList out;
        const auto* model = state->messages();
        for (int row = 0; row < model->rowCount(); ++row)
            out << model->data(model->index(row), SupportMessageListModel::AuthorRole).toString() + ": " +
                       model->data(model->index(row), SupportMessageListModel::TextRole).toString();
        return out;
    }
    // Reads row 0, so it needs a non-empty list, as there is after the fixture's load.
    qint64 firstTicketId() const {
        return state->tickets()
            ->data(state->tickets()->index(0), SupportTicketListModel::TicketIdRole)
            .toLongLong();
    }
    int posts() const { return rig.service.requestCount("POST", ticketsPath); }

    // Members are destroyed in reverse order, so state goes first, before the platform, fakes, api
    // and harness it points to.
    ServiceHarness rig;
    std::unique_ptr<SupportApi> support;
    testing::PlatformFakes fakes;
    // Starts out with nullptr and is filled by fakes.installInto in the constructor.
    PlatformServices platform{nullptr};
    std::unique_ptr<SupportScreenState> state;
};

} // namespace

class TestSupportScreen : public QObject {
    Q_OBJECT
private slots:
    // Since nothing is selected after the load, the message field carries the label for a new
    // question rather than for a reply.
    void loadsTheTicketsInTheServiceOrder() {
        Fixture f;
        QVERIFY(f.state->hasTickets());
        QVERIFY(f.state->look() != PageState::Look::Loading);
        QCOMPARE(f.titles().size(), 2);
        QVERIFY(f.state->errorText().isEmpty());
        QVERIFY(!f.state->hasSelection());
        QCOMPARE(f.state->messageLabel(), QStringLiteral("Ваш вопрос"));
    }

    // Each row leaves one field either empty or whitespace only; both cases count as empty.
    void emptyTextsSendNothing_data() {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty message") << "Тема"
                                       << "";
        QTest::newRow("blank message") << "Тема"
                                       << "  \n ";
        QTest::newRow("empty subject") << ""
                                       << "Вопрос";
        QTest::newRow("blank subject") << "   "
                                       << "Вопрос";
    }
    // A refused send makes no POST, does not stay busy, shows no notice and leaves both texts
    // exactly as typed, untrimmed.
    void emptyTextsSendNothing() {
        QFETCH(QString, subject);
        QFETCH(QString, message);
        Fixture f;
        f.state->setSubject(subject);
        f.state->setMessage(message);
        runTask(f.state->_send());
        QCOMPARE(f.posts(), 0);
        QVERIFY(!f.state->busy());
        QVERIFY(f.fakes.messages.texts().isEmpty());
        QCOMPARE(f.state->subject(), subject);
        QCOMPARE(f.state->message(), message);
    }

    // The first _send is started but not awaited, so it is still in flight while busy and the
    // sending label are checked. The second press finishes without posting, which leaves exactly
    // one POST. A successful send clears both fields, reloads the list from 2 to 3 tickets and
    // shows one notice.
    void newTicketIsSentOnceAndListed() {
        Fixture f;
        f.state->setSubject(QStringLiteral("  Новый вопрос "));
        f.state->setMessage(QStringLiteral(" Не открывается Happ "));
        auto first = f.state->_send();
        QVERIFY(f.state->busy());
        QCOMPARE(f.state->sendLabel(), QStringLiteral("Отправляем…"));
        runTask(f.state->_send()); // the second press while the first is under way
        runTask(std::move(first));
        QCOMPARE(f.posts(), 1);
        // The sent body holds the trimmed texts: "  Новый вопрос " goes out as "Новый вопрос".
        QVERIFY(Json::parse(f.rig.service.requests("POST", ticketsPath).constFirst().body.toStdString()) ==
                Json({{"subject", "Новый вопрос"}, {"message", "Не открывается Happ"}}));
        QVERIFY(!f.state->busy());
        QVERIFY(f.state->subject().isEmpty());
        QVERIFY(f.state->message().isEmpty());
        QVERIFY(!f.state->hasSelection());
        QCOMPARE(f.titles().size(), 3);
        QVERIFY(f.titles().contains(QStringLiteral("Новый вопрос")));
        QCOMPARE(f.fakes.messages.texts(), QStringList{QStringLiteral("Сообщение отправлено в поддержку")});
    }

    // Selecting a ticket switches the field label at once but loads the conversation
    // asynchronously, hence the QTRY. A reply needs only a message. It posts to the ticket's
    // messages path instead of creating a ticket, keeps the selection and reloads the conversation
    // with the reply last.
    void replyNeedsNoSubjectAndReloadsTheConversation() {
        Fixture f;
        const qint64 id = f.firstTicketId();
        f.state->selectTicket(id);
        QVERIFY(f.state->hasSelection());
        QCOMPARE(f.state->messageLabel(), QStringLiteral("Ответ в обращение"));
        QTRY_VERIFY(f.state->detailsLoaded());
        const int before = f.messageTexts().size();
        QVERIFY(before > 0);

        f.state->setMessage(QStringLiteral("Спасибо, проверю"));
        runTask(f.state->_send());
        // For an id of 5 this is "/me/tickets/5/messages".
        const QString replyPath = ticketsPath + QStringLiteral("/%1/messages").arg(id);
        QCOMPARE(f.rig.service.requestCount("POST", replyPath), 1);
        QCOMPARE(f.posts(), 0);
        QCOMPARE(f.state->selectedTicketId(), std::optional<qint64>(id));
        QCOMPARE(f.messageTexts().size(), before + 1);
        QCOMPARE(f.messageTexts().constLast(), QStringLiteral("Вы: Спасибо, проверю"));
        QCOMPARE(f.fakes.messages.texts(), QStringList{QStringLiteral("Сообщение отправлено в поддержку")});
    }

    void supportAnswerArrivesAfterARefresh() {
        Fixture f;
        // The demo service adds support's answer 50 ms after the question; waiting 80 ms lets it
        // arrive, and only the following _load brings it into the conversation.
        f.rig.service.setSupportReplyDelay(50);
        f.state->setSubject(QStringLiteral("Вопрос"));
        f.state->setMessage(QStringLiteral("Текст"));
        runTask(f.state->_send());
        f.state->selectTicket(f.firstTicketId());
        QTRY_VERIFY(f.state->detailsLoaded());
        processEventsFor(std::chrono::milliseconds(80));
        runTask(f.state->_load());
        // Two messages: the question that was sent and support's answer after it.
        QCOMPARE(f.messageTexts().size(), 2);
        QVERIFY(f.messageTexts().constLast().startsWith(QStringLiteral("Поддержка: ")));
    }

    // A 429 whose body has a detail shows that detail; a body without one shows the general
    // failure text.
    void failedSendKeepsTheTextAndShowsTheDetail_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::newRow("detail") << QByteArray(R"({"detail":"Слишком много обращений"})")
                                << "Слишком много обращений";
        QTest::newRow("no detail") << QByteArray("{}") << "Не удалось отправить сообщение";
    }
    void failedSendKeepsTheTextAndShowsTheDetail() {
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        Fixture f;
        // Only the next single POST to the list path fails, with status 429 and the row's raw JSON
        // body.
        f.rig.service.failNextRaw(ticketsPath, 1, 429, body, "application/json", "POST");
        f.state->setSubject(QStringLiteral("Тема"));
        f.state->setMessage(QStringLiteral("Вопрос"));
        runTask(f.state->_send());
        QCOMPARE(f.state->errorText(), error);
        QCOMPARE(f.state->subject(), QStringLiteral("Тема"));
        QCOMPARE(f.state->message(), QStringLiteral("Вопрос"));
        QVERIFY(!f.state->busy());
        QVERIFY(f.fakes.messages.texts().isEmpty());
    }

    // The POST succeeds but the list reload after it fails with 500. The error appears, the
    // earlier two tickets stay and the success notice is still shown.
    void failedReloadAfterASendStillTellsItWasSent() {
        Fixture f;
        f.rig.service.failNext(ticketsPath, 1, 500, nullptr, "GET");
        f.state->setSubject(QStringLiteral("Тема"));
        f.state->setMessage(QStringLiteral("Вопрос"));
        runTask(f.state->_send());
        QCOMPARE(f.posts(), 1);
        QCOMPARE(f.state->errorText(), QStringLiteral("Сервис временно недоступен"));
        QCOMPARE(f.titles().size(), 2); // the earlier list stays
        QCOMPARE(f.fakes.messages.texts(), QStringList{QStringLiteral("Сообщение отправлено в поддержку")});
    }

    void scriptedTicketsAndMessages() {
        Fixture f;
        // One scripted list answer. id 7.9 is read as 7, a ticket without a subject gets the
        // default title, and a null last_message_at appears as "—" in the "status · date"
        // subtitle.
        f.rig.service.failNext(ticketsPath, 1, 200,
                               Json{{"tickets", Json::array({Json{{"id", 7.9}, {"status", "open"}},
                                                             Json{{"id", 8},
                                                                  {"subject", "С темой"},
                                                                  {"status", "answered"},
                                                                  {"last_message_at", nullptr}}})}},
                               "GET");
        runTask(f.state->_load());
        QCOMPARE(f.titles(), (QStringList{"Обращение", "С темой"}));
        const auto* tickets = f.state->tickets();
        QCOMPARE(tickets->data(tickets->index(0), SupportTicketListModel::TicketIdRole).toLongLong(), 7);
        QCOMPARE(tickets->data(tickets->index(1), SupportTicketListModel::SubtitleRole).toString(),
                 QStringLiteral("answered · —"));

        // The scripted conversation for ticket 7. "body" wins over "message", "message" is used
        // when there is no body, both admin and support show as support, and a message without
        // text gives an empty text.
        f.rig.service.failNext(
            ticketsPath + QStringLiteral("/7"), 1, 200,
            Json{{"messages",
                  Json::array({Json{{"author_role", "client"}, {"message", "старое поле"}},
                               Json{{"author_role", "admin"}, {"body", "ответ"}, {"message", "не это"}},
                               Json{{"author_role", "support"}}})}},
            "GET");
        f.rig.service.failNext(ticketsPath, 1, 200, Json{{"tickets", Json::array()}}, "GET");
        f.state->selectTicket(7);
        QTRY_VERIFY(f.state->detailsLoaded());
        QCOMPARE(f.messageTexts(), (QStringList{"Вы: старое поле", "Поддержка: ответ", "Поддержка: "}));
    }

    void selectionAndNewTicketAreLockedWhileSending() {
        Fixture f;
        // POST answers are held back 300 ms, so the send is still in flight when a selection is
        // attempted below.
        f.rig.service.setDelay(ticketsPath, 300, "POST");
        f.state->setSubject(QStringLiteral("Тема"));
        f.state->setMessage(QStringLiteral("Вопрос"));
        auto sending = f.state->_send();
        f.state->selectTicket(f.firstTicketId());
        // Selection is ignored while a send is under way, then accepted once it has finished.
        QVERIFY(!f.state->hasSelection());
        runTask(std::move(sending));
        f.state->selectTicket(f.firstTicketId());
        QVERIFY(f.state->hasSelection());
        f.state->setMessage(QStringLiteral("черновик"));
        // newTicket drops the selection, the loaded conversation and the draft message together.
        f.state->newTicket();
        QVERIFY(!f.state->hasSelection());
        QVERIFY(!f.state->detailsLoaded());
        QVERIFY(f.state->message().isEmpty());
    }

    // The page goes while its list is on the way: the open ticket's conversation is not asked for.
    void aClosedPageAsksForNothingMore() {
        Fixture f;
        f.state->selectTicket(f.firstTicketId());
        QTRY_VERIFY(f.state->detailsLoaded());
        const QString detailsPath = ticketsPath + QLatin1Char('/') + QString::number(f.firstTicketId());
        const int detailLoads = f.rig.service.requestCount("GET", detailsPath);
        // The list GET is delayed 100 ms, so the load is still waiting when the state is destroyed
        // two steps later. The task must then finish without touching the destroyed state.
        f.rig.service.setDelay(ticketsPath, 100, "GET");
        auto loading = f.state->_load();
        f.state.reset();
        runTask(std::move(loading));
        // The extra 50 ms gives any late details request time to reach the service before the
        // count is checked.
        processEventsFor(std::chrono::milliseconds(50));
        QCOMPARE(f.rig.service.requestCount("GET", detailsPath), detailLoads);
    }

    // An edit that would pass a field's limit is refused whole; the field is told to show the kept text.
    void fieldsRefuseEditsPastTheirLimit() {
        Fixture f;
        // inputsChanged fires even for a refused edit, so the field can show the kept text again;
        // two refusals give two signals.
        QSignalSpy told(f.state.get(), &SupportScreenState::inputsChanged);
        // 250 characters pass the 200-character subject limit and 4100 pass the 4000-character
        // message limit, so both edits are refused and the fields stay empty.
        f.state->setSubject(QString(250, QLatin1Char('s')));
        f.state->setMessage(QString(4100, QLatin1Char('m')));
        QCOMPARE(f.state->subject(), QString());
        QCOMPARE(f.state->message(), QString());
        QCOMPARE(told.count(), 2);
        f.state->setSubject(QString(200, QLatin1Char('s')));
        // Exactly 4000 characters, which fills the message field to its limit.
        const QString full = QString(2000, QLatin1Char('a')) + QString(2000, QLatin1Char('z'));
        f.state->setMessage(full);
        QCOMPARE(f.state->subjectCounter(), QStringLiteral("200/200"));
        QCOMPARE(f.state->messageCounter(), QStringLiteral("4000/4000"));
        // Typing in the middle of a full field keeps the end of the message.
        f.state->setMessage(full.left(2000) + QStringLiteral("b") + full.mid(2000));
        QCOMPARE(f.state->message(), full);
    }
};

#include "TestMain.h"
ZORVAN_TEST_MAIN(TestSupportScreen)
#include "tst_support_screen.moc"
