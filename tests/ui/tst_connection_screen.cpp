// The connection page from its real QML over the connection controller of the demo service.
#include "AccessPageFixture.h"

#include "app/Router.h"
#include "features/access/presentation/ConnectionScreenState.h"
#include "shared/widgets/Theme.h"

#include <QQmlEngine>

using namespace zorvan;
using namespace zorvan::test;

namespace {

// Drives the real connection page QML through AccessPageFixture. The fixture hosts the page over a
// ConnectionController built by its rig and exposes fakes that the tests script and then inspect:
// a demo service, a VPN runtime, dialogs, navigator, URL opener, clipboard and message list. Each
// test gets a fresh fixture from init and loses it in cleanup, so no state carries over between
// tests. Some tests sign in and let the page load access from the demo service, with answers held,
// failed or released to stage each phase. Others inject an access document with setAccess and
// never reach the network. Items are found by objectName, and asynchronous changes are awaited
// with QTRY macros whose timeouts are scaled by slowdown.
const qint64 kClient = demo::DemoService::kClientId;
// The exact error text desktopConnectEndsWithTheAndroidMessage expects after a connect on a
// non-Android system; it is compared verbatim, so any change to the page's wording must be
// mirrored here.
const QString kAndroidOnly =
    QStringLiteral("Встроенный VPN доступен на Android. Используйте Happ или Hiddify на этой системе.");

// Wraps a vpn object in an access document that grants access with an active subscription and a
// far-off expiry, so the link tests vary nothing but the vpn part; the object is taken by value
// and moved into place.
Json vpn(Json object) {
    return Json{{"access", true},
                {"subscription_active", true},
                {"expires_at", "2030-01-01T10:00:00"},
                {"vpn", std::move(object)}};
}

} // namespace

class TestConnectionScreen : public QObject {
    Q_OBJECT

private:
    // Rebuilt in init and reset in cleanup, so the page, the controller and every fake are
    // destroyed before the next test starts.
    std::unique_ptr<AccessPageFixture> f;

    // Returns "?" when no item has that name, so a missing item fails the comparison with a
    // readable value instead of dereferencing null; value below follows the same rule.
    QString label(const QString& name) {
        return f->item(name) ? f->item(name)->property("label").toString() : "?";
    }
    QString value(const QString& row) {
        return f->item(row) ? f->item(row)->property("value").toString() : "?";
    }
    // False both for a disabled item and for a name that finds no item.
    bool enabled(const QString& name) { return f->item(name) && f->item(name)->isEnabled(); }

    // Expands the collapsible links section; it asserts the section is closed first, so it must be
    // called once per page and before any check on the section's contents.
    void openLinks() {
        QVERIFY(!shown(f->item(QStringLiteral("sectionBody"))));
        f->click(QStringLiteral("sectionHeader"));
        QTRY_VERIFY(shown(f->item(QStringLiteral("sectionBody"))));
    }

private slots:
    void init() { f = std::make_unique<AccessPageFixture>(); }
    void cleanup() { f.reset(); }

    // Holding the device-list answers keeps the first load pending, so the test can see the
    // loading-only phase before releasing and checking the loaded rows and badges from the demo
    // service's data.
    void loadingShowsOnlyTheIndicatorThenTheContent() {
        f->rig.signIn();
        f->rig.service().holdAnswers(QStringLiteral("/me/vpn-devices"));
        ConnectionController& c = f->rig.makeController();
        f->show(QStringLiteral("ConnectionScreen.qml"), &c);

        QTRY_VERIFY(shown(f->item(QStringLiteral("loadingIndicator"))));
        QVERIFY(!shown(f->item(QStringLiteral("mainContent"))));
        QVERIFY(!shown(f->item(QStringLiteral("loadFailed"))));
        QCOMPARE(f->text(QStringLiteral("pageTitle")), QStringLiteral("Подключение"));

        // Waiting until exactly one answer is held makes sure the request has reached the service
        // before the release below, and that the load has not already finished.
        QTRY_COMPARE_WITH_TIMEOUT(f->rig.service().heldAnswerCount(), 1, 5000 * slowdown);
        QVERIFY(shown(f->item(QStringLiteral("loadingIndicator"))));
        f->rig.service().releaseAnswers();
        QTRY_VERIFY_WITH_TIMEOUT(shown(f->item(QStringLiteral("mainContent"))), 5000 * slowdown);
        QVERIFY(!shown(f->item(QStringLiteral("loadingIndicator"))));
        // Every row below comes from the demo service's default data for the signed-in client;
        // changing that data means changing these expectations.
        QCOMPARE(value(QStringLiteral("rowLocation")), QStringLiteral("Amsterdam NL"));
        QCOMPARE(value(QStringLiteral("rowRoute")), QStringLiteral("NL • nl1.zorvan.example"));
        QCOMPARE(value(QStringLiteral("rowNetwork")), QStringLiteral("wifi"));
        QCOMPARE(value(QStringLiteral("rowType")), QStringLiteral("vless"));
        QCOMPARE(value(QStringLiteral("rowPlatforms")),
                 QStringLiteral("android, ios, windows, macos, linux"));
        QCOMPARE(value(QStringLiteral("rowFailures")), QStringLiteral("0"));
        // Only the shape dd.MM.yyyy hh:mm is checked, not the instant, so the row's value may
        // follow the local time zone.
        QVERIFY(value(QStringLiteral("rowExpires"))
                    .contains(QRegularExpression("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d$")));
        QCOMPARE(label(QStringLiteral("heroAccessBadge")), QStringLiteral("Доступ готов"));
        QCOMPARE(label(QStringLiteral("heroSubscriptionBadge")), QStringLiteral("Подписка активна"));
        // While nothing is connected the status badge reads as idle and is not drawn as positive.
        QCOMPARE(label(QStringLiteral("heroStatusBadge")), QStringLiteral("Ожидание"));
        QCOMPARE(f->item(QStringLiteral("heroStatusBadge"))->property("positive").toBool(), false);
        // One request proves the page started a single load and the release did not cause a
        // second.
        QCOMPARE(f->rig.service().requestCount("GET", QStringLiteral("/me/vpn-devices")), 1);
    }

