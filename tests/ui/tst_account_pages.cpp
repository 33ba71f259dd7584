// The profile, settings and support pages from their real QML over the real controllers against the
// in-process demo service: texts, enabled states, what a press does, the accessibility press action.
#include "PageHarness.h"
#include "UiHarness.h"

#include "AsyncTest.h"
#include "ConnectionRig.h"

#include "core/api/SupportApi.h"
#include "core/api/VpnDevicesApi.h"
#include "core/utils/ProfileTexts.h"
#include "shared/bridges/ServiceHandle.h"

#include <QAccessible>
#include <QtTest>

using namespace zorvan;
using namespace zorvan::test;
using namespace zorvan::uitest;
using zorvan::testing::UiHarness;

namespace {
// Resource paths of the real page QML files that these tests load.
const QString profilePage = QStringLiteral("qrc:/qt/qml/Zorvan/Profile/ProfileScreen.qml");
const QString settingsPage = QStringLiteral("qrc:/qt/qml/Zorvan/Settings/SettingsScreen.qml");
const QString supportPage = QStringLiteral("qrc:/qt/qml/Zorvan/Support/SupportScreen.qml");
const QString vpnDevicesPage = QStringLiteral("qrc:/qt/qml/Zorvan/Devices/VpnDevicesScreen.qml");
} // namespace

// Each test builds a signed-in demo `ConnectionRig` and a fresh `PageHarness`; pages get the rig's
// session, controller or API handles as initial properties.
class TestAccountPages : public QObject {
    Q_OBJECT

private:
    // Owns the demo service, the session and the connection controller that the pages receive as
    // raw pointers.
    std::unique_ptr<ConnectionRig> rig;
    // Reset before `rig` in `cleanup`, so a page is gone before the objects it was given are
    // destroyed.
    std::unique_ptr<PageHarness> ui;

    // Pages take controllers as `QObject*`, so the session is wrapped that way for `load`.
    QVariant session() { return QVariant::fromValue<QObject*>(&rig->session()); }
    QQuickItem* openProfile() { return ui->load(profilePage, {{"sessionController", session()}}); }
    // The settings page needs the connection controller as well as the session, unlike the profile
    // page.
    QQuickItem* openSettings() {
        return ui->load(settingsPage,
                        {{"sessionController", session()},
                         {"connectionController", QVariant::fromValue<QObject*>(&rig->controller())}});
    }
    QString text(const char* name) const { return PageHarness::text(ui->find(QString::fromLatin1(name))); }
    // Reads a row's `value` property, or an empty string when the row is not found, so a missing
    // row fails the comparison instead of crashing.
    QString value(const char* row) const {
        QQuickItem* item = ui->find(QString::fromLatin1(row));
        return item ? item->property("value").toString() : QString();
    }
    // False both for a missing item and for a hidden one.
    bool shown(const char* name) const {
        QQuickItem* item = ui->find(QString::fromLatin1(name));
        return item && item->isVisible();
    }
    // The first item `collect` finds under the row for the name `switch`; null when none is found.
    QQuickItem* switchOf(const char* row) const {
        QList<QQuickItem*> found;
        PageHarness::collect(ui->find(QString::fromLatin1(row)), QStringLiteral("switch"), found);
        return found.value(0);
    }
    // Runs events for 50 ms so layout and bindings catch up after a resize or a change that
    // nothing can be polled for.
    void settle() { processEventsFor(std::chrono::milliseconds(50)); }

private slots:
    // The rig signs in before the harness exists, so every page loads with an account already
    // present.
    void init() {
        rig = std::make_unique<ConnectionRig>();
        // Keeps the demo service's console output out of the test log.
        rig->service().setConsoleOutput(false);
        rig->signIn();
        ui = std::make_unique<PageHarness>();
    }
    void cleanup() {
        ui.reset();
        rig.reset();
    }

    void profileShowsTheAccount() {
        QVERIFY(openProfile());
        QCOMPARE(ui->find("heroCard")->property("title").toString(), QStringLiteral("Личный кабинет Zorvan"));
        QCOMPARE(value("nameRow"), rig->session().profile()->fullNameText());
        QCOMPARE(value("loginRow"), QStringLiteral("anna_smirnova"));
        QCOMPARE(value("statusRow"), ProfileTexts::status(rig->session().profile()));
        // All info rows share a fixed label column of 110 so their values line up.
        QCOMPARE(ui->find("nameRow")->property("labelWidth").toReal(), 110.0);
        QCOMPARE(text("currentEmailText"), QStringLiteral("Сейчас используется: client@zorvan.example"));
        QCOMPARE(text("editEmailButton"), QStringLiteral("Изменить email"));
        // For the default sign-in the admin card is hidden; `profileAdminCardForAdministrators`
        // covers the case where it shows.
        QVERIFY(!shown("adminCard"));
        QVERIFY(shown("subscriptionCard"));
        QVERIFY(!shown("emailField"));
    }

