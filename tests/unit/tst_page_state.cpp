// The frame every page's state stands on: which load's answer is applied, what the body shows, when a
// refresh is ignored, and what an action does while another runs or after its page has closed.
#include "AsyncTest.h"
#include "RecordingMessageHost.h"

#include "shared/frame/PageState.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <coroutine>
#include <memory>
#include <optional>

// Declared before any use: a list of them is then a known type as well.
Q_DECLARE_METATYPE(std::optional<int>)

using namespace zorvan;
using namespace zorvan::test;

namespace {

// Answers that the test gives by hand, in any order; they outlive the page that asked. A waiting
// coroutine resumes inside answer(), so the test sees the outcome on the next line.
class HeldAnswers {
public:
    struct Awaiter {
        HeldAnswers* answers;
        int index;
        bool await_ready() const { return answers->m_given.contains(index); }
        void await_suspend(std::coroutine_handle<> waiting) { answers->m_waiting.insert(index, waiting); }
        std::optional<int> await_resume() const { return answers->m_given.value(index); }
    };
    // Waits for answer `index`: a value, or nothing for a failure.
    Awaiter wait(int index) { return {this, index}; }
    int ask() { return m_asked++; }
    int asked() const { return m_asked; }
    void answer(int index, std::optional<int> value) {
        m_given.insert(index, value);
        if (std::coroutine_handle<> waiting = m_waiting.take(index))
            waiting.resume();
    }

    // Fails every answer still awaited, so that no waiting coroutine outlives the test.
    void releaseAll() {
        while (!m_waiting.isEmpty())
            answer(m_waiting.constBegin().key(), std::nullopt);
    }

private:
    QHash<int, std::optional<int>> m_given;
    QHash<int, std::coroutine_handle<>> m_waiting;
    int m_asked = 0;
};

// Declared before a page, so that it goes after it: the answers the page still awaits fail then.
struct ReleaseAtEnd {
    std::shared_ptr<HeldAnswers> answers;
    ~ReleaseAtEnd() { answers->releaseAll(); }
};

// A page whose load asks the held answers; an answer of 0 is an empty list.
class HeldPage : public PageState {
    Q_OBJECT
public:
    explicit HeldPage(std::shared_ptr<HeldAnswers> answers) : PageState(true, nullptr), m_answers(answers) {}

    QCoro::Task<> _load() override {
        LoadTicket load = _beginLoad(earlierError);
        auto answers = m_answers;
        const int index = answers->ask();
        std::optional<int> value = co_await answers->wait(index);
        std::exception_ptr failure;
        if (!value)
            failure = std::make_exception_ptr(std::runtime_error("no answer"));
        if (!load.finish(failure, QStringLiteral("Не удалось загрузить")))
            co_return;
        applied.append(*value);
        emit changed();
    }
    bool refreshEnabled() const override { return refreshAllowed; }

    using PageState::_actionRunning;
    using PageState::_beginAction;
    using PageState::_runAction;
    using PageState::ActionTicket;
    using PageState::AfterAction;
    using PageState::EarlierError;
    using PageState::Request;

    QList<int> applied;
    bool refreshAllowed = true;
    EarlierError earlierError = EarlierError::Cleared;

protected:
    bool _hasContent() const override { return !applied.isEmpty(); }
    bool _isEmpty() const override { return applied.constLast() == 0; }

private:
    std::shared_ptr<HeldAnswers> m_answers;
};

// A page that loads through _loadAnswer and has a refresh of its own (as a pull that empties a cache).
class AnswerPage : public PageState {
    Q_OBJECT
public:
    explicit AnswerPage(std::shared_ptr<HeldAnswers> answers)
        : PageState(true, nullptr), m_answers(answers) {}

    QCoro::Task<> _load() override {
        auto answers = m_answers;
        const int index = answers->ask();
        return _loadAnswer<int>(
            [answers, index]() -> QCoro::Task<int> {
                std::optional<int> value = co_await answers->wait(index);
                if (!value)
                    throw std::runtime_error("no answer");
                co_return *value;
            },
            QStringLiteral("Не удалось загрузить"), [this](int&& value) { applied.append(value); });
    }
    QCoro::Task<> _refresh() override {
        ++refreshes;
        return _load();
    }