    // failNext with a count of 1 fails only the first device-list request with 503; the page shows
    // the body's detail text, and the retry's second request gets the normal answer.
    void failedLoadShowsTheErrorAndRetry() {
        f->rig.signIn();
        f->rig.service().failNext(QStringLiteral("/me/vpn-devices"), 1, 503,
                                  Json{{"detail", "Сервис временно недоступен"}});
        ConnectionController& c = f->rig.makeController();
        f->show(QStringLiteral("ConnectionScreen.qml"), &c);

        QTRY_VERIFY(shown(f->item(QStringLiteral("loadFailed"))));
        QCOMPARE(f->text(QStringLiteral("loadErrorText")), QStringLiteral("Сервис временно недоступен"));
        QVERIFY(!shown(f->item(QStringLiteral("mainContent"))));
        QVERIFY(!shown(f->item(QStringLiteral("loadingIndicator"))));
        QCOMPARE(f->text(QStringLiteral("retryButton")), QStringLiteral("Повторить"));

        f->click(QStringLiteral("retryButton"));
        QTRY_VERIFY_WITH_TIMEOUT(shown(f->item(QStringLiteral("mainContent"))), 5000 * slowdown);
        QVERIFY(!shown(f->item(QStringLiteral("loadFailed"))));
        QCOMPARE(value(QStringLiteral("rowLocation")), QStringLiteral("Amsterdam NL"));
    }

    // F5 or Ctrl+R while the access loads joins that load (the controller runs one at a time) and the
    // page shows its answer; after a failure they load again, as "Повторить" does.
    void refreshJoinsTheRunningLoadAndRetriesAFailedOne() {
        f->rig.signIn();
        const QString devices = QStringLiteral("/me/vpn-devices");
        // Only GET answers are held, so the refreshes below can be told apart purely by GET
        // request counts.
        f->rig.service().holdAnswers(devices, "GET");
        ConnectionController& c = f->rig.makeController();
        f->show(QStringLiteral("ConnectionScreen.qml"), &c);
        QTRY_COMPARE_WITH_TIMEOUT(f->rig.service().heldAnswerCount(), 1, 5000 * slowdown);
        // The refresh arrives while the first load is still held; the loading indicator staying up
        // shows that it joined that load rather than replacing the page state.
        QVERIFY(QMetaObject::invokeMethod(f->page, "refreshRequested"));
        QVERIFY(shown(f->item(QStringLiteral("loadingIndicator"))));
        // The failure is queued before the release so that it can only hit a request made after
        // this point; the count staying at 1 below proves the refresh made no request of its own.
        f->rig.service().failNext(devices, 1, 503, Json{{"detail", "Сервис временно недоступен"}});
        f->rig.service().releaseAnswers();
        QTRY_VERIFY_WITH_TIMEOUT(shown(f->item(QStringLiteral("mainContent"))), 5000 * slowdown);
        QCOMPARE(f->rig.service().requestCount("GET", devices), 1);

        // A failed reload drops the access (the controller's rule): the failure shows, and F5 on it
        // loads again.
        QVERIFY(QMetaObject::invokeMethod(f->page, "refreshRequested"));
        // This second refresh is a new request, so it meets the queued 503 and the count reaches
        // 2.
        QTRY_VERIFY_WITH_TIMEOUT(shown(f->item(QStringLiteral("loadFailed"))), 5000 * slowdown);
        QCOMPARE(f->rig.service().requestCount("GET", devices), 2);
        QCOMPARE(f->text(QStringLiteral("loadErrorText")), QStringLiteral("Сервис временно недоступен"));
        QVERIFY(QMetaObject::invokeMethod(f->page, "refreshRequested"));
        QTRY_VERIFY_WITH_TIMEOUT(shown(f->item(QStringLiteral("mainContent"))), 5000 * slowdown);
        // The third request no longer meets any queued failure and succeeds.
        QCOMPARE(f->rig.service().requestCount("GET", devices), 3);
    }

