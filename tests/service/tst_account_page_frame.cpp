// The rules every account page shares through its frame, page by page against the in-process demo
// service: a load started later wins over one started earlier, and an action whose answer arrives
// after its page has closed changes nothing and shows nothing.
#include "AsyncTest.h"
#include "ConnectionRig.h"
#include "PlatformFakes.h"
#include "RecordingNavigator.h"

#include "core/api/AuthApi.h"
#include "core/api/DevicesApi.h"
#include "core/api/SubscriptionApi.h"
#include "core/api/SupportApi.h"
#include "core/api/VpnDevicesApi.h"
#include "core/storage/MemorySecretStore.h"
#include "features/auth/presentation/LoginScreenState.h"
#include "features/devices/presentation/VpnDevicesScreenState.h"
#include "features/profile/presentation/ProfileScreenState.h"
#include "features/sessions/presentation/DevicesScreenState.h"
#include "features/subscription/presentation/SubscriptionScreenState.h"
#include "features/support/presentation/SupportScreenState.h"

#include <QTest>

#include <functional>
#include <memory>

using namespace zorvan;
using namespace zorvan::test;
using demo::DemoService;

namespace {

// Applies two shared frame rules to every account page. The LoadCase and ActionCase tables say how
// to build a page on a Stack, which request to hold at the demo service, and what to change or
// start; each _data function turns a table into one row per index. newestLoadWins holds two loads
// of a page, releases both and checks every finished state against a fresh page.
// actionAnswerAfterTheCloseChangesNothing holds one action's answer, destroys the page and then
// releases the answer; no message, navigation or extra request may follow. kClient is the seeded
// demo client whose data the changes touch.
constexpr qint64 kClient = DemoService::kClientId;

// The client stack, the APIs of the account pages and the recording desktop facilities.
struct Stack {
    // Signs in before any page exists, so every API call the cases make is an authenticated client
    // request.
    Stack() {
        rig.service().setConsoleOutput(false);
        rig.signIn();
        fakes.installInto(platform);
        platform.setSecretStore(&secrets); // the device identity of a sign-in
    }
    // The body runs before the members are destroyed, so any answer still held is released while
    // the rig and the APIs still exist.
    ~Stack() { rig.service().releaseAnswers(); }

    // Gives each page the shared platform fakes and the recording navigator; callers add the
    // page's API and, where needed, the session.
    template <class State> std::unique_ptr<State> page() {
        auto state = std::make_unique<State>();
        state->setPlatform(&platform);
        state->setNavigator(&navigator);
        return state;
    }