    QList<int> applied;
    int refreshes = 0;

protected:
    bool _hasContent() const override { return !applied.isEmpty(); }

private:
    std::shared_ptr<HeldAnswers> m_answers;
};

// An action's request that waits for the test.
QCoro::Task<> heldRequest(std::shared_ptr<HeldAnswers> answers, int index) {
    std::optional<int> value = co_await answers->wait(index);
    if (!value)
        throw std::runtime_error("refused");
}

// Something a page shows without owning it, such as a controller that pages share.
class Notifier : public QObject {
    Q_OBJECT
signals:
    void notified();
};

// A page that shows a notifier and the loads that someone else runs.
class FollowingPage : public PageState {
    Q_OBJECT
public:
    FollowingPage() : PageState(false, nullptr) {}
    bool follow(Notifier* notifier) { return _follow(m_source, notifier, &Notifier::notified); }
    using PageState::_showLoadOf;
    bool content = false;

protected:
    bool _hasContent() const override { return content; }

private:
    QPointer<Notifier> m_source;
};

struct Rig {
    std::shared_ptr<HeldAnswers> answers = std::make_shared<HeldAnswers>();
    ReleaseAtEnd release{answers};
    testing::RecordingMessageHost messages;
    PlatformServices platform{nullptr};
    std::unique_ptr<HeldPage> page = std::make_unique<HeldPage>(answers);
    Rig() {
        platform.setMessages(&messages);
        page->setPlatform(&platform);
    }
};

} // namespace

class TestPageState : public QObject {
    Q_OBJECT
private slots:
    void newestLoadWins_data();
    void newestLoadWins();
    void looks_data();
    void looks();
    void refreshIsIgnoredWhileDisabled();
    void loadAnswerAfterTheCloseChangesNothing();
    void secondActionIsDropped();
    void actionOutcomes();
    void actionAnswerAfterTheCloseShowsNothing_data();
    void actionAnswerAfterTheCloseShowsNothing();
    void followedNotifierChangesThePage();
    void loadsOfAnotherShowAsThePagesOwn_data();
    void loadsOfAnotherShowAsThePagesOwn();
    void earlierError_data();
    void earlierError();
    void actionsOfKinds();
    void loadAnswerFrame_data();
    void loadAnswerFrame();
    void ownRefreshRunsOnRefreshOnly();
};

void TestPageState::newestLoadWins_data() {
    QTest::addColumn<bool>("olderAnswersFirst");
    QTest::newRow("older answer first") << true;
    QTest::newRow("newer answer first") << false;
}

// Two loads overlap (a pull during a load): only the second one's answer is shown, and the page stops
// loading only when that one has answered.
void TestPageState::newestLoadWins() {
    QFETCH(bool, olderAnswersFirst);
    Rig rig;
    rig.page->start();
    rig.page->refresh();
    QCOMPARE(rig.answers->asked(), 2);
    if (olderAnswersFirst) {
        rig.answers->answer(0, 1);
        QVERIFY(rig.page->applied.isEmpty());
        QVERIFY(rig.page->loading());
        rig.answers->answer(1, 2);
    } else {
        rig.answers->answer(1, 2);
        rig.answers->answer(0, 1);
    }
    QCOMPARE(rig.page->applied, QList<int>{2});
    QVERIFY(!rig.page->loading());
    QCOMPARE(rig.page->look(), PageState::Look::Content);
}

void TestPageState::looks_data() {
    QTest::addColumn<QList<std::optional<int>>>("answers"); // one load per answer, in turn
    QTest::addColumn<PageState::Look>("look");
    QTest::addColumn<QString>("errorText");
    using A = QList<std::optional<int>>;
    QTest::newRow("first load running") << A{} << PageState::Look::Loading << QString();
    QTest::newRow("rows") << A{3} << PageState::Look::Content << QString();
    QTest::newRow("no rows") << A{0} << PageState::Look::Empty << QString();
    QTest::newRow("failed") << A{std::nullopt} << PageState::Look::Failed
                            << QStringLiteral("Не удалось загрузить");
    QTest::newRow("failed after rows: the rows stay")
        << A{3, std::nullopt} << PageState::Look::Content << QStringLiteral("Не удалось загрузить");
    QTest::newRow("rows after a failure") << A{std::nullopt, 3} << PageState::Look::Content << QString();
}

