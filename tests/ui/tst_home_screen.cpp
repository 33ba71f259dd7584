/*
 * Drives the home page QML against a ConnectionRig that holds the demo service, a signed-in
 * session and a connection controller, and checks what the page shows and which requests and
 * navigations it makes. Each test function gets a fresh rig and harness from init, shapes the demo
 * service's subscription or answers, refreshes the profile where needed, creates the controller
 * and only then loads the page. The page gets both controllers as initial properties. The helpers
 * look items up by object name and read a missing item as an empty string or false. Assertions
 * follow the page through controller state and the harness navigator.
 */
#include "PageHarness.h"

#include "AsyncTest.h"
#include "ConnectionRig.h"

#include "core/utils/AppFormatters.h"
#include "features/home/presentation/HomeScreenState.h"

#include <QtTest>

using namespace zorvan;
using namespace zorvan::test;
using namespace zorvan::uitest;

namespace {
const QString homePage = QStringLiteral("qrc:/qt/qml/Zorvan/Home/HomeScreen.qml");
const QString vpnDevicesPath = QStringLiteral("/me/vpn-devices");
// The tests set subscriptions on this id and expect the session's profile to carry them after
// refreshMe.
constexpr qint64 clientId = demo::DemoService::kClientId;
} // namespace

// The home page over a signed-in session and a real connection controller against the demo service.
class TestHomeScreen : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ConnectionRig> rig;
    std::unique_ptr<PageHarness> ui;

    // Reads rig->controller() at call time, so makeController must already have run; callers treat
    // a null result as a failed load.
    QQuickItem* openHome() {
        return ui->load(homePage,
                        {{"sessionController", QVariant::fromValue<QObject*>(&rig->session())},
                         {"connectionController", QVariant::fromValue<QObject*>(&rig->controller())}});
    }
    QString text(const char* name) const { return PageHarness::text(ui->find(QString::fromLatin1(name))); }
    // Badges expose their text as "label" rather than as text, so the generic text helper is not
    // used here.
    QString badge(const char* name) const {
        QQuickItem* item = ui->find(QString::fromLatin1(name));
        return item ? item->property("label").toString() : QString();
    }
    bool badgePositive(const char* name) const {
        QQuickItem* item = ui->find(QString::fromLatin1(name));
        return item && item->property("positive").toBool();
    }
    bool noticeShown() const {
        QQuickItem* notice = ui->find(QStringLiteral("subscriptionNotice"));
        return notice && notice->isVisible();
    }
    // A fixed wait, scaled by slowdown, for cases where the page rebuilds and there is no single
    // condition for QTRY to poll.
    void settle() { processEventsFor(std::chrono::milliseconds(50 * slowdown)); }

