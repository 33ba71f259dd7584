// The subscription, VPN devices and login sessions pages in the program's window (real QML, the real
// dialog host) against the in-process demo service, in the order a user meets them. The functions
// run in order and share the one window.
#include "RecordingUrlOpener.h"
#include "UiHarness.h"

#include "app/Router.h"
#include "core/session/SessionController.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include <functional>

using namespace zorvan;
using namespace zorvan::testing;
using demo::DemoService;

// One UiHarness serves all functions. It is created with a seeded session and a 1280x800 window in
// initTestCase and deleted in cleanupTestCase. The functions depend on each other in order:
// addDevice uses the slot freed in vpnDevices, useHere leaves for /access and loginSessions comes
// back, and loginSessions ends signed out, so it must stay last.
class TestSubscriptionPages : public QObject {
    Q_OBJECT

    UiHarness* ui = nullptr;

    // The visible item named `name` inside the visible item named `parent`.
    QQuickItem* within(const QString& parent, const QString& name) const {
        // Null when the parent is missing or hidden, as findIn checks visibility first.
        return findIn(ui->find(parent), name);
    }
    // A depth-first search that skips invisible subtrees entirely, so an item under a hidden
    // parent counts as absent.
    static QQuickItem* findIn(QQuickItem* item, const QString& name) {
        if (!item || !item->isVisible())
            return nullptr;
        if (item->objectName() == name)
            return item;
        for (QQuickItem* child : item->childItems())
            if (QQuickItem* found = findIn(child, name))
                return found;
        return nullptr;
    }
    QString valueOf(const QString& row) const {
        QQuickItem* item = ui->find(row);
        // An empty string when the row is missing.
        return item ? item->property("value").toString() : QString();
    }
    bool enabled(QQuickItem* item) const { return item && item->isEnabled(); }
    void choose(const QString& dropdown, int index) {
        QQuickItem* item = ui->find(dropdown);
        QVERIFY(item);
        // Emits the dropdown's activated signal with the index, as a user's pick would, without
        // opening its popup.
        QVERIFY(QMetaObject::invokeMethod(item, "activated", Q_ARG(int, index)));
    }

private slots:
    void initTestCase() {
        ui = new UiHarness();
        // The demo service's VPN provisioning delay is set to 200 before the program starts.
        ui->service().setVpnProvisioningDelay(200);
        ui->seedSession();
        QVERIFY(ui->start(QSize(1280, 800)));
        // The seeded session lets the program start straight on /home instead of the login page.
        QVERIFY(ui->waitForPath("/home"));
    }
    void cleanupTestCase() { delete ui; }

    void subscription() {
        ui->router()->go("/subscription");
        QVERIFY(ui->waitForPath("/subscription"));
        QTRY_VERIFY(ui->find("subscriptionContent"));
        QCOMPARE(ui->textOf("pageTitle"), QString("Подписка"));
        QCOMPARE(ui->find("activeBadge")->property("label").toString(), QString("Подписка активна"));
        QCOMPARE(valueOf("planRow"), QString("1 месяц"));
        QCOMPARE(valueOf("maxDevicesRow"), QString("3"));
        // The one-month price is 297. Choosing index 1 below gives 891 for three months, which is
        // 3 × 297.
        QCOMPARE(ui->textOf("priceText"), QString("Стоимость: 297 ₽ за 1 мес."));
        QVERIFY(!ui->find("upgradeButton"));

        choose("monthsChoice", 1);
        QCOMPARE(ui->textOf("priceText"), QString("Стоимость: 891 ₽ за 3 мес."));
        // Index 3 gives a limit of 4 devices, above the plan's 3, so the upgrade button appears.
        choose("devicesChoice", 3);
        QCOMPARE(ui->find("devicesChoice")->property("displayText").toString(), QString("4 устройств"));
        QTRY_VERIFY(ui->find("upgradeButton"));

        // The upgrade asks first; cancelling sends nothing.
        QVERIFY(ui->pressAction(ui->find("upgradeButton")));
        // pressAction uses the accessibility press action. The upgrade opens a confirmation dialog
        // instead of sending a request.
        QTRY_VERIFY(ui->find("dialog"));
        QCOMPARE(ui->textOf("dialogTitle"), QString("Докупить устройства"));
        QVERIFY(ui->textOf("dialogText").startsWith("Новый лимит: 4 устройств. Доплата: "));
        ui->click(ui->find("dialogButton_cancel"));
        QTRY_VERIFY(!ui->find("dialog"));
        // No checkout request was sent, which shows that cancelling went no further.
        QCOMPARE(ui->service().requestCount("POST", "/me/subscription/device-upgrade/checkout"), 0);

        QVERIFY(ui->pressAction(ui->find("checkoutButton")));
        // Checkout opens one URL through the recording opener, with a path under /pay/. Afterwards
        // the controls are enabled again.
        QTRY_COMPARE(ui->urlOpener().opened.size(), 1);
        QVERIFY(ui->urlOpener().opened[0].path().startsWith("/pay/"));
        QTRY_VERIFY(enabled(ui->find("checkoutButton")));
        QVERIFY(enabled(ui->find("monthsChoice")));
    }

