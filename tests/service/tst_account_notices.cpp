// The account notices against the in-process demo service: the device-limit dialog, the one-time
// support hint, and when a check runs.
#include "AsyncTest.h"
#include "PlatformFakes.h"
#include "RecordingNavigator.h"
#include "ServiceHarness.h"

#include "core/api/SupportApi.h"
#include "core/platform/AppLifecycle.h"
#include "core/storage/MemoryPreferencesStore.h"
#include "shared/widgets/AccountNoticesState.h"

#include <QTest>

using namespace zorvan;
using namespace zorvan::test;

namespace {

// Exercises the account notices state against the in-process demo service. Each test builds a
// Fixture that signs a client in and wires the notices state to the support API, session
// controller, recording navigator and fake platform. The test then runs a check and reads the fake
// dialogs and messages, the preferences and the service's request log. A check either asks the
// device-limit dialog, whose answer is acknowledged with a POST before any navigation, or shows
// the support hint, whose shown flag is stored per client in preferences. Other tests start checks
// from lifecycle resumes or the first frame, and change the signed-in client while a check runs.
const QString noticePath = QStringLiteral("/me/device-limit-notice");
const QString hintText = QStringLiteral("Есть вопросы? Напишите в поддержку.");

// Builds the whole stack for one test; the notices state is made last so that every object handed
// to it already exists.
struct Fixture {
    // Defaults to the seeded demo client; the hint flag key of that client ends in 42, as the hint
    // test reads it back.
    explicit Fixture(qint64 clientId = demo::DemoService::kClientId) {
        rig.service.setConsoleOutput(false);
        // The notices are wired only after sign-in, so the session already knows the client when a
        // check starts.
        signIn(clientId);
        support = std::make_unique<SupportApi>(*rig.api);
        fakes.installInto(platform);
        // Preferences and lifecycle are the fixture's own objects, so tests can read the hint
        // flag, make reads fail and emit resumed themselves.
        platform.setPreferences(&preferences);
        platform.setLifecycle(&lifecycle);
        makeNotices();
    }

    void signIn(qint64 clientId) {
        rig.signIn(clientId);
        // Running refreshMe to completion leaves the session with the signed-in client's profile,
        // which a check reads to tell which client it serves.
        runTask(rig.session->refreshMe());
    }
    void makeNotices() {
        notices = std::make_unique<AccountNoticesState>();
        notices->setSupportApi(support.get());
        notices->setSessionController(rig.session.get());
        notices->setNavigator(&navigator);
        notices->setPlatform(&platform);
    }
    // runTask drives the check on the event loop until it ends, so when this returns the dialog
    // answer, the acknowledgement and any navigation are all done.
    void check() { runTask(notices->_check()); }
    // Counts POSTs to the notice's acknowledge path; for id 7 that is
    // /me/device-limit-notice/7/acknowledge.
    int acknowledgements(int id) const {
        return rig.service.requestCount("POST", noticePath + QStringLiteral("/%1/acknowledge").arg(id));
    }

    ServiceHarness rig;
    std::unique_ptr<SupportApi> support;
    testing::PlatformFakes fakes;
    MemoryPreferencesStore preferences;
    AppLifecycle lifecycle;
    PlatformServices platform{nullptr};
    // The navigator starts at /home and records each move as "push <path>" or "go <path>", which
    // the expected lists below spell out.
    testing::RecordingNavigator navigator{QStringLiteral("/home")};
    // Declared last, so it is destroyed first, before the navigator, platform, support API and rig
    // it points to.
    std::unique_ptr<AccountNoticesState> notices;
};

} // namespace