void TestPageState::looks() {
    QFETCH(QList<std::optional<int>>, answers);
    QFETCH(PageState::Look, look);
    QFETCH(QString, errorText);
    Rig rig;
    rig.page->start();
    for (int i = 0; i < answers.size(); ++i) {
        if (i > 0)
            rig.page->load();
        rig.answers->answer(i, answers[i]);
    }
    QCOMPARE(rig.page->look(), look);
    QCOMPARE(rig.page->errorText(), errorText);
    QCOMPARE(rig.page->hasError(), !errorText.isEmpty());
}

// F5, Ctrl+R and pulling all end in refresh(): nothing while the page's refresh is disabled; a retry
// (load) still works.
void TestPageState::refreshIsIgnoredWhileDisabled() {
    Rig rig;
    rig.page->start();
    rig.answers->answer(0, 3);
    rig.page->refreshAllowed = false;
    rig.page->refresh();
    QCOMPARE(rig.answers->asked(), 1);
    rig.page->refreshAllowed = true;
    rig.page->refresh();
    QCOMPARE(rig.answers->asked(), 2);
}

void TestPageState::loadAnswerAfterTheCloseChangesNothing() {
    Rig rig;
    rig.page->start();
    rig.page.reset();
    rig.answers->answer(0, 3); // the sanitizers catch a touch of the closed page
    rig.answers->answer(0, std::nullopt);
    QVERIFY(rig.messages.texts().isEmpty());
}

void TestPageState::secondActionIsDropped() {
    Rig rig;
    rig.page->start();
    rig.answers->answer(0, 3);
    auto answers = rig.answers;
    HeldPage::Request first = [answers] { return heldRequest(answers, 100); };
    HeldPage::Request second = [answers] { return heldRequest(answers, 200); };
    bool secondRan = false;
    HeldPage::Request watched = [&secondRan, second] {
        secondRan = true;
        return second();
    };
    QCoro::Task<bool> running = rig.page->_runAction(first, QStringLiteral("Ошибка"),
                                                     QStringLiteral("Готово"), HeldPage::AfterAction::Stay);
    QVERIFY(rig.page->busy());
    QVERIFY(!runTask(rig.page->_runAction(watched, QStringLiteral("Ошибка"))));
    QVERIFY(!secondRan);
    QVERIFY(rig.page->busy());
    rig.answers->answer(100, 1);
    QVERIFY(runTask(std::move(running)));
    QVERIFY(!rig.page->busy());
    QCOMPARE(rig.messages.texts(), QStringList{QStringLiteral("Готово")});
}

// Success: the message and a reload; failure: the fallback text, no reload.
void TestPageState::actionOutcomes() {
    Rig rig;
    rig.page->start();
    rig.answers->answer(0, 3);
    auto answers = rig.answers;
    HeldPage::Request ok = [answers] { return heldRequest(answers, 100); };
    HeldPage::Request refused = [answers] { return heldRequest(answers, 101); };
    rig.answers->answer(100, 1);
    rig.answers->answer(101, std::nullopt);
    rig.answers->answer(1, 4); // the reload after the action
    QVERIFY(runTask(rig.page->_runAction(ok, QStringLiteral("Ошибка"), QStringLiteral("Готово"))));
    QCOMPARE(rig.page->applied, (QList<int>{3, 4}));
    QVERIFY(!runTask(rig.page->_runAction(refused, QStringLiteral("Ошибка"), QStringLiteral("Готово"))));
    QCOMPARE(rig.answers->asked(), 2);
    QCOMPARE(rig.messages.texts(), (QStringList{QStringLiteral("Готово"), QStringLiteral("Ошибка")}));
    QVERIFY(!rig.page->busy());
}