    // Without sign-in the rows fall back to their placeholder texts, the location buttons are off,
    // and the main button stays on only so that it can ask for a renewal.
    void mainContentWithoutAccessShowsTheEmptyForms() {
        // Nobody signed in: the first load ends at once without access and without an error.
        ConnectionController& c = f->rig.makeController();
        f->show(QStringLiteral("ConnectionScreen.qml"), &c);
        // Waits on the controller instead of on an item, because the load ends at once and the
        // visible state may already be final.
        QTRY_VERIFY(c.isInitialized() && !c.isLoadingAccess());
        QVERIFY(shown(f->item(QStringLiteral("mainContent"))));
        QCOMPARE(value(QStringLiteral("rowLocation")), QStringLiteral("Локация не выбрана"));
        QCOMPARE(value(QStringLiteral("rowExpires")), QStringLiteral("—"));
        QCOMPARE(value(QStringLiteral("rowType")), QStringLiteral("—"));
        QCOMPARE(value(QStringLiteral("rowPlatforms")), QStringLiteral("—"));
        QCOMPARE(label(QStringLiteral("heroAccessBadge")), QStringLiteral("Нужна активация"));
        QCOMPARE(label(QStringLiteral("heroSubscriptionBadge")), QStringLiteral("Проверьте подписку"));
        QCOMPARE(f->item(QStringLiteral("heroSubscriptionBadge"))->property("positive").toBool(), false);
        QVERIFY(!enabled(QStringLiteral("locationsButton")));
        QVERIFY(!enabled(QStringLiteral("openLocationsButton")));
        QVERIFY(enabled(QStringLiteral("mainButton")));

        // Without access the main button asks for a renewal instead of connecting.
        f->dialogs.answer(QStringLiteral("later"));
        f->click(QStringLiteral("mainButton"));
        QTRY_COMPARE(f->dialogs.questions().size(), 1);
        QCOMPARE(c.status(), ConnectionStatus::Idle);
    }

    // The access is loaded to completion before the page exists; the request count taken before
    // show must still hold after a scaled 50 ms, so a page that finds access already present does
    // not fetch it again.
    void pageWithAccessDoesNotLoadAgain() {
        f->rig.signIn();
        ConnectionController& c = f->rig.makeController();
        runFuture(c.loadAccess());
        const int before = f->rig.service().requestCount("GET", QStringLiteral("/me/vpn-devices"));
        f->show(QStringLiteral("ConnectionScreen.qml"), &c);
        processEventsFor(std::chrono::milliseconds(50 * slowdown));
        QCOMPARE(f->rig.service().requestCount("GET", QStringLiteral("/me/vpn-devices")), before);
        QVERIFY(shown(f->item(QStringLiteral("mainContent"))));
    }

    void mainButtonFollowsTheConnection() {
        f->rig.signIn();
        // With liveRuntime the rig's runtime records each start and takes reported states; without
        // it, as in the desktop test below, a connect ends in the Error status.
        ConnectionController& c = f->rig.makeController({.liveRuntime = true});
        f->show(QStringLiteral("ConnectionScreen.qml"), &c);
        QTRY_VERIFY_WITH_TIMEOUT(c.hasAccess() && !c.isBusy(), 5000);

        // The main and reconnect buttons are checked together because they must share one enabled
        // state in every phase.
        auto expect = [&](const QString& text, const QString& icon, bool on) {
            QCOMPARE(f->text(QStringLiteral("mainButton")), text);
            QCOMPARE(f->item(QStringLiteral("mainButton"))->property("iconName").toString(), icon);
            QCOMPARE(enabled(QStringLiteral("mainButton")), on);
            QCOMPARE(enabled(QStringLiteral("reconnectButton")), on);
        };
        expect(QStringLiteral("Подключить"), QStringLiteral("play_arrow"), true);

        f->click(QStringLiteral("mainButton"));
        // Checked without waiting: the label, icon and lock change as soon as the click is
        // handled, before the runtime has started.
        expect(QStringLiteral("Подключение..."), QStringLiteral("play_arrow"), false);
        QCOMPARE(label(QStringLiteral("heroStatusBadge")), QStringLiteral("Подключение"));
        // A click on the locked button does nothing.
        f->click(QStringLiteral("mainButton"));

        // Exactly one start is recorded despite the second click; the count is checked again at
        // the end, so the disconnect does not start the runtime either.
        QTRY_COMPARE_WITH_TIMEOUT(f->rig.runtime().starts().size(), 1, 5000);
        // Reporting Starting and then Started is what moves the controller to Connected; until
        // then the main button stays locked.
        f->rig.runtime().report(ZorvanVpnRuntimeState::Starting);
        f->rig.runtime().report(ZorvanVpnRuntimeState::Started);
        QTRY_COMPARE(c.status(), ConnectionStatus::Connected);
        QTRY_VERIFY(!c.isBusy());
        expect(QStringLiteral("Отключить"), QStringLiteral("power_settings_new"), true);
        QCOMPARE(label(QStringLiteral("heroStatusBadge")), QStringLiteral("Подключено"));
        QCOMPARE(f->item(QStringLiteral("heroStatusBadge"))->property("positive").toBool(), true);
        QCOMPARE(f->item(QStringLiteral("stateStatusBadge"))->property("positive").toBool(), true);

        // A click while connected disconnects; the status becomes Disconnected, and the button
        // then offers connecting again.
        f->click(QStringLiteral("mainButton"));
        QTRY_COMPARE(c.status(), ConnectionStatus::Disconnected);
        QTRY_VERIFY(!c.isBusy());
        expect(QStringLiteral("Подключить"), QStringLiteral("play_arrow"), true);
        QCOMPARE(f->rig.runtime().starts().size(), 1);
    }