class TestAccountNotices : public QObject {
    Q_OBJECT
private slots:
    // One row per dialog button with the navigation it must cause; "later" causes none.
    void choiceDecidesWhereToGo_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("moves");
        QTest::newRow("later") << "later" << QStringList();
        QTest::newRow("support") << "support" << QStringList{"push /support"};
        QTest::newRow("upgrade") << "upgrade" << QStringList{"go /subscription"};
    }
    // The answer is queued before the check, so the fake answers as soon as the dialog opens;
    // whatever button is chosen, notice 7 is acknowledged exactly once.
    void choiceDecidesWhereToGo() {
        QFETCH(QString, button);
        QFETCH(QStringList, moves);
        Fixture f;
        // The service keeps sending notice 7 for this client until it is acknowledged.
        f.rig.service.setDeviceLimitNotice(demo::DemoService::kClientId, 7);
        f.fakes.dialogs.answer(button);
        f.check();
        QCOMPARE(f.fakes.dialogs.questions().size(), 1);
        const DialogRequest& dialog = f.fakes.dialogs.questions().constFirst();
        QCOMPARE(dialog.title, QStringLiteral("Возможно, вам не хватает устройств"));
        QVERIFY(dialog.text.startsWith(QStringLiteral("Мы заметили блокировку IP при использовании VPN.")));
        QStringList labels;
        for (const DialogButton& b : dialog.buttons)
            labels << b.label;
        // Button labels must come in this order: later, support, raise the limit.
        QCOMPARE(labels, (QStringList{"Позже", "Поддержка", "Увеличить лимит"}));
        QCOMPARE(f.acknowledgements(7), 1);
        QCOMPARE(f.navigator.moves, moves);
        // Acknowledged: the service sends it no more; the hint is not shown in the same check.
        QVERIFY(f.fakes.messages.texts().isEmpty());
        // checking() must be false once the check has finished, whatever path it took.
        QVERIFY(!f.notices->checking());
    }

    // Dismissing the dialog is no answer: nothing is acknowledged and nothing moves, so the next
    // check gets the notice again and asks a second time.
    void dismissedDialogComesBack() {
        Fixture f;
        f.rig.service.setDeviceLimitNotice(demo::DemoService::kClientId, 7);
        f.fakes.dialogs.dismissNext();
        f.check();
        QCOMPARE(f.acknowledgements(7), 0);
        QVERIFY(f.navigator.moves.isEmpty());
        f.fakes.dialogs.answer(QStringLiteral("later"));
        f.check();
        QCOMPARE(f.fakes.dialogs.questions().size(), 2);
        QCOMPARE(f.acknowledgements(7), 1);
    }

    // One 500 on the acknowledgement makes the check drop the upgrade navigation and show no
    // message, yet it still stops checking.
    void failedAcknowledgementSkipsTheNavigation() {
        Fixture f;
        f.rig.service.setDeviceLimitNotice(demo::DemoService::kClientId, 7);
        f.rig.service.failNext(noticePath + QStringLiteral("/7/acknowledge"), 1, 500);
        f.fakes.dialogs.answer(QStringLiteral("upgrade"));
        f.check();
        QVERIFY(f.navigator.moves.isEmpty());
        QVERIFY(f.fakes.messages.texts().isEmpty());
        QVERIFY(!f.notices->checking());
    }

    // With no notice set the check shows the hint. The flag key is the prefix plus the client id,
    // so client 42 and client 1 each see it once.
    void hintOncePerClientOnThisMachine() {
        Fixture f;
        f.check();
        QCOMPARE(f.fakes.messages.texts(), QStringList{hintText});
        QCOMPARE(f.fakes.messages.lastActionLabel(), QStringLiteral("Написать"));
        QCOMPARE(runTask(f.preferences.getBool(QStringLiteral("zorvan.support_hint.42"))),
                 std::optional<bool>(true));
        // Triggering the hint's action pushes the support page.
        QVERIFY(f.fakes.messages.triggerLastAction());
        QCOMPARE(f.navigator.moves, QStringList{"push /support"});

        // A second check for the same client finds the flag set and adds no message.
        f.check();
        QCOMPARE(f.fakes.messages.texts().size(), 1);

        // Another client on the same machine sees it once too.
        f.signIn(1);
        f.check();
        QCOMPARE(f.fakes.messages.texts(), (QStringList{hintText, hintText}));
        QCOMPARE(runTask(f.preferences.getBool(QStringLiteral("zorvan.support_hint.1"))),
                 std::optional<bool>(true));
    }

    // Once the notices state is destroyed, the fake still holds the hint's action and runs it, but
    // the action must not reach the navigator.
    void hintActionDoesNothingOnceTheWrapperIsGone() {
        Fixture f;
        f.check();
        f.notices.reset();
        QVERIFY(f.fakes.messages.triggerLastAction());
        QVERIFY(f.navigator.moves.isEmpty());
    }

    // A 500 on the notice request shows neither dialog nor hint. Because that check stored no
    // flag, the second check would show the hint, yet failing preference reads keep it hidden too.
    void failuresAreSilent() {
        Fixture f;
        f.rig.service.failNext(noticePath, 1, 500);
        f.check();
        QVERIFY(f.fakes.messages.texts().isEmpty());
        QVERIFY(f.fakes.dialogs.questions().isEmpty());
        QVERIFY(!f.notices->checking());

        f.preferences.setFailReads(true);
        f.check();
        QVERIFY(f.fakes.messages.texts().isEmpty());
        QVERIFY(!f.notices->checking());
    }

    // A 300 ms delay keeps the first check running while two resumes arrive. After it ends, 50 ms
    // of events confirm that no late check starts, leaving one GET and one hint.
    void activationDuringACheckStartsNoSecond() {
        Fixture f;
        f.rig.service.setDelay(noticePath, 300);
        auto first = f.notices->_check();
        QVERIFY(f.notices->checking());
        emit f.lifecycle.resumed();
        emit f.lifecycle.resumed();
        runTask(std::move(first));
        processEventsFor(std::chrono::milliseconds(50));
        QCOMPARE(f.rig.service.requestCount("GET", noticePath), 1);
        QCOMPARE(f.fakes.messages.texts(), QStringList{hintText});

        // Once the check is over, an activation checks again.
        f.rig.service.setDelay(noticePath, 0);
        // With the delay gone and no check running, a resume starts a new check, so the GET count
        // reaches 2.
        emit f.lifecycle.resumed();
        QTRY_COMPARE(f.rig.service.requestCount("GET", noticePath), 2);
        QTRY_VERIFY(!f.notices->checking());
    }

    // Two first-frame calls start only one check.
    void firstFrameChecksOnce() {
        Fixture f;
        f.notices->firstFrameShown();
        f.notices->firstFrameShown();
        QTRY_VERIFY(!f.notices->checking());
        QCOMPARE(f.rig.service.requestCount("GET", noticePath), 1);
    }

    // The client changes while the notice request is delayed; its answer belongs to the old
    // client, so neither the dialog nor the hint is shown.
    void clientChangeDuringTheCheckShowsNothing() {
        Fixture f;
        f.rig.service.setDeviceLimitNotice(demo::DemoService::kClientId, 7);
        f.rig.service.setDelay(noticePath, 300);
        auto check = f.notices->_check();
        f.signIn(1);
        runTask(std::move(check));
        QVERIFY(f.fakes.dialogs.questions().isEmpty());
        QVERIFY(f.fakes.messages.texts().isEmpty());
        QVERIFY(!f.notices->checking());
    }

    // The dialog is open for client 42 when client 1 signs in; the later "upgrade" answer must
    // neither acknowledge notice 7 nor navigate.
    void clientChangeWhileTheDialogIsOpenAcknowledgesNothing() {
        Fixture f;
        f.rig.service.setDeviceLimitNotice(demo::DemoService::kClientId, 7);
        auto check = f.notices->_check();
        QTRY_COMPARE(f.fakes.dialogs.openQuestions(), 1);
        f.signIn(1);
        f.fakes.dialogs.answer(QStringLiteral("upgrade"));
        runTask(std::move(check));
        QCOMPARE(f.acknowledgements(7), 0);
        QVERIFY(f.navigator.moves.isEmpty());
    }
};

#include "TestMain.h"
ZORVAN_TEST_MAIN(TestAccountNotices)
#include "tst_account_notices.moc"