void TestPageState::actionAnswerAfterTheCloseShowsNothing_data() {
    QTest::addColumn<bool>("succeeds");
    QTest::newRow("success") << true;
    QTest::newRow("failure") << false;
}

void TestPageState::actionAnswerAfterTheCloseShowsNothing() {
    QFETCH(bool, succeeds);
    Rig rig;
    rig.page->start();
    rig.answers->answer(0, 3);
    auto answers = rig.answers;
    HeldPage::Request request = [answers] { return heldRequest(answers, 100); };
    QCoro::Task<bool> running =
        rig.page->_runAction(request, QStringLiteral("Ошибка"), QStringLiteral("Готово"));
    QPointer<HeldPage> watch(rig.page.get());
    rig.page.reset();
    QVERIFY(!watch);
    rig.answers->answer(100, succeeds ? std::optional<int>(1) : std::nullopt);
    QVERIFY(!runTask(std::move(running)));
    QVERIFY(rig.messages.texts().isEmpty());
    QCOMPARE(rig.answers->asked(), 1); // no reload of a closed page
}

// Only the notifier held now changes the page; holding the same one again changes nothing.
void TestPageState::followedNotifierChangesThePage() {
    Notifier first;
    Notifier second;
    FollowingPage page;
    QSignalSpy changes(&page, &PageState::changed);
    QSignalSpy dependencies(&page, &PageState::dependenciesChanged);
    QVERIFY(page.follow(&first));
    QCOMPARE(dependencies.size(), 1);
    QCOMPARE(changes.size(), 1); // shown at once
    emit first.notified();
    QCOMPARE(changes.size(), 2);
    QVERIFY(!page.follow(&first));
    QCOMPARE(dependencies.size(), 1);
    QVERIFY(page.follow(&second));
    changes.clear();
    emit first.notified();
    QCOMPARE(changes.size(), 0);
    emit second.notified();
    QCOMPARE(changes.size(), 1);
}

void TestPageState::loadsOfAnotherShowAsThePagesOwn_data() {
    QTest::addColumn<bool>("content");
    QTest::addColumn<bool>("loading");
    QTest::addColumn<QString>("errorText");
    QTest::addColumn<PageState::Look>("look");
    const QString failure = QStringLiteral("Сбой");
    QTest::newRow("loading") << false << true << QString() << PageState::Look::Loading;
    QTest::newRow("failed") << false << false << failure << PageState::Look::Failed;
    QTest::newRow("nothing yet") << false << false << QString() << PageState::Look::Empty;
    QTest::newRow("reloading with content") << true << true << QString() << PageState::Look::Content;
    QTest::newRow("failed with content") << true << false << failure << PageState::Look::Content;
}

void TestPageState::loadsOfAnotherShowAsThePagesOwn() {
    QFETCH(bool, content);
    QFETCH(bool, loading);
    QFETCH(QString, errorText);
    QFETCH(PageState::Look, look);
    FollowingPage page;
    page.content = content;
    QSignalSpy changes(&page, &PageState::changed);
    page._showLoadOf(loading, errorText);
    QCOMPARE(page.look(), look);
    QCOMPARE(page.loading(), loading);
    QCOMPARE(page.errorText(), errorText);
    QCOMPARE(page.hasError(), !errorText.isEmpty());
    const qsizetype told = changes.size();
    QCOMPARE(told, loading || !errorText.isEmpty() ? 1 : 0);
    page._showLoadOf(loading, errorText); // the same again: nothing to tell
    QCOMPARE(changes.size(), told);
}

void TestPageState::earlierError_data() {
    QTest::addColumn<bool>("kept");
    QTest::addColumn<bool>("retrySucceeds");
    QTest::newRow("cleared, retry succeeds") << false << true;
    QTest::newRow("cleared, retry fails") << false << false;
    QTest::newRow("kept, retry succeeds") << true << true;
    QTest::newRow("kept, retry fails") << true << false;
}

