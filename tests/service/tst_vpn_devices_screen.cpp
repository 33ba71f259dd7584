// The VPN devices page's state against the in-process demo service over real HTTP, with the real
// session and connection controllers and the recording platform fakes.
#include "AsyncTest.h"
#include "ConnectionRig.h"
#include "PlatformFakes.h"
#include "RecordingNavigator.h"

#include "core/api/VpnDevicesApi.h"
#include "features/devices/presentation/VpnDevicesScreenState.h"

#include <QTest>

using namespace zorvan;
using namespace zorvan::test;
using demo::DemoService;
using Actions = VpnDevicesScreenState::DeviceActions;
using Card = VpnDeviceCardModel::Card;

namespace {

// Drives the VPN devices page state through loads and actions against the demo service. Each test
// builds a fresh Fixture that signs in, creates the connection controller and wires the API,
// controllers, platform fakes and recording navigator into the state. Table-driven tests pin the
// status-to-label and status-to-actions mapping through the state's static helpers. The other
// tests load the three listed devices and check the slot text, card flags, dialog contents, sent
// bodies, request counts and the busy flag. Scripted dialog answers are queued before the action
// that asks, and failNext and setDelay are set before the request they affect.
constexpr qint64 kClient = DemoService::kClientId;
// Device ids the tests address by role; the card lookups and paths below assume the listed devices
// carry these ids.
constexpr qint64 kLegacy = 301;
constexpr qint64 kLaptop = 302;
constexpr qint64 kStuck = 303; // revoking until retried
// The collection path: requestCount on it counts both the page's reloads and the connection
// controller's own listings of the devices.
const QString listPath = QStringLiteral("/me/vpn-devices");

// Member order matters: rig is declared first so api can be built from its client, and state comes
// last so it is destroyed first, before the fakes, platform and controllers it was handed pointers
// to.
struct Fixture {
    Fixture() {
        rig.signIn();
        rig.makeController();
        // The recorded dialogs, messages, opener and clipboard go into platform, and the tests
        // read them back through fakes.
        fakes.installInto(platform);
        state.setApi(&api);
        state.setConnectionController(&rig.controller());
        state.setSessionController(&rig.session());
        state.setPlatform(&platform);
        state.setNavigator(&navigator);
    }
    // Runs the load coroutine to completion, so assertions after it see either the finished list
    // or the error.
    void load() { runTask(state._load()); }
    // Scans the current card model for deviceId; an id that is not there aborts the whole run
    // through qFatal instead of failing one test.
    const Card& card(qint64 id) {
        for (const Card& c : state.devices()->cards())
            if (c.deviceId == id)
                return c;
        qFatal("no card %lld", id);
    }
    // For example, path(302, "/retry") gives "/me/vpn-devices/302/retry"; the empty default suffix
    // gives the device's own path, which renaming PATCHes.
    QString path(qint64 id, const char* suffix = "") const {
        return QStringLiteral("/me/vpn-devices/%1%2").arg(id).arg(QLatin1String(suffix));
    }
    // Frees the slot the stuck device holds.
    void freeASlot() { runTask(api.retry(kStuck)); }

    ConnectionRig rig;
    VpnDevicesApi api{rig.client()};
    testing::PlatformFakes fakes;
    testing::RecordingNavigator navigator{QStringLiteral("/devices")};
    // Built with a null argument; installInto in the constructor fills it with the fakes.
    PlatformServices platform{nullptr};
    VpnDevicesScreenState state;
};

} // namespace