    // On a system without the built-in VPN a connect ends in Error with kAndroidOnly shown in the
    // theme's error colour at DemiBold, while the buttons unlock and the loaded content stays on
    // screen.
    void desktopConnectEndsWithTheAndroidMessage() {
        f->rig.signIn();
        ConnectionController& c = f->rig.makeController();
        f->show(QStringLiteral("ConnectionScreen.qml"), &c);
        QTRY_VERIFY_WITH_TIMEOUT(c.hasAccess() && !c.isBusy(), 5000);
        QVERIFY(!shown(f->item(QStringLiteral("stateError"))));

        f->click(QStringLiteral("mainButton"));
        // Read right after the click: the busy label and the locked reconnect button come before
        // the error does.
        QCOMPARE(f->text(QStringLiteral("mainButton")), QStringLiteral("Подключение..."));
        QVERIFY(!enabled(QStringLiteral("reconnectButton")));

        QTRY_COMPARE_WITH_TIMEOUT(c.status(), ConnectionStatus::Error, 5000);
        QTRY_VERIFY(!c.isBusy());
        QCOMPARE(label(QStringLiteral("stateStatusBadge")), QStringLiteral("Ошибка"));
        QVERIFY(shown(f->item(QStringLiteral("stateError"))));
        QCOMPARE(f->text(QStringLiteral("stateError")), kAndroidOnly);
        // The Theme singleton is looked up through the page's own engine so that the colour is
        // compared with the instance the QML actually uses; a failed lookup gives null, which the
        // next check catches.
        auto* theme = f->engine.singletonInstance<Theme*>(qmlTypeId("Zorvan.Widgets", 1, 0, "Theme"));
        QVERIFY(theme);
        QCOMPARE(f->item(QStringLiteral("stateError"))->property("color").value<QColor>(), theme->error());
        QCOMPARE(f->item(QStringLiteral("stateError"))->property("font").value<QFont>().weight(),
                 QFont::DemiBold);
        QCOMPARE(f->text(QStringLiteral("mainButton")), QStringLiteral("Подключить"));
        QVERIFY(enabled(QStringLiteral("mainButton")));
        QVERIFY(enabled(QStringLiteral("reconnectButton")));
        // The access stays on screen: the main content, not the failure look.
        QVERIFY(shown(f->item(QStringLiteral("mainContent"))));
    }

    // An empty optional stands for a dialog dismissed without any button; only the "renew" answer
    // leads to a move, to /subscription.
    void inactiveAccessAsksForRenewal_data() {
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::addColumn<QStringList>("moves");
        QTest::newRow("renew") << std::optional<QString>(QStringLiteral("renew"))
                               << QStringList{QStringLiteral("go /subscription")};
        QTest::newRow("later") << std::optional<QString>(QStringLiteral("later")) << QStringList{};
        QTest::newRow("dismissed") << std::optional<QString>() << QStringList{};
    }

    void inactiveAccessAsksForRenewal() {
        QFETCH(std::optional<QString>, answer);
        QFETCH(QStringList, moves);
        f->rig.signIn();
        // The client keeps its access record but loses the subscription, so the access loads while
        // accessActive is false and the main button asks for a renewal instead of connecting.
        f->rig.service().setSubscriptionInactive(kClient);
        ConnectionController& c = f->rig.makeController();
        f->show(QStringLiteral("ConnectionScreen.qml"), &c);
        QTRY_VERIFY_WITH_TIMEOUT(c.hasAccess() && !c.isBusy(), 5000);
        QVERIFY(!c.accessActive());
        QCOMPARE(label(QStringLiteral("heroAccessBadge")), QStringLiteral("Нужна активация"));
        QCOMPARE(f->text(QStringLiteral("mainButton")), QStringLiteral("Подключить"));
        QVERIFY(enabled(QStringLiteral("mainButton")));

        f->click(QStringLiteral("mainButton"));
        QTRY_COMPARE(f->dialogs.questions().size(), 1);
        // The dialog has two buttons in order, the decline first and the renewal second.
        const DialogRequest& dialog = f->dialogs.questions().constFirst();
        QCOMPARE(dialog.title, QStringLiteral("Нужно продлить доступ"));
        QCOMPARE(dialog.text, QStringLiteral("Чтобы подключиться к Zorvan, продлите подписку."));
        QCOMPARE(dialog.buttons.size(), 2);
        QCOMPARE(dialog.buttons[0].label, QStringLiteral("Позже"));
        QCOMPARE(dialog.buttons[1].label, QStringLiteral("Продлить"));
        QCOMPARE(c.status(), ConnectionStatus::Idle);

        f->dialogs.answer(answer);
        // A fixed pause is used because two rows expect nothing at all to happen, and a QTRY macro
        // cannot wait for an absence.
        processEventsFor(std::chrono::milliseconds(20 * slowdown));
        QCOMPARE(f->navigator.moves, moves);
        QCOMPARE(c.status(), ConnectionStatus::Idle);
    }

