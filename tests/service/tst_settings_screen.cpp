// The settings page's state over the real session and connection controllers against the in-process
// demo service: it shows what the controllers hold and changes them only through their operations.
#include "AsyncTest.h"
#include "ConnectionRig.h"
#include "PlatformFakes.h"
#include "RecordingNavigator.h"

#include "Account.h"
#include "features/settings/presentation/SettingsScreenState.h"

#include <QSignalSpy>
#include <QTest>

using namespace zorvan;
using namespace zorvan::test;

namespace {

// The order of setup steps matters. The client is signed in before the controller is made, and
// `runFuture` waits for `loadAccess`, so access and subscription data are in place before the
// state first reads them. The members are destroyed in reverse order, so `state` goes first, while
// the controllers, navigator and platform it points to still exist.
struct Fixture {
    Fixture() {
        rig.service().setConsoleOutput(false);
        rig.signIn();
        controller = &rig.makeController();
        runFuture(controller->loadAccess());
        fakes.installInto(platform);
        state.setSessionController(&rig.session());
        state.setConnectionController(controller);
        state.setNavigator(&navigator);
        state.setPlatform(&platform);
    }

    ConnectionRig rig;
    ConnectionController* controller = nullptr;
    testing::PlatformFakes fakes;
    // Built empty and then filled by `fakes.installInto`, so every platform call the state makes
    // lands in the recording fakes.
    PlatformServices platform{nullptr};
    // Starts at "/settings". Each `go` or `push` is recorded in `moves` as a "go <path>" or "push
    // <path>" string.
    testing::RecordingNavigator navigator{QStringLiteral("/settings")};
    SettingsScreenState state;
};

} // namespace

class TestSettingsScreen : public QObject {
    Q_OBJECT
private slots:
    // A fresh fixture starts in smart mode. `setSmartMode` reaches the controller asynchronously,
    // so `QTRY_VERIFY` spins the event loop until the controller reports the new mode. Only then
    // are the state's own getters checked.
    void smartModeSwitchCallsTheModeOperations() {
        Fixture f;
        QVERIFY(f.state.smartMode());
        QCOMPARE(f.state.modeBadge(), QStringLiteral("Умный режим"));
        QSignalSpy changes(&f.state, &SettingsScreenState::changed);

        f.state.setSmartMode(false);
        QTRY_VERIFY(f.controller->isManualMode());
        QVERIFY(!f.state.smartMode());
        QCOMPARE(f.state.modeBadge(), QStringLiteral("Ручной режим"));
        QVERIFY(changes.count() > 0);
        // setManualMode (not a location choice): the first enabled location is taken and logged so.
        QVERIFY(f.controller->hasSelectedServer());
        // `recentLogLines(1)` returns just the newest line, so the mode switch must be the last
        // thing logged.
        QCOMPARE(f.controller->recentLogLines(1).value(0), QStringLiteral("[INF] Включён ручной режим"));
        // The mode is persisted as the text "manual" under this preference key, not just held in
        // memory.
        QCOMPARE(runTask(f.rig.preferences().getString(QStringLiteral("zorvan.connection.mode"))),
                 std::optional<QString>(QStringLiteral("manual")));

        f.state.setSmartMode(true);
        QTRY_VERIFY(!f.controller->isManualMode());
        QCOMPARE(f.controller->recentLogLines(1).value(0), QStringLiteral("[INF] Включён умный режим"));
    }

    // One row per persisted flag. The test below picks the matching getter and setter from the
    // key's suffix.
    void flagSwitchesStoreTheirValues_data() {
        QTest::addColumn<QString>("key");
        QTest::newRow("auto switch") << "zorvan.connection.auto_switch";
        QTest::newRow("fallback") << "zorvan.connection.fallback";
        QTest::newRow("detailed logs") << "zorvan.connection.detailed_logs";
    }
    void flagSwitchesStoreTheirValues() {
        QFETCH(QString, key);
        Fixture f;
        // Any key ending in neither "auto_switch" nor "fallback" falls through to the
        // detailed-logs getter, and `flip` does the same for setters.
        const auto shown = [&] {
            if (key.endsWith(QLatin1String("auto_switch")))
                return f.state.autoSwitch();
            return key.endsWith(QLatin1String("fallback")) ? f.state.fallback() : f.state.detailedLogs();
        };
        const auto flip = [&](bool on) {
            if (key.endsWith(QLatin1String("auto_switch")))
                f.state.setAutoSwitch(on);
            else if (key.endsWith(QLatin1String("fallback")))
                f.state.setFallback(on);
            else
                f.state.setDetailedLogs(on);
        };
        // All three flags start on. After each flip, `QTRY_VERIFY` waits for the async write, and
        // the stored value must then be an explicit false or true, not an absent key.
        QVERIFY(shown());
        flip(false);
        QTRY_VERIFY(!shown());
        QCOMPARE(runTask(f.rig.preferences().getBool(key)), std::optional<bool>(false));
        flip(true);
        QTRY_VERIFY(shown());
        QCOMPARE(runTask(f.rig.preferences().getBool(key)), std::optional<bool>(true));
    }