class TestVpnDevicesScreen : public QObject {
    Q_OBJECT
private slots:
    // Each row is a status string and revoked flag, with the expected label and the five action
    // flags in the order named below; rows with Actions{} expect the default-built set.
    void stateTable_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("revoked");
        QTest::addColumn<QString>("label");
        QTest::addColumn<Actions>("actions");
        // use here, links, rename, disable, retry
        QTest::newRow("ready") << "ready" << false << "Готово к подключению"
                               << Actions{true, true, true, true, false};
        // The revoked flag outweighs a ready status: the label still follows the status, but the
        // actions fall to the default set.
        QTest::newRow("ready but revoked") << "ready" << true << "Готово к подключению" << Actions{};
        QTest::newRow("pending") << "pending" << false << "Настраиваем доступ — можно повторить"
                                 << Actions{false, false, true, true, true};
        QTest::newRow("revoking") << "revoking" << false << "Отключаем на серверах — слот пока занят"
                                  << Actions{false, false, true, true, true};
        // Reported revoked while its slot is still taken: only the retry frees it.
        QTest::newRow("revoking, revoked") << "revoking" << true << "Отключаем на серверах — слот пока занят"
                                           << Actions{false, false, false, false, true};
        // A pending device reported revoked keeps only retry, like the revoking row above.
        QTest::newRow("pending, revoked") << "pending" << true << "Настраиваем доступ — можно повторить"
                                          << Actions{false, false, false, false, true};
        QTest::newRow("revoked") << "revoked" << true << "Отключено" << Actions{};
        // The actions read the flag, not the status string: status revoked without the flag still
        // allows rename and disable.
        QTest::newRow("revoked status, flag not set")
            << "revoked" << false << "Отключено" << Actions{false, false, true, true, false};
        QTest::newRow("expired") << "expired" << false << "Подписка закончилась"
                                 << Actions{false, false, true, true, false};
        // An unrecognised status such as paused gets the pending label but, unlike pending, no
        // retry.
        QTest::newRow("unknown") << "paused" << false << "Настраиваем доступ — можно повторить"
                                 << Actions{false, false, true, true, false};
    }
    // Builds a bare device from the row and calls the two static helpers directly, with no service
    // involved; the label takes only the status string, while the actions take the whole device.
    void stateTable() {
        QFETCH(QString, status);
        QFETCH(bool, revoked);
        QFETCH(QString, label);
        QFETCH(Actions, actions);
        VpnDeviceInfo device;
        device.id = 1;
        device.name = QStringLiteral("X");
        device.status = status;
        device.isRevoked = revoked;
        QCOMPARE(VpnDevicesScreenState::_statusLabel(device.status), label);
        QVERIFY(VpnDevicesScreenState::_actionsFor(device) == actions);
    }

    // A device parsed from JSON without a status field is treated like pending: retry is offered
    // and the pending label is shown.
    void noStatusCountsAsPending() {
        const VpnDeviceInfo device = VpnDeviceInfo::fromJson(Json{{"id", 5}, {"name", "Без статуса"}});
        QVERIFY(VpnDevicesScreenState::_actionsFor(device).retry);
        QCOMPARE(VpnDevicesScreenState::_statusLabel(device.status),
                 QString("Настраиваем доступ — можно повторить"));
    }

    // Follows the page from Loading to Content, then checks that the slot text and the add button
    // follow the service's counts once the stuck device is retried.
    void listShowsSlotsAndCards() {
        Fixture f;
        QCOMPARE(f.state.look(), PageState::Look::Loading);
        f.load();
        QCOMPARE(f.state.look(), PageState::Look::Content);
        // All 3 of 3 slots are taken, so adding stays off until freeASlot retries the stuck device
        // and a reload reports 2 of 3.
        QCOMPARE(f.state.slotsText(), QString("Занято 3 из 3 слотов"));
        QVERIFY(!f.state.addEnabled()); // every slot is taken
        QCOMPARE(f.state.devices()->count(), 3);
        // A subtitle is the platform, a middle dot, then the status label.
        QCOMPARE(f.card(kLaptop).subtitle, QString("windows · Готово к подключению"));
        QCOMPARE(f.card(kStuck).subtitle, QString("android · Отключаем на серверах — слот пока занят"));
        QVERIFY(f.card(kStuck).showRetry);
        QVERIFY(!f.card(kStuck).showUseHere);

        // usedHere is known only after the connection controller has loaded its access; the card
        // marks the device that access points at.
        runFuture(f.rig.controller().loadAccess());
        QVERIFY(f.card(kLegacy).usedHere); // the access of this application uses the main device
        QVERIFY(!f.card(kLaptop).usedHere);

        f.freeASlot();
        f.load();
        QCOMPARE(f.state.slotsText(), QString("Занято 2 из 3 слотов"));
        QVERIFY(f.state.addEnabled());
    }

    // A free slot and a list answer allowing more devices are not enough: with the subscription
    // marked unpaid, the add button stays off.
    void addNeedsAPaidClient() {
        Fixture f;
        f.freeASlot();
        f.rig.service().setSubscriptionActive(kClient, 5, /*paid=*/false);
        // The session must be refreshed so the session controller sees the unpaid subscription
        // before the page loads.
        runTask(f.rig.session().refreshMe());
        // failNext with status 200 replaces the next list answer with an empty list whose limit
        // allows more devices, so only the paid check can turn adding off.
        f.rig.service().failNext(
            listPath, 1, 200,
            Json{{"devices", Json::array()},
                 {"limit", {{"active_devices", 0}, {"max_devices", 3}, {"can_add_more", true}}}});
        f.load();
        QVERIFY(f.state.snapshot()->canAddMore);
        QVERIFY(!f.state.addEnabled());
    }

    // While the controller is busy loading access (delayed 400 ms on the legacy device's
    // subscription), use-here is shown but disabled on the cards, and the other actions stay
    // enabled.
    void useHereWaitsForTheConnection() {
        Fixture f;
        f.load();
        f.rig.service().setDelay(f.path(kLegacy, "/subscription"), 400);
        QFuture<void> loading = f.rig.controller().loadAccess();
        // loadAccess returns before its requests finish, so QTRY_VERIFY spins the event loop until
        // the controller reports busy.
        QTRY_VERIFY(f.rig.controller().isBusy());
        for (qint64 id : {kLegacy, kLaptop}) {
            QVERIFY(f.card(id).showUseHere);
            QVERIFY(!f.card(id).useHereEnabled);
            QVERIFY(f.card(id).actionsEnabled);
        }
        runFuture(loading);
        QVERIFY(f.card(kLaptop).useHereEnabled); // the page follows the controller
    }

    void useHereEndsOnTheConnectionPage() {
        Fixture f;
        f.load();
        // Using the laptop here points the controller's access at that device and navigates to
        // /access, with no message shown.
        runTask(f.state._useHere(kLaptop));
        QCOMPARE(f.navigator.gone(), QStringList{"/access"});
        QVERIFY(f.rig.controller().access());
        QCOMPARE(f.rig.controller().access()->deviceId, std::optional<qint64>(kLaptop));
        QVERIFY(f.fakes.messages.texts().isEmpty());
    }

    // A failed action shows a message and does not reload: the list GET count stays at the single
    // initial load.
    void failedActionShowsTheServiceTextAndDoesNotReload() {
        Fixture f;
        f.load();
        runTask(f.state._retry(kLaptop)); // a ready device cannot be retried
        QCOMPARE(f.fakes.messages.texts(), QStringList{"Устройство уже готово к подключению"});
        QCOMPARE(f.rig.service().requestCount("GET", listPath), 1);
        QVERIFY(!f.state.busy());

        // A 500 answer with no detail falls back to the generic action failure text.
        f.rig.service().failNext(f.path(kStuck, "/retry"), 1, 500, Json::object()); // no "detail"
        runTask(f.state._retry(kStuck));
        QCOMPARE(f.fakes.messages.last(), QString("Не удалось выполнить действие"));
    }

    // A successful retry posts once and reloads the list (the second GET); the stuck device then
    // reads as revoked and rename is hidden.
    void retryReloadsTheList() {
        Fixture f;
        f.load();
        runTask(f.state._retry(kStuck));
        QCOMPARE(f.rig.service().requestCount("POST", f.path(kStuck, "/retry")), 1);
        QCOMPARE(f.rig.service().requestCount("GET", listPath), 2);
        QCOMPARE(f.card(kStuck).subtitle, QString("android · Отключено"));
        QVERIFY(!f.card(kStuck).showRename);
        QVERIFY(f.fakes.messages.texts().isEmpty());
    }

    // Only one action runs at a time: a retry and a use-here started while the delayed first retry
    // is pending return without sending or navigating.
    void secondActionWhileOneRunsIsDropped() {
        Fixture f;
        f.load();
        f.rig.service().setDelay(f.path(kStuck, "/retry"), 300);
        // The task is not awaited yet, but busy is already true on the next line, so the call has
        // run up to its delayed request.
        QCoro::Task<> first = f.state._retry(kStuck);
        QVERIFY(f.state.busy());
        // Busy disables the actions on every card, not only on the card that is acting.
        QVERIFY(!f.card(kLegacy).actionsEnabled);
        runTask(f.state._retry(kStuck));
        runTask(f.state._useHere(kLaptop));
        // Awaiting the first task last lets it finish; afterwards busy clears and the retry POST
        // count is still one.
        runTask(std::move(first));
        QCOMPARE(f.rig.service().requestCount("POST", f.path(kStuck, "/retry")), 1);
        QVERIFY(f.navigator.gone().isEmpty());
        QVERIFY(!f.state.busy());
    }

    // A failed reload sets the error text but keeps the last loaded cards. The service's detail is
    // shown when there is one and a generic text otherwise, and the next successful load clears
    // the error.
    void loadFailureKeepsTheList() {
        Fixture f;
        f.load();
        f.rig.service().failNext(listPath, 1, 503, Json{{"detail", "Сервис обновляется"}});
        f.load();
        QCOMPARE(f.state.errorText(), QString("Сервис обновляется"));
        QCOMPARE(f.state.devices()->count(), 3);
        f.rig.service().failNext(listPath, 1, 500, Json::object());
        f.load();
        QCOMPARE(f.state.errorText(), QString("Не удалось загрузить устройства"));
        // failNext covered only one request, so this load succeeds.
        f.load();
        QVERIFY(!f.state.hasError());
    }

    // The add dialog has two fields with defaults, a note about using a slot, and Cancel and Save
    // buttons; the entered name is trimmed before the POST, and the reload shows the new device as
    // pending.
    void addDialog() {
        Fixture f;
        f.freeASlot();
        f.load();
        f.fakes.dialogs.answer(QStringLiteral("save"),
                               {{"name", "  Ноутбук Linux "}, {"platform", "windows"}});
        // nullopt selects adding; passing a device selects renaming.
        runTask(f.state._edit(std::nullopt));

        const DialogRequest& dialog = f.fakes.dialogs.questions().constFirst();
        QCOMPARE(dialog.title, QString("Добавить VPN-устройство"));
        QCOMPARE(dialog.fields.size(), 2);
        QCOMPARE(dialog.fields[0].label, QString("Название"));
        QCOMPARE(dialog.fields[0].text, QString("Моё устройство"));
        QCOMPARE(dialog.fields[0].maxLength, 80);
        QVERIFY(dialog.fields[0].showCounter);
        QCOMPARE(dialog.fields[1].label, QString("Система"));
        QCOMPARE(dialog.fields[1].input, DialogField::Input::Choice);
        // The system field starts at linux, and the scripted answer replaces it with windows.
        QCOMPARE(dialog.fields[1].text, QString("linux"));
        QCOMPARE(dialog.fields[1].choices,
                 (QStringList{"android", "ios", "windows", "macos", "linux", "other"}));
        QCOMPARE(dialog.note, QString("Создание займёт один слот подписки. Для этого приложения нажмите "
                                      "«Использовать здесь» после создания."));
        QCOMPARE(dialog.buttons[0].label, QString("Отмена"));
        QCOMPARE(dialog.buttons[1].label, QString("Сохранить"));
        QCOMPARE(dialog.buttons[1].role, DialogButton::Role::Normal);

        const auto added = f.rig.service().requests("POST", listPath);
        QCOMPARE(added.size(), 1);
        // The entered name reaches the body without its leading and trailing spaces.
        QVERIFY(Json::parse(added[0].body.toStdString()) ==
                (Json{{"name", "Ноутбук Linux"}, {"platform", "windows"}}));
        QCOMPARE(f.state.devices()->count(), 4); // the reload shows it
        QCOMPARE(f.state.devices()->cards().constLast().subtitle,
                 QString("windows · Настраиваем доступ — можно повторить"));
    }

    void renameDialog() {
        Fixture f;
        f.load();
        f.fakes.dialogs.answer(QStringLiteral("save"), {{"name", " Рабочий "}});
        // The second device in the snapshot is the laptop, so the dialog is prefilled with its
        // name, has no note, and PATCHes the trimmed name to the laptop's path.
        runTask(f.state._edit(f.state.snapshot()->devices[1]));
        const DialogRequest& dialog = f.fakes.dialogs.questions().constFirst();
        QCOMPARE(dialog.title, QString("Название устройства"));
        QCOMPARE(dialog.fields.size(), 1);
        QCOMPARE(dialog.fields[0].text, QString("Ноутбук Windows"));
        QVERIFY(dialog.note.isEmpty());
        QVERIFY(
            Json::parse(f.rig.service().requests("PATCH", f.path(kLaptop)).constFirst().body.toStdString()) ==
            (Json{{"name", "Рабочий"}}));
        QCOMPARE(f.card(kLaptop).name, QString("Рабочий"));
    }

    // A name that is blank after trimming gets a field error and a verdict that keeps the dialog
    // open; the cancel answered next closes it with nothing posted and busy never set.
    void blankNameKeepsTheDialogOpen() {
        Fixture f;
        f.load();
        QList<bool> busy;
        // Records busy at every changed signal, so the check below covers each state the page
        // passed through, not only the final one.
        connect(&f.state, &VpnDevicesScreenState::changed, this, [&] { busy << f.state.busy(); });
        f.fakes.dialogs.answer(QStringLiteral("save"), {{"name", "   "}});
        f.fakes.dialogs.answer(QStringLiteral("cancel"));
        runTask(f.state._edit(std::nullopt));
        // There is only one question, because the blank save is answered inside the same dialog
        // instead of reopening it.
        QCOMPARE(f.fakes.dialogs.questions().size(), 1);
        QCOMPARE(f.fakes.dialogs.verdicts().size(), 1);
        QVERIFY(!f.fakes.dialogs.verdicts()[0].close);
        QCOMPARE(f.fakes.dialogs.verdicts()[0].fieldErrors,
                 (QMap<QString, QString>{{"name", "Укажите название"}}));
        QCOMPARE(f.rig.service().requestCount("POST", listPath), 0);
        QVERIFY(!busy.contains(true));
    }

    void cancelledDialogsSendNothing_data() {
        QTest::addColumn<int>("which"); // 0 add, 1 rename, 2 disable
        // dismiss true closes the dialog without any button instead of answering cancel.
        QTest::addColumn<bool>("dismiss");
        QTest::newRow("add, cancel") << 0 << false;
        QTest::newRow("rename, dismissed") << 1 << true;
        QTest::newRow("disable, cancel") << 2 << false;
    }
    // Compares the total recorded requests before and after, so any method to any path would be
    // caught.
    void cancelledDialogsSendNothing() {
        QFETCH(int, which);
        QFETCH(bool, dismiss);
        Fixture f;
        f.load();
        const int requestsBefore = f.rig.service().requests().size();
        QList<bool> busy;
        connect(&f.state, &VpnDevicesScreenState::changed, this, [&] { busy << f.state.busy(); });
        if (dismiss)
            f.fakes.dialogs.dismissNext();
        else
            f.fakes.dialogs.answer(QStringLiteral("cancel"));
        // The laptop, second in the snapshot, serves for both rename and disable.
        const VpnDeviceInfo device = f.state.snapshot()->devices[1];
        if (which == 0)
            runTask(f.state._edit(std::nullopt));
        else if (which == 1)
            runTask(f.state._edit(device));
        else
            runTask(f.state._disable(device));
        QCOMPARE(f.rig.service().requests().size(), requestsBefore);
        QVERIFY(!busy.contains(true));
    }

    void disableAsksThenRevokesAndReloadsTheAccess() {
        Fixture f;
        f.load();
        runFuture(f.rig.controller().loadAccess());
        // Counts the list GETs after the initial load and the controller's access load, as the
        // baseline for the two extra GETs expected after revoking.
        const int accessLoads = f.rig.service().requestCount("GET", listPath);
        f.fakes.dialogs.answer(QStringLiteral("disable"));
        runTask(f.state._disable(f.state.snapshot()->devices[1]));
        const DialogRequest& dialog = f.fakes.dialogs.questions().constFirst();
        QCOMPARE(dialog.title, QString("Отключить «Ноутбук Windows»?"));
        QCOMPARE(dialog.text,
                 QString("Его конфигурация перестанет работать на всех серверах. Остальные устройства "
                         "сохранят доступ."));
        QCOMPARE(dialog.buttons[1].label, QString("Отключить"));
        QCOMPARE(dialog.buttons[1].role, DialogButton::Role::Normal);
        QCOMPARE(f.rig.service().requestCount("POST", f.path(kLaptop, "/revoke")), 1);
        // The controller listed the devices again for its access, and the page reloaded its list.
        QCOMPARE(f.rig.service().requestCount("GET", listPath), accessLoads + 2);
        // After the reload the laptop reads as revoked.
        QCOMPARE(f.card(kLaptop).subtitle, QString("windows · Отключено"));
    }

    // With the opener succeeding, Happ and Hiddify each open their import URL and keep the dialog
    // open, copy puts the subscription URL on the clipboard and closes the dialog, and the list is
    // reloaded afterwards.
    void linksDialog() {
        Fixture f;
        f.load();
        // opens true makes the fake opener report success, so no fallback dialog appears.
        f.fakes.opener.opens = true;
        f.fakes.dialogs.answer(QStringLiteral("happ"));
        f.fakes.dialogs.answer(QStringLiteral("hiddify"));
        f.fakes.dialogs.answer(QStringLiteral("copy"));
        runTask(f.state._links(f.state.snapshot()->devices[1]));

        const DialogRequest& dialog = f.fakes.dialogs.questions().constFirst();
        QCOMPARE(dialog.title, QString("Ноутбук Windows"));
        QCOMPARE(dialog.text,
                 QString("Используйте эту ссылку только для одного устройства. Если приложение не "
                         "установлено, откроется страница загрузки и альтернатив."));
        QStringList labels;
        for (const DialogButton& b : dialog.buttons)
            labels << b.label;
        QCOMPARE(labels, (QStringList{"Копировать ссылку", "Happ", "Hiddify", "Закрыть"}));

        // Fetches the same device's links directly to compare them with what the opener and
        // clipboard received.
        const VpnDeviceLinks links = runTask(f.api.subscription(kLaptop));
        QVERIFY(links.happImportUrl && links.hiddifyImportUrl && links.subscriptionUrl);
        QCOMPARE(f.fakes.opener.asked.size(), 2); // both apps took their links, the dialog stayed open
        QCOMPARE(f.fakes.opener.asked[0].toString(), *links.happImportUrl);
        QCOMPARE(f.fakes.opener.asked[1].toString(), *links.hiddifyImportUrl);
        QCOMPARE(f.fakes.clipboard.text(), *links.subscriptionUrl);
        // There is one verdict per answered button, and only the third, copy, closes the dialog.
        QCOMPARE(f.fakes.dialogs.verdicts().size(), 3);
        QVERIFY(f.fakes.dialogs.verdicts()[2].close);
        QCOMPARE(f.rig.service().requestCount("GET", listPath), 2); // reloaded after the dialog
        QVERIFY(f.fakes.messages.texts().isEmpty());
        QVERIFY(!f.state.busy());
    }

    // The replaced subscription answer yields no Happ link the page acts on and an empty
    // subscription URL, so pressing Happ and copy opens and copies nothing, and both verdicts keep
    // the dialog open.
    void linkMissingFromTheAnswerDoesNothing() {
        Fixture f;
        f.load();
        f.rig.service().failNext(
            f.path(kLaptop, "/subscription"), 1, 200,
            Json{{"happ_connect_url", "https://connect.example/happ"}, {"subscription_url", ""}});
        f.fakes.dialogs.answer(QStringLiteral("happ"));
        f.fakes.dialogs.answer(QStringLiteral("copy"));
        f.fakes.dialogs.answer(QStringLiteral("close"));
        runTask(f.state._links(f.state.snapshot()->devices[1]));
        QVERIFY(f.fakes.opener.asked.isEmpty());
        QCOMPARE(f.fakes.clipboard.writes(), 0);
        QCOMPARE(f.fakes.dialogs.questions().size(), 1); // no launcher dialog either
        QCOMPARE(f.fakes.dialogs.verdicts().size(), 2);
        QVERIFY(!f.fakes.dialogs.verdicts()[0].close);
        QVERIFY(!f.fakes.dialogs.verdicts()[1].close);
    }

    // When the opener fails, Happ raises a second dialog from the launcher instead of a message;
    // cancelling it returns to the links dialog, which close then ends.
    void happWithoutTheAppOffersItsPageOverTheLinks() {
        Fixture f;
        f.load();
        f.fakes.opener.opens = false;
        f.fakes.dialogs.answer(QStringLiteral("happ"));
        f.fakes.dialogs.answer(QStringLiteral("cancel")); // the launcher's own dialog
        f.fakes.dialogs.answer(QStringLiteral("close"));
        runTask(f.state._links(f.state.snapshot()->devices[0]));
        QCOMPARE(f.fakes.dialogs.questions().size(), 2);
        QCOMPARE(f.fakes.dialogs.questions()[1].title, QString("Не удалось открыть Happ"));
        QVERIFY(f.fakes.messages.texts().isEmpty());
    }

    // The links request for the stuck device fails, so one message is shown instead of any dialog,
    // and busy is cleared afterwards.
    void linksOfAStuckDeviceFail() {
        Fixture f;
        f.load();
        runTask(f.state._links(f.state.snapshot()->devices[2]));
        QVERIFY(f.fakes.dialogs.questions().isEmpty());
        QCOMPARE(f.fakes.messages.texts().size(), 1);
        QVERIFY(!f.state.busy());
    }

    // The subscription route replaces the current one, while sessions and support are pushed on
    // top, as the recorded moves show.
    void navigation() {
        Fixture f;
        f.state.openSubscription();
        f.state.openSessions();
        f.state.openSupport();
        QCOMPARE(f.navigator.moves, (QStringList{"go /subscription", "push /sessions", "push /support"}));
    }
};

#include "TestMain.h"
// The moc include after the main is required because the Q_OBJECT test class is declared in this
// .cpp file.
ZORVAN_TEST_GUILESS_MAIN(TestVpnDevicesScreen)
#include "tst_vpn_devices_screen.moc"