    // Each row starts an action that opens a dialog and answers that dialog only after the page
    // has been deleted.
    void actionAnsweredAfterLeavingDoesNothing_data() {
        QTest::addColumn<QString>("button"); // what starts the action
        QTest::addColumn<QString>("answer"); // the dialog's button, pressed once the page has gone
        QTest::newRow("renewal") << QStringLiteral("mainButton") << QStringLiteral("renew");
        QTest::newRow("opening in Happ") << QStringLiteral("openHappButton") << QStringLiteral("open-page");
    }

    // While the action's dialog is open a second press is dropped; answered after the page has gone,
    // it moves nowhere, opens nothing and tells nothing.
    void actionAnsweredAfterLeavingDoesNothing() {
        QFETCH(QString, button);
        QFETCH(QString, answer);
        ConnectionController& c = f->rig.makeController();
        // No sign-in: the access is set straight on the controller, with both links present so
        // that the open action has something to try and then a connect page to offer.
        AccessPageFixture::setAccess(c, Json{{"access", false},
                                             {"vpn",
                                              {{"happ_import_url", "happ://crypt4/abc"},
                                               {"happ_connect_url", "https://connect.example/happ"}}}});
        f->show(QStringLiteral("ConnectionScreen.qml"), &c);
        QVERIFY(shown(f->item(QStringLiteral("mainContent"))));
        // The open button lives inside the collapsible links section, so the section is expanded
        // first; the main button sits outside it.
        if (button == QLatin1String("openHappButton"))
            openLinks();
        f->click(button);
        QTRY_COMPARE(f->dialogs.questions().size(), 1);
        // The page's ConnectionScreenState reports busy while the action's dialog is open, which
        // is why the second click below asks no new question.
        auto* state = f->page->findChild<ConnectionScreenState*>();
        QVERIFY(state->busy());
        f->click(button);
        processEventsFor(std::chrono::milliseconds(20 * slowdown));
        QCOMPARE(f->dialogs.questions().size(), 1);
        // The opener count is recorded here because the open action has already asked for its
        // first link before leaving; only asks after this point count.
        const qsizetype asked = f->opener.asked.size();

        // Deleting the page stands for leaving it while the dialog stays open; the fixture's
        // pointer is cleared so that it does not dangle.
        delete f->page;
        f->page = nullptr;
        f->dialogs.answer(answer);
        processEventsFor(std::chrono::milliseconds(20 * slowdown));
        // The answer still closes the question, but with the page gone it must cause no move, no
        // new opener ask and no message.
        QCOMPARE(f->dialogs.openQuestions(), 0);
        QVERIFY(f->navigator.moves.isEmpty());
        QCOMPARE(f->opener.asked.size(), asked);
        QVERIFY(f->messages.texts().isEmpty());
    }

    // links is the raw vpn object; hiddify and note tell whether the Hiddify button and the
    // encrypted-link note are shown; message is the single notice expected after copying.
    void technicalLinks_data() {
        QTest::addColumn<QByteArray>("links");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("hiddify");
        QTest::addColumn<QString>("copyLabel");
        QTest::addColumn<bool>("note");
        QTest::addColumn<QString>("message");

        // The rows show which link wins: an import link that is not blank takes the block and its
        // heading, and otherwise the subscription URL does, trimmed of surrounding spaces.
        QTest::newRow("happ link and subscription")
            << QByteArray("{\"happ_import_url\": \"happ://crypt4/abc\", \"subscription_url\": "
                          "\"https://sub.example/s/1\", \"hiddify_import_url\": \"hiddify://import/x\"}")
            << "Ссылка для Happ"
            << "happ://crypt4/abc" << true << "Копировать ссылку для Happ" << true
            << "Ссылка для Happ скопирована";
        QTest::newRow("subscription only")
            << QByteArray("{\"subscription_url\": \" https://sub.example/s/1 \"}") << "Универсальная подписка"
            << "https://sub.example/s/1" << false << "Копировать подписку" << false
            << "Подписочная ссылка скопирована";
        // A blank import link counts as absent, so the subscription link fills the block; a
        // Hiddify key holding an empty string still shows its button, while an absent or null key
        // hides it, as the other rows show.
        QTest::newRow("blank happ link, empty hiddify link")
            << QByteArray("{\"happ_import_url\": \" \", \"subscription_url\": \"https://sub.example/s/1\", "
                          "\"hiddify_import_url\": \"\"}")
            << "Универсальная подписка"
            << "https://sub.example/s/1" << true << "Копировать подписку" << false
            << "Подписочная ссылка скопирована";
        QTest::newRow("happ link alone")
            << QByteArray("{\"happ_import_url\": \"happ://crypt4/abc\", \"hiddify_import_url\": null}")
            << "Ссылка для Happ"
            << "happ://crypt4/abc" << false << "Копировать ссылку для Happ" << false
            << "Ссылка для Happ скопирована";
    }

