// The login sessions page's state against the in-process demo service over real HTTP, with the real
// session controller and the recording platform fakes.
#include "AsyncTest.h"
#include "PlatformFakes.h"
#include "ServiceHarness.h"

#include "core/api/DevicesApi.h"
#include "features/sessions/presentation/DevicesScreenState.h"

#include <QTest>

using namespace zorvan;
using namespace zorvan::test;
using demo::DemoService;
using Look = PageState::Look;
using Card = SessionCardModel::Card;

namespace {

// Paths the tests inject faults into and count requests on for the device list and for revocation.
const QString listPath = QStringLiteral("/me/devices");
const QString revokePath = QStringLiteral("/me/devices/revoke");
// Ids of the client's non-current sessions that the demo service lists; the tests expect them
// after the current one in this order, with kRevoked already revoked.
constexpr qint64 kPhone = 501;
constexpr qint64 kMac = 502;
constexpr qint64 kRevoked = 503;

// Signs in as the demo client and restores the session so the controller is authenticated before
// the page loads; h is declared first because api is built on h.api.
struct Fixture {
    Fixture() {
        h.signIn(DemoService::kClientId);
        runTask(h.session->restoreSession());
        fakes.installInto(platform);
        state.setApi(&api);
        state.setSessionController(h.session.get());
        state.setPlatform(&platform);
    }
    void load() { runTask(state._load()); }
    QList<qint64> order() {
        QList<qint64> ids;
        for (const Card& c : state.sessions()->cards())
            ids << c.sessionId;
        return ids;
    }
    // Linear search by id; qFatal aborts the whole test run, so a missing card ends every slot,
    // not only this one.
    const Card& card(qint64 id) {
        for (const Card& c : state.sessions()->cards())
            if (c.sessionId == id)
                return c;
        qFatal("no card %lld", id);
    }

    ServiceHarness h;
    DevicesApi api{*h.api};
    testing::PlatformFakes fakes;
    PlatformServices platform{nullptr};
    DevicesScreenState state;
};

// Builds a bare entry with only the id and revoked flag set, enough for the sorting and naming
// helpers.
DeviceInfo session(qint64 id, bool revoked) {
    DeviceInfo d;
    d.id = id;
    d.isRevoked = revoked;
    return d;
}

} // namespace

class TestLoginSessionsScreen : public QObject {
    Q_OBJECT
private slots:
    // Ranking puts the current session first even when revoked, then active ones, then revoked
    // ones, keeping the given order within a rank: [4r, 1, 3r, 2] with no current gives [1, 2, 4,
    // 3].
    void sortOrder_data() {
        QTest::addColumn<QList<DeviceInfo>>("given");
        QTest::addColumn<std::optional<qint64>>("current");
        QTest::addColumn<QList<qint64>>("order");
        QTest::newRow("revoked, other, current")
            << QList<DeviceInfo>{session(1, true), session(2, false), session(3, false)}
            << std::optional<qint64>(3) << QList<qint64>{3, 2, 1};
        QTest::newRow("equal ranks keep the service's order")
            << QList<DeviceInfo>{session(4, true), session(1, false), session(3, true), session(2, false)}
            << std::optional<qint64>() << QList<qint64>{1, 2, 4, 3};
        QTest::newRow("current even when revoked") << QList<DeviceInfo>{session(1, false), session(2, true)}
                                                   << std::optional<qint64>(2) << QList<qint64>{2, 1};
        QTest::newRow("empty") << QList<DeviceInfo>{} << std::optional<qint64>(7) << QList<qint64>{};
    }
    void sortOrder() {
        QFETCH(QList<DeviceInfo>, given);
        QFETCH(std::optional<qint64>, current);
        QFETCH(QList<qint64>, order);
        QList<qint64> ids;
        for (const DeviceInfo& d : DevicesScreenState::_sorted(given, current))
            ids << d.id;
        QCOMPARE(ids, order);
    }