// A failed load, then a retry: its error shows while the retry runs only on a page that keeps it, and
// after the retry's answer the error is that answer's.
void TestPageState::earlierError() {
    QFETCH(bool, kept);
    QFETCH(bool, retrySucceeds);
    Rig rig;
    rig.page->earlierError = kept ? HeldPage::EarlierError::Kept : HeldPage::EarlierError::Cleared;
    rig.page->start();
    rig.answers->answer(0, std::nullopt);
    QVERIFY(rig.page->hasError());
    rig.page->load();
    QVERIFY(rig.page->loading());
    QCOMPARE(rig.page->hasError(), kept);
    rig.answers->answer(1, retrySucceeds ? std::optional<int>(3) : std::nullopt);
    QVERIFY(!rig.page->loading());
    QCOMPARE(rig.page->hasError(), !retrySucceeds);
    QCOMPARE(rig.page->look(), retrySucceeds ? PageState::Look::Content : PageState::Look::Failed);
}

// Actions of different kinds run side by side; one of a kind already running is dropped, and so is
// everything while an action without a kind runs (and the other way round).
void TestPageState::actionsOfKinds() {
    Rig rig;
    HeldPage& page = *rig.page;
    {
        HeldPage::ActionTicket first = page._beginAction(0);
        QVERIFY(first);
        QVERIFY(page.busy());
        QVERIFY(!page._beginAction(0));
        QVERIFY(!page._beginAction());
        {
            HeldPage::ActionTicket second = page._beginAction(1);
            QVERIFY(second);
            QVERIFY(page._actionRunning(0) && page._actionRunning(1));
        }
        QVERIFY(!page._actionRunning(1));
        QVERIFY(page.busy());
    }
    QVERIFY(!page.busy());
    QVERIFY(!page._actionRunning(0));
    HeldPage::ActionTicket exclusive = page._beginAction();
    QVERIFY(exclusive);
    QVERIFY(!page._beginAction(0));
}

void TestPageState::loadAnswerFrame_data() {
    QTest::addColumn<QList<int>>("order"); // which load answers first; -1: the page closes here
    QTest::addColumn<QList<int>>("applied");
    QTest::addColumn<bool>("failed");
    QTest::newRow("older answer first") << QList<int>{0, 1} << QList<int>{2} << false;
    QTest::newRow("newer answer first") << QList<int>{1, 0} << QList<int>{2} << false;
    QTest::newRow("newer fails, older arrives") << QList<int>{1, 0} << QList<int>{} << true;
    QTest::newRow("closed before both") << QList<int>{-1, 0, 1} << QList<int>{} << false;
}

// _loadAnswer applies only the newest load's answer, never on a closed page; a failure of the newest
// shows its text and is not overwritten by an older success.
void TestPageState::loadAnswerFrame() {
    QFETCH(QList<int>, order);
    QFETCH(QList<int>, applied);
    QFETCH(bool, failed);
    auto answers = std::make_shared<HeldAnswers>();
    ReleaseAtEnd release{answers};
    auto page = std::make_unique<AnswerPage>(answers);
    QPointer<AnswerPage> watch(page.get());
    page->start();
    page->load();
    for (int index : order) {
        if (index < 0) {
            page.reset();
            continue;
        }
        answers->answer(index, failed && index == 1 ? std::nullopt : std::optional<int>(index + 1));
    }
    if (!watch)
        return; // the sanitizers catch a touch of the closed page
    QCOMPARE(page->applied, applied);
    QVERIFY(!page->loading());
    QCOMPARE(page->errorText(), failed ? QStringLiteral("Не удалось загрузить") : QString());
}

// A page's own refresh runs for F5, Ctrl+R and the pull (refresh()), not for a retry (load()).
void TestPageState::ownRefreshRunsOnRefreshOnly() {
    auto answers = std::make_shared<HeldAnswers>();
    ReleaseAtEnd release{answers};
    AnswerPage page(answers);
    page.start();
    page.load();
    QCOMPARE(page.refreshes, 0);
    page.refresh();
    QCOMPARE(page.refreshes, 1);
    QCOMPARE(answers->asked(), 3);
    answers->answer(2, 5);
    QCOMPARE(page.applied, QList<int>{5});
}

#include "TestMain.h"
ZORVAN_TEST_MAIN(TestPageState)
#include "tst_page_state.moc"