    void vpnDevices() {
        ui->router()->go("/devices");
        QVERIFY(ui->waitForPath("/devices"));
        // All 3 slots are taken, so adding is disabled and buying more is enabled.
        QTRY_COMPARE(ui->textOf("slotsText"), QString("Занято 3 из 3 слотов"));
        QCOMPARE(ui->textOf("pageTitle"), QString("VPN-устройства"));
        QVERIFY(!enabled(ui->find("addButton")));
        QVERIFY(enabled(ui->find("buyMoreButton")));
        // The third device is still being switched off on the servers and keeps its slot, so it
        // has no "use here" action.
        QCOMPARE(findIn(ui->find("deviceCard_2"), "deviceSubtitle")->property("text").toString(),
                 QString("android · Отключаем на серверах — слот пока занят"));
        QVERIFY(!within("deviceCard_2", "useHereButton"));
        // A screen reader hears which device an action belongs to.
        QAccessible::setActive(true);
        // Accessibility is switched on only for these queries. Each action's description must
        // equal the name of its own device.
        for (const auto& [card, button] :
             {std::pair{"deviceCard_1", "renameButton"}, std::pair{"deviceCard_2", "retryButton"}}) {
            QQuickItem* action = within(card, button);
            QVERIFY(action);
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(action);
            QVERIFY(face);
            const QString name = within(card, "deviceName")->property("text").toString();
            QVERIFY(!name.isEmpty());
            QCOMPARE(face->text(QAccessible::Description), name);
        }
        QAccessible::setActive(false);

        // A 64-bit id reaches the service whole (2^53 + 1: not even a double holds it).
        const qint64 bigId = 9007199254740993;
        // alterNext changes the next device list so that devices[2].id is 2^53 + 1. The retry URL
        // must contain those exact digits; passing through a double would round them to
        // 9007199254740992.
        ui->service().alterNext("/me/vpn-devices", 1, "/devices/2/id", Json(bigId));
        const int lists = ui->service().requestCount("GET", "/me/vpn-devices");
        QVERIFY(ui->pressAction(ui->find("refreshButton")));
        QTRY_COMPARE(ui->service().requestCount("GET", "/me/vpn-devices"), lists + 1);
        // Waits until the page has rebuilt from the altered list before it looks for the retry
        // button.
        ui->settle();
        QVERIFY(ui->pressAction(within("deviceCard_2", "retryButton")));
        QTRY_COMPARE(ui->service().requestCount("POST", "/me/vpn-devices/9007199254740993/retry"), 1);
        QTRY_VERIFY(enabled(ui->find("refreshButton")));
        // A second refresh loads the unaltered list again, so the next retry uses the device's
        // real id.
        QVERIFY(ui->pressAction(ui->find("refreshButton")));
        QTRY_COMPARE(ui->service().requestCount("GET", "/me/vpn-devices"), lists + 2);
        ui->settle();

        // "Повторить" on the stuck device, through the accessibility press action.
        QVERIFY(ui->pressAction(within("deviceCard_2", "retryButton")));
        // This retry frees the stuck slot: 2 of 3 slots are taken, adding is enabled, and card 2
        // has no rename action.
        QTRY_COMPARE(ui->textOf("slotsText"), QString("Занято 2 из 3 слотов"));
        QTRY_VERIFY(enabled(ui->find("addButton")));
        QVERIFY(!within("deviceCard_2", "renameButton"));
    }