    // Up to 20 characters are shown whole; longer ids become the first 12, "..." and the last 6,
    // for example the 36-character id gives "5f1c7a2e-9b4" + "..." + "0c4a11", 21 characters.
    void shortUid_data() {
        QTest::addColumn<std::optional<QString>>("uid");
        QTest::addColumn<QString>("shown");
        QTest::newRow("20 whole") << std::optional<QString>("abcdefghij0123456789") << "abcdefghij0123456789";
        QTest::newRow("21 cut") << std::optional<QString>("abcdefghij0123456789X") << "abcdefghij01...56789X";
        QTest::newRow("36 gives 21") << std::optional<QString>("5f1c7a2e-9b4d-4c8e-a6f3-2d7b9e0c4a11")
                                     << "5f1c7a2e-9b4...0c4a11";
        QTest::newRow("empty") << std::optional<QString>("") << "Не определено";
        QTest::newRow("absent") << std::optional<QString>() << "Не определено";
    }
    void shortUid() {
        QFETCH(std::optional<QString>, uid);
        QFETCH(QString, shown);
        QCOMPARE(DevicesScreenState::_shortDeviceUid(uid), shown);
    }

    // A whitespace-only name counts as unnamed; an id that is absent from the list, or no id at
    // all, gives the undefined text.
    void currentDeviceName() {
        DeviceInfo blank = session(5, false);
        blank.deviceName = QStringLiteral("  ");
        DeviceInfo named = session(6, false);
        named.deviceName = QStringLiteral("Ноутбук");
        const QList<DeviceInfo> list{blank, named};
        QCOMPARE(DevicesScreenState::_currentDeviceName(list, 6), QString("Ноутбук"));
        QCOMPARE(DevicesScreenState::_currentDeviceName(list, 5), QString("Без названия"));
        QCOMPARE(DevicesScreenState::_currentDeviceName(list, 9), QString("Не определено"));
        QCOMPARE(DevicesScreenState::_currentDeviceName(list, std::nullopt), QString("Не определено"));
    }

    // The page reports Loading before its first load; after it, the current session heads the list
    // and the other three follow in the order given by the constants.
    void listsTheSessionsCurrentFirst() {
        Fixture f;
        QCOMPARE(f.state.look(), Look::Loading);
        f.load();
        QCOMPARE(f.state.look(), Look::Content);
        const QList<qint64> order = f.order();
        QCOMPARE(order.size(), 4);
        QCOMPARE(order.mid(1), (QList<qint64>{kPhone, kMac, kRevoked}));
        const Card& current = f.state.sessions()->cards().constFirst();
        QVERIFY(current.current);
        QCOMPARE(current.name, QString("Тестовый компьютер"));
        QCOMPARE(current.buttonLabel, QString("Отключить это устройство"));
        QCOMPARE(f.card(kPhone).buttonLabel, QString("Отключить устройство"));
        QCOMPARE(f.card(kPhone).stateBadge, QString("Активно"));
        QCOMPARE(f.card(kPhone).platform, QString("android"));
        QCOMPARE(f.card(kPhone).shortUid, QString("zorvan-andro...d81b07"));
        QCOMPARE(f.card(kRevoked).stateBadge, QString("Отозвано"));
        QVERIFY(!f.card(kRevoked).showButton);
        QCOMPARE(f.state.activeText(),
                 QString("Активных входов: 3. Это сеансы авторизации, не VPN-конфигурации."));
        QCOMPARE(f.state.currentDeviceText(), QString("Текущее устройство: Тестовый компьютер"));
    }

    // A substituted 200 answer: id 9 is both active and revoked and the revoked flag decides; id
    // 10 lacks most fields, each shown with its placeholder; current id 77 matches no entry, so
    // the current device is undefined.
    void revokedWinsOverActive() {
        Fixture f;
        f.h.service.failNext(listPath, 1, 200,
                             Json{{"devices",
                                   {{{"id", 9}, {"is_active", true}, {"is_revoked", true}},
                                    {{"id", 10}, {"is_active", false}, {"device_name", " "}}}},
                                  {"limit", {{"active_devices", 0}}},
                                  {"current_device_id", 77}});
        f.load();
        QCOMPARE(f.card(9).stateBadge, QString("Отозвано"));
        QVERIFY(!f.card(9).stateBadgePositive);
        QVERIFY(!f.card(9).showButton);
        QCOMPARE(f.card(10).stateBadge, QString("Не активно"));
        QCOMPARE(f.card(10).name, QString("Без названия"));
        QCOMPARE(f.card(10).osVersion, QString("—"));
        QCOMPARE(f.card(10).lastSeen, QString("—"));
        QCOMPARE(f.card(10).shortUid, QString("Не определено"));
        QCOMPARE(f.state.currentDeviceText(), QString("Текущее устройство: Не определено"));
    }