    void technicalLinks() {
        QFETCH(QByteArray, links);
        QFETCH(QString, heading);
        QFETCH(QString, link);
        QFETCH(bool, hiddify);
        QFETCH(QString, copyLabel);
        QFETCH(bool, note);
        QFETCH(QString, message);

        ConnectionController& c = f->rig.makeController();
        // The raw bytes are parsed here so that each row can hold spaces, empty strings and null
        // exactly as a server would send them.
        AccessPageFixture::setAccess(c, vpn(Json::parse(links.toStdString())));
        f->show(QStringLiteral("ConnectionScreen.qml"), &c);
        openLinks();

        QVERIFY(shown(f->item(QStringLiteral("happBlock"))));
        QCOMPARE(f->text(QStringLiteral("happHeading")), heading);
        QCOMPARE(f->text(QStringLiteral("happLink")), link);
        QCOMPARE(shown(f->item(QStringLiteral("openHiddifyButton"))), hiddify);
        QCOMPARE(f->text(QStringLiteral("openHappButton")), QStringLiteral("Открыть в happ"));
        QCOMPARE(f->text(QStringLiteral("copyHappButton")), copyLabel);
        QCOMPARE(shown(f->item(QStringLiteral("encryptedNote"))), note);
        QVERIFY(!shown(f->item(QStringLiteral("noTechnicalData"))));

        // Copying puts exactly the shown link on the clipboard and adds one message, whose wording
        // depends on which kind of link is shown.
        f->click(QStringLiteral("copyHappButton"));
        QCOMPARE(f->clipboard.text(), link);
        QCOMPARE(f->messages.texts(), QStringList{message});
    }

    void withoutLinksTheSectionSaysSo() {
        ConnectionController& c = f->rig.makeController();
        // Manual links made only of spaces count as none, so the section shows its no-data text
        // and hides all three blocks.
        AccessPageFixture::setAccess(c, vpn(Json{{"manual_urls", Json::array({"  "})}, {"manual_url", " "}}));
        f->show(QStringLiteral("ConnectionScreen.qml"), &c);
        openLinks();
        QVERIFY(shown(f->item(QStringLiteral("noTechnicalData"))));
        QCOMPARE(f->text(QStringLiteral("noTechnicalData")),
                 QStringLiteral("Технические данные пока недоступны."));
        QVERIFY(!shown(f->item(QStringLiteral("happBlock"))));
        QVERIFY(!shown(f->item(QStringLiteral("manualBlock"))));
        QVERIFY(!shown(f->item(QStringLiteral("additionalBlock"))));

        // The section closes again.
        f->click(QStringLiteral("sectionHeader"));
        QTRY_VERIFY(!shown(f->item(QStringLiteral("sectionBody"))));
    }

    void manualLinksAreCopied() {
        ConnectionController& c = f->rig.makeController();
        // The manual links repeat manual_url and contain one blank entry; the blank is dropped,
        // which leaves two additional copy buttons.
        AccessPageFixture::setAccess(
            c, vpn(Json{{"manual_url", "vless://a@nl1.example:443#A"},
                        {"manual_urls",
                         Json::array({"vless://a@nl1.example:443#A", " ", "vless://b@de1.example:443#B"})}}));
        f->show(QStringLiteral("ConnectionScreen.qml"), &c);
        openLinks();

        QVERIFY(!shown(f->item(QStringLiteral("happBlock"))));
        QCOMPARE(f->text(QStringLiteral("manualLink")), QStringLiteral("vless://a@nl1.example:443#A"));
        f->click(QStringLiteral("copyManualButton"));
        QCOMPARE(f->clipboard.text(), QStringLiteral("vless://a@nl1.example:443#A"));
        QCOMPARE(f->messages.texts().last(), QStringLiteral("Ручная ссылка скопирована"));

        // findItems returns items in search order; index 1 is checked to be the second non-blank
        // link by the clipboard comparison below.
        const QList<QQuickItem*> copies = findItems(f->page, QStringLiteral("copyAdditionalButton"));
        QCOMPARE(copies.size(), 2);
        QCOMPARE(copies[1]->property("tooltip").toString(), QStringLiteral("Копировать"));
        f->click(copies[1]);
        QCOMPARE(f->clipboard.text(), QStringLiteral("vless://b@de1.example:443#B"));
        QCOMPARE(f->messages.texts().last(), QStringLiteral("Ручная ссылка скопирована"));
        // Two copies give two messages, with the same text for the manual link and for the
        // additional one.
        QCOMPARE(f->messages.texts().size(), 2);
    }