    // Uses the slot freed in vpnDevices. The name field starts filled, with counter 14/80. A blank
    // name is rejected and the dialog stays open. "Рабочий ноутбук" counts as 15/80.
    void addDevice() {
        ui->click(ui->find("addButton"));
        QTRY_VERIFY(ui->find("dialog"));
        QCOMPARE(ui->textOf("dialogTitle"), QString("Добавить VPN-устройство"));
        QCOMPARE(ui->textOf("dialogField0"), QString("Моё устройство"));
        QCOMPARE(ui->textOf("dialogFieldCounter0"), QString("14/80"));
        QCOMPARE(ui->find("dialogChoice1")->property("displayText").toString(), QString("linux"));
        QVERIFY(ui->textOf("dialogNote").startsWith("Создание займёт один слот подписки."));

        ui->typeInto(ui->find("dialogField0"), "   ");
        ui->click(ui->find("dialogButton_save"));
        QTRY_COMPARE(ui->textOf("dialogFieldError0"), QString("Укажите название"));
        QVERIFY(ui->find("dialog"));
        ui->typeInto(ui->find("dialogField0"), "Рабочий ноутбук");
        QCOMPARE(ui->textOf("dialogFieldCounter0"), QString("15/80"));
        ui->click(ui->find("dialogButton_save"));
        QTRY_VERIFY(!ui->find("dialog"));
        QTRY_VERIFY(ui->find("deviceCard_3"));
        QCOMPARE(findIn(ui->find("deviceCard_3"), "deviceName")->property("text").toString(),
                 QString("Рабочий ноутбук"));
        const auto added = ui->service().requests("POST", "/me/vpn-devices");
        QCOMPARE(added.size(), 1);
        // Parsing the body before comparing means key order and spacing do not matter. The name is
        // sent as typed, with the default platform "linux".
        QVERIFY(Json::parse(added[0].body.toStdString()) ==
                (Json{{"name", "Рабочий ноутбук"}, {"platform", "linux"}}));
    }

    void linksDialog() {
        // Forgets the checkout URL from subscription, so index 0 below is this dialog's link.
        ui->urlOpener().opened.clear();
        QVERIFY(ui->pressAction(within("deviceCard_1", "linksButton")));
        QTRY_VERIFY(ui->find("dialog"));
        QCOMPARE(ui->textOf("dialogTitle"), QString("Ноутбук Windows"));
        // The other cards' actions stay disabled while the dialog is open.
        QVERIFY(!enabled(within("deviceCard_0", "renameButton"))); // busy while the dialog is open

        // "Happ" hands its link over and leaves the dialog open.
        QVERIFY(ui->pressAction(ui->find("dialogButton_happ")));
        // The dialogButton_happ action opens exactly one URL and leaves the dialog open.
        QTRY_COMPARE(ui->urlOpener().opened.size(), 1);
        QCOMPARE(ui->urlOpener().opened[0].scheme(), QString("happ"));
        ui->settle();
        QVERIFY(ui->find("dialog"));
        QCOMPARE(ui->textOf("dialogTitle"), QString("Ноутбук Windows"));

        const int listsBefore = ui->service().requestCount("GET", "/me/vpn-devices");
        // Copying closes the dialog, puts an http link on the clipboard and triggers one reload of
        // the device list.
        ui->click(ui->find("dialogButton_copy"));
        QTRY_VERIFY(!ui->find("dialog"));
        QVERIFY(QGuiApplication::clipboard()->text().startsWith("http"));
        QTRY_COMPARE(ui->service().requestCount("GET", "/me/vpn-devices"), listsBefore + 1);
        QTRY_VERIFY(enabled(within("deviceCard_0", "renameButton")));
    }

    void useHere() {
        QVERIFY(ui->pressAction(within("deviceCard_1", "useHereButton")));
        // Leaves the devices page. loginSessions navigates back to it first.
        QVERIFY(ui->waitForPath("/access"));
    }