    // An empty object still counts as a successful load: Content with no cards, and a zero count
    // in the active-sessions text.
    void emptyAnswer() {
        Fixture f;
        f.h.service.failNext(listPath, 1, 200, Json::object());
        f.load();
        QCOMPARE(f.state.look(), Look::Content);
        QCOMPARE(f.state.sessions()->count(), 0);
        QCOMPARE(f.state.activeText(),
                 QString("Активных входов: 0. Это сеансы авторизации, не VPN-конфигурации."));
        QCOMPARE(f.state.currentDeviceText(), QString("Текущее устройство: Не определено"));
    }

    // The service's detail is not shown; the second load has no fault left, so the page recovers
    // to Content.
    void loadFailure() {
        Fixture f;
        f.h.service.failNext(listPath, 1, 400, Json{{"detail", "Не показывается"}});
        f.load();
        QCOMPARE(f.state.look(), Look::Failed);
        QCOMPARE(f.state.errorText(), QString("Не удалось загрузить устройства"));
        f.load();
        QCOMPARE(f.state.look(), Look::Content);
    }

    // marks records revokingId at every change: the first mark shows the card was marked before
    // the request finished, and the flag is clear once the revocation and reload are done.
    void revokingAnotherSessionReloads() {
        Fixture f;
        f.load();
        QList<std::optional<qint64>> marks;
        connect(&f.state, &DevicesScreenState::changed, this, [&] { marks << f.state.revokingId(); });
        runTask(f.state._revokeDevice(kPhone));
        QVERIFY(Json::parse(f.h.service.requests("POST", revokePath).constFirst().body.toStdString()) ==
                (Json{{"device_id", kPhone}}));
        QCOMPARE(marks.constFirst(), std::optional<qint64>(kPhone));
        QVERIFY(!f.state.revokingId());
        QCOMPARE(f.fakes.messages.texts(), QStringList{"Устройство отозвано"});
        QCOMPARE(f.card(kPhone).stateBadge, QString("Отозвано"));
        // After the reload the phone is revoked, so it joins the revoked rank, placed before
        // kRevoked.
        QCOMPARE(f.order().mid(1), (QList<qint64>{kMac, kPhone, kRevoked})); // revoked ones last, in order
        QCOMPARE(f.h.session->status(), SessionController::Status::Authenticated);
    }

    void revokingTheCurrentSessionSignsOut() {
        Fixture f;
        f.load();
        const qint64 current = f.state.sessions()->cards().constFirst().sessionId;
        // Read before revoking, because it is needed afterwards to ask the service whether the
        // sign-in still exists.
        const QString refresh = f.h.storedRefreshToken();
        runTask(f.state._revokeDevice(current));
        QCOMPARE(f.h.session->status(), SessionController::Status::Unauthenticated);
        QVERIFY(f.fakes.messages.texts().isEmpty());
        QCOMPARE(f.h.service.requestCount("GET", listPath), 1); // no reload
        // The sign-in has ended on the service: its refresh token is refused.
        runTask(f.h.tokens.saveTokens(QStringLiteral("stale"), refresh));
        QVERIFY(!runTask(f.h.api->refreshTokens()));
    }

    // Both a conflict and a server error give the same generic toast, and the card stays revocable
    // with its button shown.
    void failedRevocation_data() {
        QTest::addColumn<int>("status");
        QTest::newRow("server detail not shown") << 409;
        QTest::newRow("server error") << 500;
    }
    void failedRevocation() {
        QFETCH(int, status);
        Fixture f;
        f.load();
        f.h.service.failNext(revokePath, 1, status, Json{{"detail", "Не показывается"}});
        runTask(f.state._revokeDevice(kMac));
        QCOMPARE(f.fakes.messages.texts(), QStringList{"Не удалось отозвать устройство"});
        QVERIFY(!f.state.revokingId());
        QVERIFY(!f.card(kMac).revoking);
        QVERIFY(f.card(kMac).showButton);
    }

    // The revocation succeeds but the reload fails with a 500 and no body: the page shows Failed
    // while the success toast from the revocation still appears.
    void failedReloadAfterRevocation() {
        Fixture f;
        f.load();
        f.h.service.failNext(listPath, 1, 500, nullptr);
        runTask(f.state._revokeDevice(kMac));
        QCOMPARE(f.state.look(), Look::Failed);
        QCOMPARE(f.fakes.messages.texts(), QStringList{"Устройство отозвано"});
    }
};

#include "TestMain.h"
ZORVAN_TEST_GUILESS_MAIN(TestLoginSessionsScreen)
#include "tst_login_sessions_screen.moc"
