// The profile page's state against the in-process demo service over real HTTP: the e-mail editing,
// the texts derived from the session's profile and the action grid.
#include "AsyncTest.h"
#include "PlatformFakes.h"
#include "RecordingNavigator.h"
#include "ServiceHarness.h"

#include "features/profile/presentation/ProfileScreenState.h"

#include <QSignalSpy>
#include <QTest>

using namespace zorvan;
using namespace zorvan::test;

namespace {

// The one endpoint these tests inspect and script: recorded PATCH requests are read from it, and
// failures and delays are set on it.
const QString profilePath = QStringLiteral("/me/profile");

// Builds one signed-in session against the demo service and wires a fresh ProfileScreenState to
// it, to the recording navigator and to platform fakes that collect messages and dialogs. The
// state is declared last, so it is destroyed first, before the session, platform and navigator it
// was given.
struct Fixture {
    // Defaults are the harness's test timeouts and the seeded client.
    // adminCardOnlyForAdministrators passes account 1, and timeOutShowsTheFallback passes short
    // timeouts.
    explicit Fixture(ApiTimeouts timeouts = ServiceHarness::testTimeouts(),
                     qint64 clientId = demo::DemoService::kClientId)
        : rig(timeouts) {
        rig.service.setConsoleOutput(false);
        rig.signIn(clientId);
        runTask(rig.session->refreshMe());
        // The fakes go into the platform before the platform goes to the state, so every message
        // or dialog the state raises lands in fakes for inspection.
        fakes.installInto(platform);
        state.setSessionController(rig.session.get());
        state.setNavigator(&navigator);
        state.setPlatform(&platform);
    }

    // The body of the last PATCH "/me/profile" as received.
    Json lastBody() const {
        // Only the latest PATCH counts. With none recorded it returns a null Json, so a test that
        // expected a send fails on the comparison instead of reading from an empty list.
        const auto sent = rig.service.requests("PATCH", profilePath);
        return sent.isEmpty() ? Json() : Json::parse(sent.constLast().body.toStdString());
    }

    ServiceHarness rig;
    testing::PlatformFakes fakes;
    PlatformServices platform{nullptr};
    // Each navigation is recorded as text such as "push /admin", which
    // adminCardOnlyForAdministrators compares in order.
    testing::RecordingNavigator navigator{QStringLiteral("/profile")};
    ProfileScreenState state;
};

} // namespace