    // Declared first, so it is built before the APIs below, which take rig.client() and
    // rig.tokens() in their initialisers.
    ConnectionRig rig;
    SubscriptionApi subscriptionApi{rig.client()};
    DevicesApi devicesApi{rig.client()};
    VpnDevicesApi vpnDevicesApi{rig.client()};
    SupportApi supportApi{rig.client()};
    AuthApi authApi{rig.client(), rig.tokens()};
    MemorySecretStore secrets;
    testing::PlatformFakes fakes;
    PlatformServices platform{nullptr};
    // Starts at /profile; a case that navigated would show up in moves.
    testing::RecordingNavigator navigator{QStringLiteral("/profile")};
};

// A page that loads: how to make it, which request its load waits for, how to change what the
// service answers next, and what the page shows of that answer.
struct LoadCase {
    const char* name;
    QString path;
    // Returns the page as a PageState, so the test drives every page through the same start,
    // refresh, loading and changed members.
    std::function<std::unique_ptr<PageState>(Stack&)> make;
    // Must make the service's next answer differ from the first one; otherwise showing the older
    // answer could not be told apart.
    std::function<void(Stack&)> change;
    // Turns what the page shows into one string, so two states compare with QCOMPARE.
    std::function<QString(PageState&)> shown;
};

// Each change alters what shown returns: the subscription gets new active data, a second sign-in
// adds a session, VPN device 303 becomes expired, and a new ticket raises the row count by one.
QList<LoadCase> loadCases() {
    return {
        {"subscription", QStringLiteral("/me/subscription"),
         [](Stack& s) {
             auto state = s.page<SubscriptionScreenState>();
             state->setApi(&s.subscriptionApi);
             return std::unique_ptr<PageState>(std::move(state));
         },
         [](Stack& s) { s.rig.service().setSubscriptionActive(kClient, 47); },
         [](PageState& p) { return static_cast<SubscriptionScreenState&>(p).daysLeftText(); }},
        {"login sessions", QStringLiteral("/me/devices"),
         [](Stack& s) {
             auto state = s.page<DevicesScreenState>();
             state->setApi(&s.devicesApi);
             state->setSessionController(&s.rig.session());
             return std::unique_ptr<PageState>(std::move(state));
         },
         [](Stack& s) { s.rig.service().signIn(kClient, QStringLiteral("second-device")); },
         [](PageState& p) { return static_cast<DevicesScreenState&>(p).activeText(); }},
        {"VPN devices", QStringLiteral("/me/vpn-devices"),
         [](Stack& s) {
             auto state = s.page<VpnDevicesScreenState>();
             state->setApi(&s.vpnDevicesApi);
             state->setSessionController(&s.rig.session());
             return std::unique_ptr<PageState>(std::move(state));
         },
         [](Stack& s) { s.rig.service().setVpnDeviceStatus(kClient, 303, QStringLiteral("expired")); },
         [](PageState& p) {
             QStringList subtitles;
             for (const VpnDeviceCardModel::Card& card :
                  static_cast<VpnDevicesScreenState&>(p).devices()->cards())
                 subtitles << card.subtitle;
             // Joining with '|' keeps every card's subtitle, in order, in a single comparable
             // string.
             return subtitles.join(QLatin1Char('|'));
         }},
        {"support", QStringLiteral("/me/tickets"),
         [](Stack& s) {
             auto state = s.page<SupportScreenState>();
             state->setApi(&s.supportApi);
             return std::unique_ptr<PageState>(std::move(state));
         },
         [](Stack& s) {
             // The ticket is created through the same API and run to completion, so the service's
             // list has grown before the refresh is sent.
             runTask(s.supportApi.create(QStringLiteral("Ещё вопрос"), QStringLiteral("Текст")));
         },
         [](PageState& p) {
             return QString::number(static_cast<SupportScreenState&>(p).tickets()->rowCount());
         }},
    };
}

// An action of a page: its request (held by the test), and how to start it on a page that has loaded.
struct ActionCase {
    const char* name;
    QString path;
    QByteArray method;
    std::function<std::unique_ptr<PageState>(Stack&)> make;
    // Returns the action's task so the test can keep it alive after the page is gone and run it to
    // its end.
    std::function<QCoro::Task<>(PageState&)> start;
};

// An unchecked cast: the caller must know the page's real type, as every case does from its own
// make.
template <class State> State& as(PageState& page) {
    return static_cast<State&>(page);
}

QList<ActionCase> actionCases() {
    // Runs the page's load to completion, so the action starts on a loaded page and the load's
    // requests are already counted in requestsBefore.
    const auto subscription = [](Stack& s) {
        auto state = s.page<SubscriptionScreenState>();
        state->setApi(&s.subscriptionApi);
        runTask(state->_load());
        return std::unique_ptr<PageState>(std::move(state));
    };
    const auto vpnDevices = [](Stack& s) {
        auto state = s.page<VpnDevicesScreenState>();
        state->setApi(&s.vpnDevicesApi);
        state->setSessionController(&s.rig.session());
        runTask(state->_load());
        return std::unique_ptr<PageState>(std::move(state));
    };
    return {
        {"subscription: checkout", QStringLiteral("/me/subscription/checkout"), "POST", subscription,
         [](PageState& p) { return as<SubscriptionScreenState>(p)._openCheckout(); }},
        {"subscription: upgrade",
         QStringLiteral("/me/subscription/device-upgrade/quote"),
         {},
         subscription,
         [](PageState& p) {
             // The device count is selected before the upgrade, so the held request is the quote
             // for that selection.
             as<SubscriptionScreenState>(p).selectDevices(5);
             return as<SubscriptionScreenState>(p)._upgrade();
         }},
        {"VPN devices: an action, then the reload", QStringLiteral("/me/vpn-devices/303/retry"), "POST",
         vpnDevices, [](PageState& p) { return as<VpnDevicesScreenState>(p)._retry(303); }},
        {"VPN devices: links", QStringLiteral("/me/vpn-devices/302/subscription"), "GET", vpnDevices,
         [](PageState& p) {
             // Looks up device 302 in the loaded snapshot; if the seeded data lacks it, qFatal
             // stops the run, because the lambda has no task to return.
             for (const VpnDeviceInfo& device : as<VpnDevicesScreenState>(p).snapshot()->devices)
                 if (device.id == 302)
                     return as<VpnDevicesScreenState>(p)._links(device);
             qFatal("no device 302");
         }},
        {"login sessions: revoke", QStringLiteral("/me/devices/revoke"), "POST",
         [](Stack& s) {
             // An extra sign-in for the client gives the sessions list at least two cards, so
             // cards().at(1) exists.
             s.rig.service().signIn(kClient, QStringLiteral("second-device"));
             auto state = s.page<DevicesScreenState>();
             state->setApi(&s.devicesApi);
             state->setSessionController(&s.rig.session());
             runTask(state->_load());
             return std::unique_ptr<PageState>(std::move(state));
         },
         [](PageState& p) {
             auto& sessions = as<DevicesScreenState>(p);
             return sessions._revokeDevice(sessions.sessions()->cards().at(1).sessionId);
         }},
        {"support: send", QStringLiteral("/me/tickets"), "POST",
         [](Stack& s) {
             auto state = s.page<SupportScreenState>();
             state->setApi(&s.supportApi);
             runTask(state->_load());
             // Subject and message are filled in so that sending has a ticket to post.
             state->setSubject(QStringLiteral("Тема"));
             state->setMessage(QStringLiteral("Вопрос"));
             return std::unique_ptr<PageState>(std::move(state));
         },
         [](PageState& p) { return as<SupportScreenState>(p)._send(); }},
        {"profile: save the e-mail", QStringLiteral("/me/profile"), "PATCH",
         [](Stack& s) {
             auto state = s.page<ProfileScreenState>();
             state->setSessionController(&s.rig.session());
             // Editing is started before the input is set, so the save works on an edit in
             // progress.
             state->_startEditingEmail();
             state->setEmailInput(QStringLiteral("anna@zorvan.example"));
             return std::unique_ptr<PageState>(std::move(state));
         },
         [](PageState& p) { return as<ProfileScreenState>(p)._saveEmail(); }},
        {"sign-in: ask for a code", QStringLiteral("/app/auth/request-email-code"), "POST",
         [](Stack& s) {
             auto state = s.page<LoginScreenState>();
             state->setApi(&s.authApi);
             state->setSessionController(&s.rig.session());
             state->setEmail(DemoService::clientEmail());
             return std::unique_ptr<PageState>(std::move(state));
         },
         [](PageState& p) { return as<LoginScreenState>(p)._requestEmailCode(); }},
        {"sign-in: Telegram code", QStringLiteral("/app/auth/login-by-code"), "POST",
         [](Stack& s) {
             auto state = s.page<LoginScreenState>();
             state->setApi(&s.authApi);
             state->setSessionController(&s.rig.session());
             // A wrong code is enough: its answer only arrives after the page has closed.
             state->setTelegramCode(QStringLiteral("WRONG123"));
             return std::unique_ptr<PageState>(std::move(state));
         },
         [](PageState& p) { return as<LoginScreenState>(p)._verifyTelegramCode(); }},
    };
}

} // namespace