    // The fake opener records each URL it is asked to open and opens none of them. The import link
    // fails first and brings up a dialog offering the connect page; that page then fails too,
    // which leaves a message.
    void openButtonsHandTheLinksToTheLauncher() {
        ConnectionController& c = f->rig.makeController();
        AccessPageFixture::setAccess(c, vpn(Json{{"happ_import_url", "happ://crypt4/abc"},
                                                 {"happ_connect_url", "https://connect.example/happ"},
                                                 {"subscription_url", "https://sub.example/s/1"},
                                                 {"hiddify_import_url", ""}}));
        f->show(QStringLiteral("ConnectionScreen.qml"), &c);
        openLinks();

        f->click(QStringLiteral("openHappButton"));
        QTRY_COMPARE(f->dialogs.questions().size(), 1);
        QCOMPARE(f->opener.asked, QList<QUrl>{QUrl(QStringLiteral("happ://crypt4/abc"))});
        QCOMPARE(f->dialogs.questions()[0].title, QStringLiteral("Не удалось открыть Happ"));
        f->dialogs.answer(QStringLiteral("open-page"));
        QTRY_COMPARE(f->opener.asked.size(), 2);
        QCOMPARE(f->opener.asked[1], QUrl(QStringLiteral("https://connect.example/happ")));
        // Nothing was opened, only asked for, so the whole chain ran through its failure paths.
        QVERIFY(f->opener.opened.isEmpty());
        QTRY_COMPARE(f->messages.texts(),
                     QStringList{QStringLiteral("Не удалось открыть страницу подключения")});

        // An empty Hiddify import link and no Hiddify page: only the message.
        f->click(QStringLiteral("openHiddifyButton"));
        QTRY_COMPARE(f->messages.texts().size(), 2);
        QCOMPARE(f->messages.texts()[1], QStringLiteral("Не удалось открыть Hiddify"));
        QCOMPARE(f->dialogs.questions().size(), 1);
    }

    void logCardShowsTheFiveNewestLines() {
        ConnectionController& c = f->rig.makeController();
        AccessPageFixture::setAccess(c, vpn(Json::object()));
        f->show(QStringLiteral("ConnectionScreen.qml"), &c);
        QVERIFY(shown(f->item(QStringLiteral("logEmpty"))));
        QCOMPARE(f->text(QStringLiteral("logEmpty")),
                 QStringLiteral(
                     "Пока нет событий. Подключитесь или смените режим, чтобы журнал начал заполняться."));

        // Seven info lines and one error make eight entries, so the card has to drop the three
        // oldest.
        for (int i = 1; i <= 7; ++i)
            ConnectionControllerProbe::logInfo(c, QStringLiteral("Событие %1").arg(i));
        ConnectionControllerProbe::logError(c, QStringLiteral("Сбой"));
        // The probe writes straight into the controller's log; emitting changed makes the page
        // read the log again.
        emit c.changed();

        QTRY_COMPARE(findItems(f->page, QStringLiteral("logLine")).size(), 5);
        QStringList lines;
        for (QQuickItem* line : findItems(f->page, QStringLiteral("logLine"))) {
            lines << line->property("text").toString();
            QVERIFY(line->property("contentWidth").toReal() > 0); // drawn, not only held
        }
        // Sorting puts "[ERR]" before "[INF]" because E sorts before I, which gives the list
        // compared below.
        lines.sort(); // the order of the search, not of the screen
        QCOMPARE(lines, (QStringList{"[ERR] Сбой", "[INF] Событие 4", "[INF] Событие 5", "[INF] Событие 6",
                                     "[INF] Событие 7"}));
        auto* state = f->page->findChild<ConnectionScreenState*>();
        // The state's own list holds the newest line first, so the error logged last heads it.
        QCOMPARE(state->recentLog()->texts().first(), QStringLiteral("[ERR] Сбой"));
        QVERIFY(!shown(f->item(QStringLiteral("logEmpty"))));

        f->click(QStringLiteral("openLogButton"));
        QCOMPARE(f->navigator.moves, QStringList{QStringLiteral("go /logs")});
    }

    // The demo access starts in the smart mode; chips switch the controller's mode and the mode
    // texts, and the switches write the controller's flags and the stored preferences.
    void modeChipsAndSwitchesDriveTheController() {
        f->rig.signIn();
        ConnectionController& c = f->rig.makeController();
        f->show(QStringLiteral("ConnectionScreen.qml"), &c);
        QTRY_VERIFY_WITH_TIMEOUT(c.hasAccess() && !c.isBusy(), 5000);
        QCOMPARE(f->item(QStringLiteral("smartChip"))->property("selected").toBool(), true);
        QCOMPARE(label(QStringLiteral("stateModeBadge")), QStringLiteral("Умный режим"));
        QCOMPARE(f->text(QStringLiteral("modeDescription")),
                 QStringLiteral("Zorvan сам выбирает лучший маршрут и помогает при нестабильной сети."));

        f->click(QStringLiteral("manualChip"));
        QTRY_VERIFY(c.isManualMode());
        QTRY_COMPARE(label(QStringLiteral("stateModeBadge")), QStringLiteral("Ручной режим"));
        QCOMPARE(f->item(QStringLiteral("manualChip"))->property("selected").toBool(), true);
        QCOMPARE(f->text(QStringLiteral("modeDescription")),
                 QStringLiteral("Вы сами фиксируете локацию и управляете маршрутом вручную."));
        // A tap on the chip already selected runs its operation again.
        const int lines = c.logCount();
        f->click(QStringLiteral("manualChip"));
        QTRY_COMPARE(c.logCount(), lines + 1);

        // Each switch is drawn inside its own row, beside its texts.
        for (const QString row : {"autoSwitchRow", "fallbackRow", "detailedLogsRow"}) {
            QQuickItem* rowItem = f->item(row);
            QQuickItem* control = findItem(rowItem, QStringLiteral("switch"));
            const QRectF inRow =
                control->mapRectToItem(rowItem, QRectF(0, 0, control->width(), control->height()));
            QVERIFY2(QRectF(0, 0, rowItem->width(), rowItem->height()).contains(inRow), qPrintable(row));
            QVERIFY2(control->width() > 0 && control->height() > 0, qPrintable(row));
        }

        QQuickItem* autoSwitch = findItem(f->item(QStringLiteral("autoSwitchRow")), QStringLiteral("switch"));
        QVERIFY(autoSwitch->property("checked").toBool());
        f->click(autoSwitch);
        QTRY_VERIFY(!c.autoSwitchOnNetworkChange());
        QTRY_VERIFY(!autoSwitch->property("checked").toBool());
        // The change is stored under the preference key as false, not only held by the controller.
        QCOMPARE(runTask(f->rig.preferences().getBool(QStringLiteral("zorvan.connection.auto_switch"))),
                 std::optional<bool>(false));

        QQuickItem* detailed = findItem(f->item(QStringLiteral("detailedLogsRow")), QStringLiteral("switch"));
        f->click(detailed);
        QTRY_VERIFY(!c.showDetailedLogs());
        // Turning detailed logs off writes an info line of its own, and the card still shows five
        // lines.
        QTRY_COMPARE(c.recentLogLines(1).value(0), QStringLiteral("[INF] Подробный журнал отключён"));
        QTRY_COMPARE(findItems(f->page, QStringLiteral("logLine")).size(), 5);
    }