// Each test builds its own Fixture, so edits, scripted failures and subscription changes never
// carry over between rows or functions.
class TestProfileScreen : public QObject {
    Q_OBJECT
private slots:
    // The rows pin the rule: empty or all-blank text is valid because it means removing the
    // address. Otherwise blanks around the address are trimmed and letter case is ignored, and the
    // address needs exactly one "@", a dot after it and no blank inside.
    void emailValidation_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("empty removes the address") << "" << true;
        QTest::newRow("blanks count as empty") << "   " << true;
        QTest::newRow("plain address") << "a@b.cd" << true;
        QTest::newRow("blanks around") << "  a@b.cd " << true;
        QTest::newRow("capitals kept valid") << "Anna@Example.ORG" << true;
        QTest::newRow("no dot after at") << "client@zorvan" << false;
        QTest::newRow("no at") << "client.zorvan.example" << false;
        QTest::newRow("two ats") << "a@b@c.de" << false;
        QTest::newRow("blank inside") << "a b@c.de" << false;
    }
    void emailValidation() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        // _isValidEmail is static, so the table runs without a fixture or service.
        QCOMPARE(ProfileScreenState::_isValidEmail(text), valid);
    }

    // Validation happens before any request. A bad address leaves an error under the field and
    // keeps editing on, busy stays off, and the PATCH count stays at zero.
    void invalidAddressSendsNothing() {
        Fixture f;
        f.state._startEditingEmail();
        QCOMPARE(f.state.emailInput(), QStringLiteral("client@zorvan.example"));
        f.state.setEmailInput(QStringLiteral("client@zorvan"));
        runTask(f.state._saveEmail());
        QCOMPARE(f.state.emailError(), QStringLiteral("Введите корректный email"));
        QVERIFY(f.state.editing());
        QVERIFY(!f.state.busy());
        QCOMPARE(f.rig.service.requestCount("PATCH", profilePath), 0);
    }

    void savingChangesTheAddressAndLeavesEditing() {
        Fixture f;
        f.state._startEditingEmail();
        // Typed with blanks and capitals: sent trimmed, the letter case as typed.
        f.state.setEmailInput(QStringLiteral("  Anna.New@Zorvan.example "));
        QSignalSpy changes(&f.state, &ProfileScreenState::changed);
        // The task is held rather than awaited, so busy can be seen already set before the request
        // completes.
        auto task = f.state._saveEmail();
        QVERIFY(f.state.busy());
        runTask(std::move(task));
        // The body carries the text trimmed, with its capitals as typed.
        QVERIFY(f.lastBody() == Json({{"email", "Anna.New@Zorvan.example"}}));
        QVERIFY(!f.state.busy());
        QVERIFY(!f.state.editing());
        QVERIFY(f.state.emailError().isEmpty());
        QCOMPARE(f.fakes.messages.texts(), QStringList{QStringLiteral("Email сохранён")});
        QVERIFY(f.state.currentEmailText().startsWith(QStringLiteral("Сейчас используется: ")));
        QCOMPARE(f.state.emailButtonLabel(), QStringLiteral("Изменить email"));
        // At least two change notifications are expected, for the save starting and finishing; the
        // exact number is not fixed.
        QVERIFY(changes.count() >= 2);
    }

    void emptyFieldRemovesTheAddress() {
        Fixture f;
        f.state._startEditingEmail();
        f.state.setEmailInput(QStringLiteral("  "));
        runTask(f.state._saveEmail());
        // A blank field is sent as an explicit null email, which removes the address rather than
        // leaving it unchanged.
        QVERIFY(f.lastBody() == Json({{"email", nullptr}}));
        QVERIFY(!f.state.editing());
        QVERIFY(!f.state.hasEmail());
        QCOMPARE(
            f.state.currentEmailText(),
            QStringLiteral("Email пока не привязан. Добавьте его, чтобы использовать альтернативный вход "
                           "и получать уведомления."));
        QCOMPARE(f.state.emailButtonLabel(), QStringLiteral("Привязать email"));
        // Editing again starts from the empty text.
        f.state._startEditingEmail();
        // The field is filled from the session's profile, which now has no address, so the input
        // is empty.
        QCOMPARE(f.state.emailInput(), QString());
    }

    // A string "detail" from the service is shown as it is. A detail that is not a string, or a
    // body that is not JSON, falls back to the generic save-failure text.
    void failuresStayUnderTheField_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::newRow("detail text") << 409 << QByteArray(R"({"detail":"Этот email уже привязан"})")
                                     << "Этот email уже привязан";
        QTest::newRow("detail not text")
            << 422 << QByteArray(R"({"detail":[{"msg":"x"}]})") << "Не удалось сохранить email";
        QTest::newRow("no JSON") << 500 << QByteArray("oops") << "Не удалось сохранить email";
    }
    void failuresStayUnderTheField() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        Fixture f;
        f.state._startEditingEmail();
        f.state.setEmailInput(QStringLiteral("new@zorvan.example"));
        // Scripts exactly one answer with the row's status, raw body and JSON content type, so the
        // save meets it on its first request.
        f.rig.service.failNextRaw(profilePath, 1, status, body, "application/json");
        // Draining the queued focus first means the spy created next counts only the refocus that
        // follows the failure.
        processEventsFor(std::chrono::milliseconds(20)); // the focus asked for when editing started
        QSignalSpy focus(&f.state, &ProfileScreenState::focusEmailField);
        runTask(f.state._saveEmail());
        QCOMPARE(f.state.emailError(), error);
        // The field gets the keyboard back, with the error under it.
        QCOMPARE(focus.count(), 1);
        QVERIFY(f.state.editing());
        QVERIFY(!f.state.busy());
        QCOMPARE(f.state.emailInput(), QStringLiteral("new@zorvan.example"));
        QVERIFY(f.fakes.messages.texts().isEmpty());
        // A failed save leaves the session's stored address unchanged.
        QCOMPARE(f.rig.session->profile()->email,
                 std::optional<QString>(QStringLiteral("client@zorvan.example")));
    }

    void addressOfAnotherAccountShowsTheServiceDetail() {
        Fixture f;
        f.state._startEditingEmail();
        // This address belongs to another seeded account, so the real service refuses it, and its
        // own detail text reaches the field.
        f.state.setEmailInput(QStringLiteral("admin@zorvan.example"));
        runTask(f.state._saveEmail());
        QCOMPARE(f.state.emailError(), QStringLiteral("Этот email уже привязан к другому аккаунту"));
    }

    void timeOutShowsTheFallback() {
        // Every timeout is 400 ms while the endpoint answers after 2000 ms. The save times out and
        // shows the generic fallback, not a service detail.
        const std::chrono::milliseconds shortWait(400);
        Fixture f(ApiTimeouts{shortWait, shortWait, shortWait});
        f.state._startEditingEmail();
        f.state.setEmailInput(QStringLiteral("new@zorvan.example"));
        f.rig.service.setDelay(profilePath, 2000);
        runTask(f.state._saveEmail());
        QCOMPARE(f.state.emailError(), QStringLiteral("Не удалось сохранить email"));
        QVERIFY(f.state.editing());
        QVERIFY(!f.state.busy());
    }

    // Even after a failed save, cancelling emits releaseEmailField once, clears the error and
    // restores the session's current address in the field.
    void cancelPutsTheCurrentAddressBack() {
        Fixture f;
        f.state._startEditingEmail();
        f.state.setEmailInput(QStringLiteral("bad@"));
        runTask(f.state._saveEmail());
        QVERIFY(!f.state.emailError().isEmpty());
        QSignalSpy released(&f.state, &ProfileScreenState::releaseEmailField);
        f.state._cancelEditingEmail();
        QCOMPARE(released.count(), 1);
        QVERIFY(!f.state.editing());
        QVERIFY(f.state.emailError().isEmpty());
        QCOMPARE(f.state.emailInput(), QStringLiteral("client@zorvan.example"));
    }

    // The focus request is delivered on a later event-loop turn, after the field is laid out.
    // Cancelling before that turn drops it, which the second start/cancel pair checks.
    void editingAsksForTheFocusAfterwards() {
        Fixture f;
        QSignalSpy focus(&f.state, &ProfileScreenState::focusEmailField);
        f.state._startEditingEmail();
        QCOMPARE(focus.count(), 0); // not before the field is laid out
        QTRY_COMPARE(focus.count(), 1);
        // Cancelled before the next turn: no focus for a hidden field.
        f.state._cancelEditingEmail();
        f.state._startEditingEmail();
        f.state._cancelEditingEmail();
        processEventsFor(std::chrono::milliseconds(20));
        QCOMPARE(focus.count(), 1);
    }

    // Account 1 is the administrator. Admin and support screens are pushed on the stack, while the
    // subscription screen is reached with a plain go.
    void adminCardOnlyForAdministrators() {
        Fixture client;
        QVERIFY(!client.state.isAdmin());
        Fixture admin(ServiceHarness::testTimeouts(), 1);
        QVERIFY(admin.state.isAdmin());
        admin.state.openAdmin();
        admin.state._openSupport();
        admin.state.openSubscription();
        QCOMPARE(admin.navigator.moves, (QStringList{"push /admin", "push /support", "go /subscription"}));
    }

    // The breakpoint is 560. Widths below it, including 559.9, give one column at aspect 2.4, so
    // the comparison uses the real width, not a rounded one. From 560 up, two columns at aspect
    // 1.9.
    void gridColumnsByWidth_data() {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<qreal>("aspect");
        QTest::newRow("narrow") << qreal(320) << 1 << 2.4;
        QTest::newRow("559") << qreal(559) << 1 << 2.4;
        QTest::newRow("559.9") << qreal(559.9) << 1 << 2.4;
        QTest::newRow("560") << qreal(560) << 2 << 1.9;
        QTest::newRow("wide") << qreal(712) << 2 << 1.9;
    }
    void gridColumnsByWidth() {
        QFETCH(qreal, width);
        QFETCH(int, columns);
        QFETCH(qreal, aspect);
        QCOMPARE(ProfileScreenState::gridColumns(width), columns);
        QCOMPARE(ProfileScreenState::cardAspectRatio(width), aspect);
    }

    // Every text is derived from the session's profile, so each subscription change on the service
    // needs refreshMe before the state shows it. A trial (active for 5 days, unpaid) still gives
    // positive paid badges, with different wording.
    void heroAndBadgesFollowTheProfile() {
        Fixture f;
        // The seeded client is active and paid.
        QCOMPARE(f.state.heroTitle(), QStringLiteral("Личный кабинет Zorvan"));
        QCOMPARE(f.state.heroPaidBadge(), QStringLiteral("Подписка оплачена"));
        QCOMPARE(f.state.accountPaidBadge(), QStringLiteral("Подписка оплачена"));

        // A trial: active, not paid.
        f.rig.service.setSubscriptionActive(demo::DemoService::kClientId, 5, false);
        runTask(f.rig.session->refreshMe());
        QCOMPARE(f.state.heroTitle(), QStringLiteral("Доступ активен"));
        QCOMPARE(f.state.heroActiveBadge(), QStringLiteral("Аккаунт активен"));
        QCOMPARE(f.state.heroPaidBadge(), QStringLiteral("Проверьте подписку"));
        QVERIFY(f.state.heroPaidBadgePositive());
        QCOMPARE(f.state.accountPaidBadge(), QStringLiteral("Доступ без оплаты"));
        QVERIFY(f.state.accountPaidBadgePositive());

        f.rig.service.setSubscriptionInactive(demo::DemoService::kClientId);
        runTask(f.rig.session->refreshMe());
        QCOMPARE(f.state.heroTitle(), QStringLiteral("Профиль Zorvan"));
        QCOMPARE(f.state.heroActiveBadge(), QStringLiteral("Нужна активация"));
        QVERIFY(!f.state.heroPaidBadgePositive());
        QCOMPARE(f.state.accountActiveBadge(), QStringLiteral("Аккаунт не активен"));
        QCOMPARE(f.state.accountPaidBadge(), QStringLiteral("Подписка не активна"));
        QVERIFY(!f.state.accountPaidBadgePositive());
    }

    void infoMessage() {
        Fixture f;
        f.state._showInfoMessage();
        QCOMPARE(f.fakes.messages.texts(),
                 QStringList{QStringLiteral(
                     "Позже здесь можно добавить подтверждение email и дополнительные уведомления.")});
    }

    // Logging out asks no confirmation question. The status changes asynchronously, hence
    // QTRY_COMPARE.
    void signOutAsksNothing() {
        Fixture f;
        f.state.logout();
        QTRY_COMPARE(f.rig.session->status(), SessionController::Status::Unauthenticated);
        QVERIFY(f.fakes.dialogs.questions().isEmpty());
    }
};

#include "TestMain.h"
ZORVAN_TEST_MAIN(TestProfileScreen)
#include "tst_profile_screen.moc"