class TestAccountPageFrame : public QObject {
    Q_OBJECT
private slots:
    void newestLoadWins_data();
    void newestLoadWins();
    void actionAnswerAfterTheCloseChangesNothing_data();
    void actionAnswerAfterTheCloseChangesNothing();
};

void TestAccountPageFrame::newestLoadWins_data() {
    // Rows carry an index, not the case itself; the test rebuilds the list and takes the case at
    // that index.
    QTest::addColumn<int>("index");
    const QList<LoadCase> cases = loadCases();
    for (int i = 0; i < cases.size(); ++i)
        QTest::newRow(cases[i].name) << i;
}

// The first load's answer is held; the service's data changes; a refresh (F5, Ctrl+R) starts a second
// load, held too. Both answers then arrive, the older first: the page never shows the older answer
// once the second load has started, nor stops loading before the second answer.
void TestAccountPageFrame::newestLoadWins() {
    QFETCH(int, index);
    const LoadCase c = loadCases().at(index);
    Stack s;
    demo::DemoService& service = s.rig.service();
    std::unique_ptr<PageState> page = c.make(s);
    // GET answers on the load's path are held before start, so the first load cannot finish early.
    service.holdAnswers(c.path, "GET");
    page->start();
    // Waiting for one held answer ensures the first request has reached the service before the
    // data changes.
    QTRY_COMPARE(service.heldAnswerCount(), 1);
    // The change comes after the first request is held, so the two held answers differ.
    c.change(s);
    page->refresh();
    QTRY_COMPARE(service.heldAnswerCount(), 2);

    QStringList shownWhenDone;
    // Records what the page shows each time it reports a change while not loading. It is connected
    // after both loads started, so every record is a finished state.
    connect(page.get(), &PageState::changed, this, [&] {
        if (!page->loading())
            shownWhenDone << c.shown(*page);
    });
    // Both held answers arrive now, the older one first.
    service.releaseAnswers();
    // The timeout is 5000 ms scaled by slowdown, which lengthens waits on slow runs.
    QTRY_VERIFY_WITH_TIMEOUT(!page->loading(), 5000 * slowdown);
    QVERIFY(!page->hasError());
    const QString newest = c.shown(*page);

    // What a fresh page shows now is the newer answer.
    std::unique_ptr<PageState> fresh = c.make(s);
    fresh->start();
    QTRY_VERIFY_WITH_TIMEOUT(!fresh->loading(), 5000 * slowdown);
    QCOMPARE(newest, c.shown(*fresh));
    // No finished state may have shown anything other than the newest answer.
    for (const QString& shown : shownWhenDone)
        QCOMPARE(shown, newest);
}