    // Both location buttons push the same location page on top of the current one, passing the
    // controller as the connectionController property.
    void locationsArePushedOnTop() {
        f->rig.signIn();
        ConnectionController& c = f->rig.makeController();
        f->show(QStringLiteral("ConnectionScreen.qml"), &c);
        QTRY_VERIFY_WITH_TIMEOUT(c.hasAccess() && !c.isBusy(), 5000);
        QVERIFY(enabled(QStringLiteral("locationsButton")));

        f->click(QStringLiteral("locationsButton"));
        f->click(QStringLiteral("openLocationsButton"));
        // Two identical moves are expected, one for each button.
        const QString move = QStringLiteral("page qrc:/qt/qml/Zorvan/Access/ServerSelectionScreen.qml");
        QCOMPARE(f->navigator.moves, (QStringList{move, move}));
        QCOMPARE(
            f->navigator.pushedProperties.value(QStringLiteral("connectionController")).value<QObject*>(),
            static_cast<QObject*>(&c));
    }

    // Skipped unless capturing is enabled. It takes loaded and links shots at two sizes, then
    // makes the window tall and lets the layout settle before connecting so that the error state
    // can be shot as well.
    void captureForReview() {
        if (!AccessPageFixture::capturing())
            QSKIP("screenshots only with ZORVAN_SCREENSHOT_DIR");
        f->rig.signIn();
        ConnectionController& c = f->rig.makeController();
        f->show(QStringLiteral("ConnectionScreen.qml"), &c);
        QTRY_VERIFY_WITH_TIMEOUT(c.hasAccess() && !c.isBusy(), 5000);
        f->click(QStringLiteral("sectionHeader"));
        for (const QSize size : {QSize(1280, 800), QSize(800, 900)}) {
            const QString suffix = QStringLiteral("-%1x%2").arg(size.width()).arg(size.height());
            f->capture(QStringLiteral("connection-loaded") + suffix, size);
            f->capture(QStringLiteral("connection-links") + suffix, size, true);
        }
        f->window.resize(900, 3200);
        f->page->setSize(f->window.size());
        processEventsFor(std::chrono::milliseconds(100 * slowdown));
        f->click(QStringLiteral("mainButton"));
        QTRY_COMPARE_WITH_TIMEOUT(c.status(), ConnectionStatus::Error, 5000);
        QTRY_VERIFY(!c.isBusy());
        for (const QSize size : {QSize(1280, 800), QSize(800, 900)})
            f->capture(QStringLiteral("connection-failed-%1x%2").arg(size.width()).arg(size.height()), size);
    }

    // Checks the Router alone: pushing the location page over /access stacks it inside the shell
    // without changing the current path, and a pop returns to the connection page.
    void routerKeepsTheLocationUnderAPushedPage() {
        Router router([] { return Router::SessionState{SessionController::Status::Authenticated, false}; });
        router.go(QStringLiteral("/access"));
        const QUrl page = ConnectionScreenState::locationScreenUrl();
        router.pushPage(page, {{QStringLiteral("connectionController"), QStringLiteral("x")}});
        QCOMPARE(router.stack().size(), 2);
        QCOMPARE(router.currentPath(), QStringLiteral("/access"));
        QCOMPARE(router.stack().last().pageUrl(), page);
        QVERIFY(router.stack().last().inShell());
        QVERIFY(router.canPop());
        router.pop();
        QCOMPARE(router.stack().size(), 1);
        QCOMPARE(router.stack().last().pageUrl().fileName(), QStringLiteral("ConnectionScreen.qml"));
    }
};

#include "TestMain.h"
// Defines main for this test class; the moc include that follows is needed because a Q_OBJECT
// class is declared in this .cpp file.
ZORVAN_TEST_MAIN(TestConnectionScreen)
#include "tst_connection_screen.moc"