    // Changes here bypass the state entirely. A controller setter and a profile refresh must both
    // make the state emit `changed`. Plain `QVERIFY` is used after `runFuture`, so the signal must
    // already have fired by the time the operation completes.
    void changesMadeElsewhereShowAtOnce() {
        Fixture f;
        QSignalSpy changes(&f.state, &SettingsScreenState::changed);
        runFuture(f.controller->setFallbackEnabled(false));
        QVERIFY(changes.count() > 0);
        QVERIFY(!f.state.fallback());

        changes.clear();
        // Editing the demo store alone tells the app nothing. The new email only reaches the state
        // after `refreshMe` fetches the profile again.
        f.rig.service().store().account(demo::DemoService::kClientId)->email =
            QStringLiteral("new@zorvan.example");
        runTask(f.rig.session().refreshMe());
        QVERIFY(changes.count() > 0);
        QCOMPARE(f.state.emailText(), QStringLiteral("new@zorvan.example"));
    }

    // The status card's defaults before any connection are an idle, non-positive status, port
    // 10807 and zero failures. Network and location texts only mirror the controller's own labels.
    void stateCardFollowsTheController() {
        Fixture f;
        QCOMPARE(f.state.statusLabel(), QStringLiteral("Ожидание"));
        QVERIFY(!f.state.statusPositive());
        QCOMPARE(f.state.portText(), QStringLiteral("10807"));
        QCOMPARE(f.state.failuresText(), QStringLiteral("0"));
        QCOMPARE(f.state.networkText(), f.controller->networkLabel());
        QCOMPARE(f.state.locationText(), f.controller->currentLocationTitle());
        // The seeded client has access and a subscription.
        QCOMPARE(f.state.accessBadge(), QStringLiteral("Доступ готов"));
        QVERIFY(f.state.accessPositive());
        QCOMPARE(f.state.accessSubscriptionBadge(), QStringLiteral("Подписка активна"));
        QVERIFY(f.state.accessSubscriptionPositive());
    }

    void activeButNotPaidSeesPositiveWarnings() {
        Fixture f;
        // A trial: access on, nothing paid.
        f.rig.service().setSubscriptionActive(demo::DemoService::kClientId, 5, false);
        runTask(f.rig.session().refreshMe());
        QVERIFY(f.state.isActive());
        QVERIFY(!f.state.isPaid());
        QCOMPARE(f.state.heroSubscriptionBadge(), QStringLiteral("Проверьте подписку"));
        // `paidOrActive` stays true for an active trial even though the hero badge warns.
        QVERIFY(f.state.paidOrActive());
        QCOMPARE(f.state.accountPaidBadge(), QStringLiteral("Подписка не активна"));
    }

    // With both email and login cleared, the summary shows the same fallback text on the Access ID
    // and Email lines.
    void copiedSummaryOfAClientWithoutEmailOrLogin() {
        Fixture f;
        demo::Account* account = f.rig.service().store().account(demo::DemoService::kClientId);
        account->email = QString();
        account->login = QString();
        runTask(f.rig.session().refreshMe());
        runTask(f.state._copyProfileSummary());
        const ClientProfile profile = *f.rig.session().profile();
        const QString text = f.fakes.clipboard.text();
        // These `contains` checks pin the two fallback lines on their own before the whole text is
        // compared.
        QVERIFY(text.contains(QStringLiteral("\nAccess ID: не указан\n")));
        QVERIFY(text.contains(QStringLiteral("\nEmail: не указан\n")));
        // The remaining fields are taken from the refreshed profile and the state's own formatted
        // texts. The multi-argument `arg` fills %1 to %4 in one pass.
        QCOMPARE(text, QStringLiteral("Zorvan profile\n"
                                      "Public ID: %1\n"
                                      "Telegram ID: %2\n"
                                      "Access ID: не указан\n"
                                      "Email: не указан\n"
                                      "Status: Активен\n"
                                      "Paid until: %3\n"
                                      "Language: Русский\n"
                                      "Created via: %4\n")
                           .arg(*profile.publicId, profile.telegramId, f.state.paidUntilText(),
                                f.state.createdViaText()));
        // Copying posts exactly one confirmation message through the messages fake.
        QCOMPARE(f.fakes.messages.texts(), QStringList{QStringLiteral("Сводка профиля скопирована")});
    }

    // `go` and `push` are recorded as given. `_openSupport` is recorded as a push of "/support".
    void tilesGoOrPush() {
        Fixture f;
        f.state.go(QStringLiteral("/profile"));
        f.state.push(QStringLiteral("/split-tunnel"));
        f.state._openSupport();
        QCOMPARE(f.navigator.moves, (QStringList{"go /profile", "push /split-tunnel", "push /support"}));
    }
};

#include "TestMain.h"
ZORVAN_TEST_MAIN(TestSettingsScreen)
#include "tst_settings_screen.moc"