    void profileEmailEditingWithAnError() {
        QVERIFY(openProfile());
        QVERIFY(ui->click(ui->find("editEmailButton")));
        QTRY_VERIFY(shown("emailField"));
        QQuickItem* field = ui->find("emailField");
        QTRY_VERIFY(field->hasActiveFocus());
        QCOMPARE(PageHarness::text(field), QStringLiteral("client@zorvan.example"));
        // An address with no dot after the `@` part, which the page rejects with the error checked
        // next.
        field->setProperty("text", QStringLiteral("client@zorvan"));
        QVERIFY(ui->click(ui->find("saveEmailButton")));
        QTRY_COMPARE(text("emailError"), QStringLiteral("Введите корректный email"));
        QVERIFY(shown("emailError"));
        // The field takes the keyboard back, and a screen reader reads the error with it.
        QTRY_VERIFY(field->hasActiveFocus());
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(field);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Email"));
        QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("Введите корректный email"));
        QVERIFY(iface->state().invalid);
        QVERIFY(ui->click(ui->find("cancelEmailButton")));
        QTRY_VERIFY(!shown("emailField"));
        QVERIFY(shown("editEmailButton"));
    }

    void profileSavesTheEmail() {
        QVERIFY(openProfile());
        QVERIFY(ui->click(ui->find("editEmailButton")));
        QTRY_VERIFY(shown("emailField"));
        ui->find("emailField")->setProperty("text", QStringLiteral("anna@zorvan.example"));
        QVERIFY(ui->click(ui->find("saveEmailButton")));
        // The whole message list must be exactly this one text: saving adds a single message and
        // no error.
        QTRY_COMPARE(ui->messages.texts(), QStringList{QStringLiteral("Email сохранён")});
        QTRY_VERIFY(!shown("emailField"));
        QCOMPARE(text("currentEmailText"), QStringLiteral("Сейчас используется: anna@zorvan.example"));
    }

    void profilePressesGoOrPush() {
        QVERIFY(openProfile());
        QVERIFY(ui->click(ui->find("subscriptionCard")));
        QVERIFY(UiHarness::pressAction(ui->find("supportTile")));
        QVERIFY(UiHarness::pressAction(ui->find("privacyTile")));
        QVERIFY(ui->click(ui->find("heroDevicesButton")));
        // Order matters: a card press and the hero button replace the page (`go`), while tiles
        // opened through the accessibility press push on top (`push`).
        QCOMPARE(ui->navigator.moves,
                 (QStringList{"go /subscription", "push /support", "push /legal/privacy", "go /devices"}));
    }

    void profileGridColumns() {
        QVERIFY(openProfile());
        QQuickItem* grid = ui->find("actionGrid");
        QVERIFY(grid);
        // The grid uses 2 columns from 560 wide upwards and 1 below, checked against whatever
        // width the page loaded with.
        QCOMPARE(grid->property("columns").toInt(), grid->width() < 560 ? 1 : 2);
        ui->page->setWidth(400);
        settle();
        QCOMPARE(grid->property("columns").toInt(), 1);
        QQuickItem* card = ui->find("subscriptionCard");
        // Cards keep a 2.4 aspect ratio within 0.05, e.g. 336 wide gives 140 high.
        QVERIFY(qAbs(card->width() / card->height() - 2.4) < 0.05);
    }

    void profileAdminCardForAdministrators() {
        // After signing in again with `1`, the admin card appears; polled, since the card shows up
        // only after the load.
        rig->signIn(1);
        QVERIFY(openProfile());
        QTRY_VERIFY(shown("adminCard"));
        QVERIFY(ui->click(ui->find("adminCard")));
        QCOMPARE(ui->navigator.moves, QStringList{"push /admin"});
    }

    void buttonsShowTheirTextAsWritten() {
        QVERIFY(openProfile());
        for (const char* name : {"heroSubscriptionButton", "heroDevicesButton", "emailInfoButton"}) {
            QQuickItem* button = ui->find(QString::fromLatin1(name));
            QVERIFY2(button, name);
            const QFont font = button->property("font").value<QFont>();
            // `MixedCase` means the font does not force capitals, so the label shows as written.
            QCOMPARE(font.capitalization(), QFont::MixedCase);
        }
    }

    void settingsSwitchesFollowTheController() {
        rig->makeController();
        // Access settings are loaded to completion first, so the switches start from the
        // controller's real values.
        runFuture(rig->controller().loadAccess());
        QVERIFY(openSettings());
        QQuickItem* fallback = switchOf("fallbackRow");
        QVERIFY(fallback);
        QVERIFY(fallback->property("checked").toBool());
        // The switch is as wide as the indicator it draws, so a press on what is shown lands on it.
        QVERIFY(fallback->width() >= fallback->property("indicator").value<QQuickItem*>()->width());
        QVERIFY(ui->click(fallback));
        // The controller changes first and the switch follows; both are polled because the change
        // goes through the controller asynchronously.
        QTRY_VERIFY(!rig->controller().fallbackEnabled());
        QTRY_VERIFY(!fallback->property("checked").toBool());

        // The accessibility press on a switch row's switch.
        QQuickItem* smart = switchOf("smartModeRow");
        // Smart mode starts on; pressing its switch turns manual mode on, clears the switch and
        // updates the badge label.
        QVERIFY(UiHarness::pressAction(smart));
        QTRY_VERIFY(rig->controller().isManualMode());
        QTRY_VERIFY(!smart->property("checked").toBool());
        QTRY_COMPARE(ui->find("heroModeBadge")->property("label").toString(), QStringLiteral("Ручной режим"));

        // Changed elsewhere: shown at once.
        runFuture(rig->controller().setShowDetailedLogs(false));
        QVERIFY(!switchOf("detailedLogsRow")->property("checked").toBool());
    }

    // Each switch is drawn whole inside its row and the window, at both window widths, however long
    // the subtitle beside it; a press on it flips the setting.
    void settingsEverySwitchIsDrawnAndFlips_data() {
        // Both widths run the same checks; the narrow one squeezes the subtitles.
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << 1280;
        QTest::newRow("narrow") << 800;
    }
    void settingsEverySwitchIsDrawnAndFlips() {
        QFETCH(int, width);
        ui->window.resize(width, 900);
        rig->makeController();
        runFuture(rig->controller().loadAccess());
        QVERIFY(openSettings());
        // The page is sized to the window so the layout uses the width being tested.
        ui->page->setSize(QSizeF(ui->window.width(), ui->window.height()));
        settle();
        // Each row is paired with a getter for its setting; smart mode is inverted because its
        // switch is on when manual mode is off.
        const QList<std::pair<const char*, std::function<bool()>>> rows = {
            {"smartModeRow", [&] { return !rig->controller().isManualMode(); }},
            {"autoSwitchRow", [&] { return rig->controller().autoSwitchOnNetworkChange(); }},
            {"fallbackRow", [&] { return rig->controller().fallbackEnabled(); }},
            {"detailedLogsRow", [&] { return rig->controller().showDetailedLogs(); }},
        };
        for (const auto& [name, current] : rows) {
            QQuickItem* row = ui->find(QString::fromLatin1(name));
            QQuickItem* control = switchOf(name);
            QVERIFY2(row && control, name);
            // Scrolls first, so the window-bounds check below measures a control that is in view.
            ui->scrollIntoView(control);
            auto* indicator = control->property("indicator").value<QQuickItem*>();
            QVERIFY2(control->isVisible() && control->opacity() > 0, name);
            QVERIFY2(control->width() >= indicator->width() && indicator->width() > 0, name);
            // The switch's rectangle in row coordinates must lie wholly inside the row, so a long
            // subtitle cannot push it out.
            const QRectF inRow =
                control->mapRectToItem(row, QRectF(0, 0, control->width(), control->height()));
            QVERIFY2(QRectF(0, 0, row->width(), row->height()).contains(inRow), name);
            // The same rectangle in scene coordinates must lie inside the window at this width.
            const QRectF inWindow =
                control->mapRectToScene(QRectF(0, 0, control->width(), control->height()));
            QVERIFY2(QRectF(0, 0, ui->window.width(), ui->window.height()).contains(inWindow), name);
            // Compares against the value before the click, so the loop works whether a setting
            // starts on or off.
            const bool before = current();
            QVERIFY2(ui->click(control), name);
            QTRY_VERIFY2(current() != before, name);
            QTRY_COMPARE(control->property("checked").toBool(), !before);
        }
    }

    void settingsSwitchTheControllerRefusesStaysAsItWas() {
        // With preferences unavailable the controller cannot store a change.
        rig->setPreferencesUnavailable(true);
        rig->makeController();
        QVERIFY(openSettings());
        QQuickItem* autoSwitch = switchOf("autoSwitchRow");
        QVERIFY(autoSwitch->property("checked").toBool());
        QVERIFY(ui->click(autoSwitch));
        // Nothing is polled for here, so `settle` gives the refused change time to arrive before
        // the switch is read.
        settle();
        QVERIFY(rig->controller().autoSwitchOnNetworkChange());
        // The switch must not show the new value while the controller kept the old one.
        QVERIFY(autoSwitch->property("checked").toBool());
    }

    void settingsCopyAndTiles() {
        rig->makeController();
        QVERIFY(openSettings());
        QVERIFY(UiHarness::pressAction(ui->find("copySummaryTile")));
        QTRY_COMPARE(ui->messages.texts(), QStringList{QStringLiteral("Сводка профиля скопирована")});
        // Only the start of the summary is checked; the text after `Public ID: ` is not compared.
        QVERIFY(ui->clipboard.text().startsWith(QStringLiteral("Zorvan profile\nPublic ID: ")));
        QVERIFY(ui->click(ui->find("splitTunnelTile")));
        QVERIFY(ui->click(ui->find("logsTile")));
        QVERIFY(ui->click(ui->find("heroProfileButton")));
        // Split tunnel is pushed on top of the current page; logs and profile replace it.
        QCOMPARE(ui->navigator.moves, (QStringList{"push /split-tunnel", "go /logs", "go /profile"}));
        QCOMPARE(value("emailRow"), QStringLiteral("client@zorvan.example"));
        QCOMPARE(value("portRow"), QStringLiteral("10807"));
    }

    void supportListConversationAndSend() {
        // The API runs over the rig's client to the demo service; the page receives it through a
        // `ServiceHandle`.
        SupportApi api(rig->client());
        ServiceHandle handle(&api);
        QVERIFY(ui->load(supportPage, {{"supportApi", QVariant::fromValue<QObject*>(&handle)}}));
        // The demo service seeds two tickets; with none opened the page shows the new-ticket form.
        QTRY_COMPARE(ui->findVisible(QStringLiteral("ticketCard")).size(), 2);
        QVERIFY(shown("subjectField"));
        QVERIFY(!shown("newTicketButton"));
        QCOMPARE(ui->find("messageField")->property("label").toString(), QStringLiteral("Ваш вопрос"));
        QCOMPARE(text("sendButton"), QStringLiteral("Отправить"));

        // True only when the card at that row is both selectable and selected; null or missing
        // cards count as not selected.
        const auto selected = [&](int row) {
            QAccessibleInterface* card = QAccessible::queryAccessibleInterface(
                ui->findVisible(QStringLiteral("ticketCard")).value(row));
            return card && card->state().selectable && card->state().selected;
        };
        QVERIFY(!selected(0) && !selected(1));
        // The conversation loads under a named, busy progress bar.
        // 701: the first of the seeded tickets.
        rig->service().holdAnswers(QStringLiteral("/me/tickets/701"), "GET");
        QVERIFY(ui->click(ui->findVisible(QStringLiteral("ticketCard")).constFirst()));
        QTRY_VERIFY(shown("detailsProgress"));
        QAccessibleInterface* progress = QAccessible::queryAccessibleInterface(ui->find("detailsProgress"));
        QCOMPARE(progress->text(QAccessible::Name), QStringLiteral("Загрузка обращения"));
        QVERIFY(progress->state().busy);
        rig->service().releaseAnswers();
        // Once released, the conversation loads; the first card becomes the selected one and the
        // form turns into a reply field.
        QTRY_VERIFY(!ui->findVisible(QStringLiteral("messageCard")).isEmpty());
        QVERIFY(selected(0) && !selected(1));
        QVERIFY(shown("newTicketButton"));
        QVERIFY(!shown("subjectField"));
        QCOMPARE(ui->find("messageField")->property("label").toString(), QStringLiteral("Ответ в обращение"));

        ui->find("messageField")->setProperty("text", QStringLiteral("Уточнение"));
        // Counts messages before sending, so the check below expects exactly one more, from
        // `before` to `before + 1`.
        const int before = ui->findVisible(QStringLiteral("messageCard")).size();
        QVERIFY(ui->click(ui->find("sendButton")));
        QTRY_COMPARE(ui->messages.texts(), QStringList{QStringLiteral("Сообщение отправлено в поддержку")});
        QTRY_COMPARE(ui->findVisible(QStringLiteral("messageCard")).size(), before + 1);
        QCOMPARE(ui->find("messageField")->property("text").toString(), QString());
        // The refresh button is enabled again once sending is over.
        QVERIFY(ui->find("refreshButton")->isEnabled());

        // Starting a new ticket clears the shown conversation and brings back the subject field.
        QVERIFY(UiHarness::pressAction(ui->find("newTicketButton")));
        QTRY_VERIFY(shown("subjectField"));
        QVERIFY(ui->findVisible(QStringLiteral("messageCard")).isEmpty());
    }

    // While the page's own refresh button is disabled (support: a message is being sent; VPN devices:
    // an action runs), F5, Ctrl+R and the button load nothing; once the action is over they load.
    void refreshIsIgnoredWhileItsButtonIsDisabled_data() {
        QTest::addColumn<QString>("pageName");
        QTest::newRow("support while sending") << "support";
        QTest::newRow("VPN devices while an action runs") << "devices";
    }
    // One body for both pages: the handle, list path and way of starting the action are chosen by
    // `support`.
    void refreshIsIgnoredWhileItsButtonIsDisabled() {
        QFETCH(QString, pageName);
        const bool support = pageName == QLatin1String("support");
        rig->makeController();
        SupportApi supportApi(rig->client());
        VpnDevicesApi vpnDevicesApi(rig->client());
        // Both APIs are built, but only the page's own one goes into the handle.
        auto handle = support ? std::make_unique<ServiceHandle>(&supportApi)
                              : std::make_unique<ServiceHandle>(&vpnDevicesApi);
        const QString listPath = support ? QStringLiteral("/me/tickets") : QStringLiteral("/me/vpn-devices");
        demo::DemoService& service = rig->service();
        if (support) {
            QVERIFY(ui->load(supportPage, {{"supportApi", QVariant::fromValue<QObject*>(handle.get())}}));
            QTRY_COMPARE(ui->findVisible(QStringLiteral("ticketCard")).size(), 2);
            ui->find("subjectField")->setProperty("text", QStringLiteral("Тема"));
            ui->find("messageField")->setProperty("text", QStringLiteral("Вопрос"));
            // Holds the POST that sending a ticket makes, so the send stays in flight with the
            // refresh button disabled.
            service.holdAnswers(listPath, "POST");
            QVERIFY(ui->click(ui->find("sendButton")));
        } else {
            QVERIFY(ui->load(vpnDevicesPage,
                             {{"vpnDevicesApi", QVariant::fromValue<QObject*>(handle.get())},
                              {"connectionController", QVariant::fromValue<QObject*>(&rig->controller())},
                              {"sessionController", session()}}));
            QTRY_VERIFY(shown("devicesList"));
            // 303: the seeded device stuck while revoking, the one that offers "Повторить".
            service.holdAnswers(QStringLiteral("/me/vpn-devices/303/retry"), "POST");
            auto* state = ui->page->findChild<QObject*>(QStringLiteral("vpnDevicesScreenState"));
            // Calls `retryDevice` with 2 on the page's state object; the retry's POST is held by
            // the line above.
            QVERIFY(QMetaObject::invokeMethod(state, "retryDevice", Q_ARG(int, 2)));
        }
        // Exactly one held request shows the action is now in flight.
        QTRY_COMPARE(service.heldAnswerCount(), 1);
        QQuickItem* refreshButton = ui->find("refreshButton");
        QTRY_VERIFY(!refreshButton->isEnabled());
        // Baseline number of list loads before the ignored refresh attempts.
        const int loads = service.requestCount("GET", listPath);
        // Emitted directly, as the F5 and Ctrl+R shortcuts would do.
        QVERIFY(QMetaObject::invokeMethod(ui->page, "refreshRequested")); // F5, Ctrl+R
        // A click on the disabled button reports that it did not land.
        QVERIFY(!ui->click(refreshButton));
        // Neither the shortcut path nor the click added a list load.
        QCOMPARE(service.requestCount("GET", listPath), loads);

        service.releaseAnswers();
        QTRY_VERIFY(refreshButton->isEnabled());
        // When the action finishes, the page reloads the list once by itself: e.g. 1 load before
        // gives 2 here.
        const int afterAction = service.requestCount("GET", listPath); // the reload after the action
        QCOMPARE(afterAction, loads + 1);
        QVERIFY(QMetaObject::invokeMethod(ui->page, "refreshRequested"));
        // An explicit refresh now loads again: 2 becomes 3.
        QTRY_COMPARE(service.requestCount("GET", listPath), afterAction + 1);
        ui->unload(); // before the handle goes
    }
};

#include "TestMain.h"
// Expands to the test executable's `main` for this class.
ZORVAN_TEST_MAIN(TestAccountPages)
#include "tst_account_pages.moc"