void TestAccountPageFrame::actionAnswerAfterTheCloseChangesNothing_data() {
    QTest::addColumn<int>("index");
    const QList<ActionCase> cases = actionCases();
    for (int i = 0; i < cases.size(); ++i)
        QTest::newRow(cases[i].name) << i;
}

// The action's request reaches the service, its answer is held, the page closes, then the answer
// arrives: no message, no navigation, no further request of the page (no reload), no crash (the
// sanitizer pass catches a touch of the closed page).
void TestAccountPageFrame::actionAnswerAfterTheCloseChangesNothing() {
    QFETCH(int, index);
    const ActionCase c = actionCases().at(index);
    Stack s;
    demo::DemoService& service = s.rig.service();
    std::unique_ptr<PageState> page = c.make(s);
    // Counted after make, so the requests of the page's own load do not count against the action.
    const int requestsBefore = service.requests().size();
    // Clears messages left by building the page, so the check below sees only what the action's
    // answer caused.
    s.fakes.messages.clear();

    service.holdAnswers(c.path, c.method);
    // The action runs until its request is held; the returned task keeps its coroutine alive past
    // the page.
    QCoro::Task<> running = c.start(*page);
    QTRY_COMPARE(service.heldAnswerCount(), 1);
    // The page closes while its request is still held.
    page.reset();
    service.releaseAnswers();
    // Running the task lets its coroutine resume after the page is gone; it must reach its end
    // without touching the page.
    runTask(std::move(running));

    QVERIFY(s.fakes.messages.texts().isEmpty());
    QVERIFY(s.navigator.moves.isEmpty());
    // Exactly one more request, the action's own; a reload or follow-up request would raise the
    // count.
    QCOMPARE(service.requests().size(), requestsBefore + 1);
}

#include "TestMain.h"
ZORVAN_TEST_MAIN(TestAccountPageFrame)
#include "tst_account_page_frame.moc"