    void loginSessions() {
        ui->router()->go("/devices");
        QVERIFY(ui->waitForPath("/devices"));
        QTRY_VERIFY(ui->find("sessionsButton"));
        QVERIFY(ui->pressAction(ui->find("sessionsButton")));
        QVERIFY(ui->waitForPath("/sessions"));
        QTRY_VERIFY(ui->find("sessionsContent"));
        QCOMPARE(ui->textOf("pageTitle"), QString("Входы в аккаунт"));
        // The first session card is the current session: it has the current badge and its own
        // revoke label.
        QVERIFY(within("sessionCard_0", "currentBadge"));
        QCOMPARE(findIn(ui->find("sessionCard_0"), "revokeButton")->property("text").toString(),
                 QString("Отключить это устройство"));
        QVERIFY(ui->find("sessionCard_3"));
        QVERIFY(!within("sessionCard_3", "revokeButton")); // the revoked one, last

        // A 64-bit id reaches the service whole; while its revocation runs, the button shows a
        // progress circle instead of its label and keeps its name, and it says whose session it is.
        const qint64 bigId = 9007199254740993; // 2^53 + 1: not even a double holds it
        // As in vpnDevices, the next session list carries 2^53 + 1 as devices[0].id. The revoke
        // body checked below must hold it whole.
        ui->service().alterNext("/me/devices", 1, "/devices/0/id", Json(bigId));
        const int lists = ui->service().requestCount("GET", "/me/devices");
        QVERIFY(ui->pressAction(ui->find("refreshButton")));
        QTRY_COMPARE(ui->service().requestCount("GET", "/me/devices"), lists + 1);
        ui->settle();
        QQuickItem* revoke = within("sessionCard_1", "revokeButton");
        QVERIFY(revoke);
        const QString label = revoke->property("text").toString();
        QCOMPARE(label, QString("Отключить устройство"));
        QAccessible::setActive(true);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(revoke);
        const QString name = within("sessionCard_1", "sessionName")->property("text").toString();
        // The description starts with the session's name and " · ID ", so two cards' revoke
        // buttons do not sound alike.
        QVERIFY(face->text(QAccessible::Description).startsWith(name + " · ID "));
        QVERIFY(face->text(QAccessible::Description) !=
                QAccessible::queryAccessibleInterface(within("sessionCard_2", "revokeButton"))
                    ->text(QAccessible::Description));
        // Holding the revoke answer keeps the request pending. Meanwhile the button is disabled
        // and reported as busy, while its accessible name stays the label.
        ui->service().holdAnswers("/me/devices/revoke");
        QVERIFY(ui->pressAction(revoke));
        QTRY_COMPARE(ui->service().heldAnswerCount(), 1);
        QVERIFY(!revoke->isEnabled());
        QVERIFY(face->state().busy);
        QCOMPARE(face->text(QAccessible::Name), label);
        QAccessible::setActive(false);
        // Unlike findIn, this search ignores visibility, so it finds the label text even while it
        // is hidden behind the progress circle.
        const std::function<QQuickItem*(QQuickItem*)> labelIn = [&](QQuickItem* item) -> QQuickItem* {
            for (QQuickItem* child : item->childItems()) {
                if (child->inherits("QQuickText") && child->property("text").toString() == label)
                    return child;
                if (QQuickItem* found = labelIn(child))
                    return found;
            }
            return nullptr;
        };
        QVERIFY(labelIn(revoke));
        QVERIFY(!labelIn(revoke)->isVisible());
        ui->service().releaseAnswers();
        // Once released, the held revoke ends with the failure message. Its body is checked next.
        QTRY_COMPARE(ui->textOf("bottomMessageText"), QString("Не удалось отозвать устройство"));
        const auto sent = ui->service().requests("POST", "/me/devices/revoke");
        QCOMPARE(sent.size(), 1);
        QVERIFY(Json::parse(sent[0].body.toStdString()) == (Json{{"device_id", bigId}}));
        // Refreshing restores the real ids, so the second revoke below succeeds.
        QVERIFY(ui->pressAction(ui->find("refreshButton")));
        QTRY_COMPARE(ui->service().requestCount("GET", "/me/devices"), lists + 2);
        ui->settle();

        QVERIFY(ui->pressAction(within("sessionCard_1", "revokeButton")));
        QTRY_COMPARE(ui->textOf("bottomMessageText"), QString("Устройство отозвано"));

        // Revoking the current session signs the user out and returns to /login, so no later
        // function can use the session.
        QVERIFY(ui->pressAction(within("sessionCard_0", "revokeButton")));
        QVERIFY(ui->waitForPath("/login"));
        QCOMPARE(ui->session()->status(), SessionController::Status::Unauthenticated);
    }
};

#include "TestMain.h"
ZORVAN_TEST_MAIN(TestSubscriptionPages)
#include "tst_subscription_pages.moc"