private slots:
    // Signs in before the harness exists, so every test starts authenticated; the controller is
    // left for each test to create after it has set up the service.
    void init() {
        rig = std::make_unique<ConnectionRig>();
        rig->service().setConsoleOutput(false);
        rig->signIn();
        ui = std::make_unique<PageHarness>();
    }

    void cleanup() {
        // The page holds raw pointers to the rig's session and controller, so the page must go
        // before the rig.
        ui.reset();
        rig.reset();
    }

    // The rows put the ending notice at 3 days left and none at 8, both paid; the trial row shows
    // the inactive notice although access itself is active.
    void subscriptionStates_data() {
        QTest::addColumn<int>("state"); // 0 paid, 1 trial (active, not paid), 2 inactive
        QTest::addColumn<int>("daysLeft");
        QTest::addColumn<QString>("noticeTitle"); // empty: no notice
        QTest::addColumn<QString>("noticeButton");
        QTest::addColumn<QString>("heroTitle");
        QTest::addColumn<QString>("accessBadge");
        QTest::addColumn<QString>("paymentBadge");
        QTest::addColumn<bool>("paymentPositive");
        QTest::addColumn<QString>("accountBadge");
        QTest::addColumn<bool>("accountPositive");

        QTest::newRow("paid, 8 days left: no notice")
            << 0 << 8 << QString() << QString() << "Zorvan готов к работе"
            << "Доступ готов"
            << "Подписка оплачена" << true << "Подписка активна" << true;
        QTest::newRow("paid, 3 days left: ending")
            << 0 << 3 << "Подписка скоро закончится"
            << "Продлить"
            << "Zorvan готов к работе"
            << "Доступ готов"
            << "Подписка оплачена" << true << "Подписка активна" << true;
        QTest::newRow("active, not paid: inactive notice")
            << 1 << 20 << "Подписка не активна"
            << "Оплатить"
            << "Доступ уже активен"
            << "Доступ готов"
            << "Проверьте подписку" << true << "Доступ активен" << true;
        QTest::newRow("not active") << 2 << 0 << "Подписка не активна"
                                    << "Оплатить"
                                    << "Подключите Zorvan"
                                    << "Нужна активация"
                                    << "Проверьте подписку" << false << "Доступ не активен" << false;
    }

    void subscriptionStates() {
        QFETCH(int, state);
        QFETCH(int, daysLeft);
        QFETCH(QString, noticeTitle);
        QFETCH(QString, noticeButton);
        QFETCH(QString, heroTitle);
        QFETCH(QString, accessBadge);
        QFETCH(QString, paymentBadge);
        QFETCH(bool, paymentPositive);
        QFETCH(QString, accountBadge);
        QFETCH(bool, accountPositive);

        // daysLeft is ignored for the inactive row; for the others the paid flag is true only for
        // state 0.
        if (state == 2)
            rig->service().setSubscriptionInactive(clientId);
        else
            rig->service().setSubscriptionActive(clientId, daysLeft, state == 0);
        // The profile must be refreshed before the controller and page exist, or the page would
        // read the subscription from sign-in.
        runTask(rig->session().refreshMe());
        rig->makeController();
        QVERIFY(openHome());
        settle();

        // An empty expected title means the notice must be absent or hidden.
        QCOMPARE(noticeShown(), !noticeTitle.isEmpty());
        if (!noticeTitle.isEmpty()) {
            QCOMPARE(text("noticeTitle"), noticeTitle);
            QCOMPARE(text("noticeButton"), noticeButton);
            if (noticeButton == QStringLiteral("Продлить")) {
                // Built with the same formatter as the page, from the same profile value, so only
                // the surrounding sentence is under test.
                const QString until = AppFormatters::dateTime(rig->session().profile()->paidUntil);
                QVERIFY(until.contains(QLatin1Char('.')));
                QCOMPARE(text("noticeText"), QStringLiteral("Доступ активен до ") + until + QLatin1Char('.'));
            } else {
                QCOMPARE(text("noticeText"), QStringLiteral("Продлите доступ, чтобы подключаться к Zorvan."));
            }
            QVERIFY(ui->click(ui->find(QStringLiteral("noticeButton"))));
            // Both "Продлить" and "Оплатить" lead to the same single navigation.
            QCOMPARE(ui->navigator.gone(), QStringList{QStringLiteral("/subscription")});
        }
        QCOMPARE(text("heroTitle"), heroTitle);
        QCOMPARE(badge("accessBadge"), accessBadge);
        // The access badge is expected to be positive exactly when it reads "Доступ готов", so no
        // separate column is needed.
        QCOMPARE(badgePositive("accessBadge"), accessBadge == QStringLiteral("Доступ готов"));
        QCOMPARE(badge("paymentBadge"), paymentBadge);
        QCOMPARE(badgePositive("paymentBadge"), paymentPositive);
        QCOMPARE(badge("accountBadge"), accountBadge);
        QCOMPARE(badgePositive("accountBadge"), accountPositive);
        // No mode is ever set in these rows, so the default smart mode is expected throughout.
        QCOMPARE(badge("modeBadge"), QStringLiteral("Умный режим"));
        QVERIFY(badgePositive("modeBadge"));
    }

    // The page reads the present moment when it rebuilds; exactly seven days ahead still counts.
    void sevenDaysAheadIsTheLastEndingMoment() {
        rig->service().setSubscriptionActive(clientId, 7);
        runTask(rig->session().refreshMe());
        rig->makeController();
        QVERIFY(openHome());
        // The page's state object is reached as a child so its clock can be swapped without
        // reloading.
        auto* state = ui->page->findChild<HomeScreenState*>();
        QVERIFY(state);
        const QDateTime paidUntil = AppFormatters::parseIsoDateTime(*rig->session().profile()->paidUntil);
        QVERIFY(paidUntil.isValid());

        // No settle follows either setClock, so the notice must update at once. With the clock at
        // paidUntil minus the window the notice shows; one millisecond earlier it hides, so the
        // boundary is inclusive.
        state->setClock([paidUntil] { return paidUntil.addSecs(-HomeScreenState::expiringWindowSeconds); });
        QVERIFY(noticeShown());
        QCOMPARE(text("noticeTitle"), QStringLiteral("Подписка скоро закончится"));

        state->setClock(
            [paidUntil] { return paidUntil.addSecs(-HomeScreenState::expiringWindowSeconds).addMSecs(-1); });
        QVERIFY(!noticeShown());
    }

    void connectButtonFollowsTheAccessLoad() {
        rig->makeController();
        // Set after the controller exists and before the page opens, so the page's own access
        // request is the one held open.
        rig->service().holdAnswers(vpnDevicesPath, "GET");
        QVERIFY(openHome());
        QQuickItem* button = ui->find(QStringLiteral("connectButton"));
        QVERIFY(button);

        // The page asked for the access at once; the button is locked while it loads.
        QTRY_COMPARE(PageHarness::text(button), QStringLiteral("Подключение..."));
        QVERIFY(!button->isEnabled());
        // One held answer proves the request reached the service; the button must still be locked
        // while it waits.
        QTRY_COMPARE_WITH_TIMEOUT(rig->service().heldAnswerCount(), 1, 5000 * slowdown);
        QVERIFY(!button->isEnabled());
        rig->service().releaseAnswers();

        QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), 5000 * slowdown);
        QCOMPARE(PageHarness::text(button), QStringLiteral("Подключить"));
        QCOMPARE(button->property("iconName").toString(), QStringLiteral("play_arrow"));
        // The page asked for the access exactly once, not once per rebuild.
        QCOMPARE(rig->service().requestCount("GET", vpnDevicesPath), 1);
        QCOMPARE(ui->find(QStringLiteral("networkRow"))->property("value").toString(),
                 QStringLiteral("wifi"));
        QCOMPARE(ui->find(QStringLiteral("locationRow"))->property("value").toString(),
                 rig->controller().currentLocationTitle());
        QCOMPARE(ui->find(QStringLiteral("paidUntilRow"))->property("value").toString(),
                 AppFormatters::dateTime(rig->session().profile()->paidUntil));

        // A desktop connect ends in the error status; the page shows it through the controller.
        QVERIFY(ui->click(button));
        QVERIFY(!button->isEnabled());
        QTRY_COMPARE(rig->controller().status(), ConnectionStatus::Error);
        QTRY_VERIFY(button->isEnabled());
        QCOMPARE(badge("heroStatusBadge"), QStringLiteral("Ошибка"));
        QVERIFY(!badgePositive("heroStatusBadge"));
        QCOMPARE(badge("nowStatusBadge"), QStringLiteral("Ошибка"));
    }

    // A load that failed leaves no access: the button reads "Подключить" and stays locked.
    void failedLoadLeavesTheButtonLocked() {
        // Only the next vpn-devices request fails, with a 500 and a detail body, so the page's
        // first load is the one that fails.
        rig->service().failNext(vpnDevicesPath, 1, 500, Json{{"detail", "Сбой"}});
        rig->makeController();
        QVERIFY(openHome());
        QTRY_VERIFY(rig->controller().hasErrorMessage());
        QTRY_VERIFY(!rig->controller().isBusy());
        QVERIFY(!rig->controller().hasAccess());
        QQuickItem* button = ui->find(QStringLiteral("connectButton"));
        QCOMPARE(PageHarness::text(button), QStringLiteral("Подключить"));
        QVERIFY(!button->isEnabled());
    }

    void inactiveAccessKeepsTheButtonDisabled() {
        rig->service().setSubscriptionInactive(clientId);
        runTask(rig->session().refreshMe());
        rig->makeController();
        QVERIFY(openHome());
        // The inactive subscription may end the load either way; settle then lets busy clear
        // before the button is checked.
        QTRY_VERIFY(rig->controller().hasAccess() || rig->controller().hasErrorMessage());
        settle();
        QVERIFY(!rig->controller().isBusy());
        QQuickItem* button = ui->find(QStringLiteral("connectButton"));
        QCOMPARE(PageHarness::text(button), QStringLiteral("Подключить"));
        QVERIFY(!button->isEnabled());
    }

    void accessIsLoadedOnlyWhenMissing() {
        ConnectionController& controller = rig->makeController();
        // The access is already loaded here, so opening the page must add no vpn-devices request.
        runFuture(controller.loadAccess());
        QVERIFY(controller.hasAccess());
        const int before = rig->service().requestCount("GET", vpnDevicesPath);

        QVERIFY(openHome());
        settle();
        QCOMPARE(rig->service().requestCount("GET", vpnDevicesPath), before);
        QVERIFY(ui->find(QStringLiteral("connectButton"))->isEnabled());
    }

    void modeCardSwitchesToManualAndBack() {
        rig->makeController();
        QVERIFY(openHome());
        QTRY_VERIFY(rig->controller().hasAccess());
        QQuickItem* card = ui->find(QStringLiteral("modeCard"));
        QVERIFY(card);
        QCOMPARE(card->property("title").toString(), QStringLiteral("Умный режим"));
        QCOMPARE(card->property("iconName").toString(), QStringLiteral("auto_awesome"));
        QCOMPARE(card->property("description").toString(),
                 QStringLiteral("Zorvan сам выбирает лучший маршрут и помогает при нестабильной сети."));
        QList<QQuickItem*> actions;
        // Exactly one mode action is expected inside the card, whichever mode is shown.
        PageHarness::collect(card, QStringLiteral("modeAction"), actions);
        QCOMPARE(actions.size(), 1);
        QQuickItem* action = actions.first();
        QCOMPARE(PageHarness::text(action), QStringLiteral("Переключить на ручной"));

        QVERIFY(ui->click(action));
        QTRY_COMPARE(rig->controller().mode(), ConnectionMode::Manual);
        QCOMPARE(PageHarness::text(action), QStringLiteral("Переключить на умный"));
        QCOMPARE(card->property("title").toString(), QStringLiteral("Ручной режим"));
        QCOMPARE(card->property("iconName").toString(), QStringLiteral("public"));
        QCOMPARE(badge("modeBadge"), QStringLiteral("Ручной режим"));
        // The switch is also kept in preferences under this key, as "manual".
        QCOMPARE(rig->preferences().value(QStringLiteral("zorvan.connection.mode")).toString(),
                 QStringLiteral("manual"));

        QVERIFY(ui->click(action));
        QTRY_COMPARE(rig->controller().mode(), ConnectionMode::Smart);
        QCOMPARE(PageHarness::text(action), QStringLiteral("Переключить на ручной"));
    }

    void appBarAndHeroLinks() {
        rig->makeController();
        QVERIFY(openHome());
        QCOMPARE(ui->page->property("title").toString(), QStringLiteral("Zorvan"));
        QQuickItem* profile = ui->find(QStringLiteral("profileButton"));
        QCOMPARE(profile->property("tooltip").toString(), QStringLiteral("Профиль"));
        QVERIFY(ui->click(profile));
        QVERIFY(ui->click(ui->find(QStringLiteral("openAccessButton"))));
        // The navigator records paths in click order: the profile button first, then the hero's
        // access link.
        QCOMPARE(ui->navigator.gone(), (QStringList{QStringLiteral("/profile"), QStringLiteral("/access")}));
    }
};

#include "TestMain.h"
ZORVAN_TEST_MAIN(TestHomeScreen)
#include "tst_home_screen.moc"
