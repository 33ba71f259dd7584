/*
 * Tests HomeScreenState's static helpers against a fixed moment, `now`, so every date in the rows
 * is built relative to it and no result depends on the clock. expiringSoon pins the "ends soon"
 * window: strictly after now and at most seven days ahead, compared as instants. notice maps a
 * profile, or its absence, to a NoticeKind and checks the title, text, button and icon each kind
 * carries. withoutControllers checks the values a freshly started state reports when nothing is
 * attached.
 */
#include "core/utils/AppFormatters.h"
#include "features/home/presentation/HomeScreenState.h"

#include <QtTest>

using namespace zorvan;

namespace {
// Fixed UTC reference moment, passed explicitly to each helper instead of the current time.
const QDateTime now = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);

// Keeps milliseconds in the text, so the row one millisecond past the window still differs from
// the boundary row after formatting.
QString iso(const QDateTime& moment) {
    return moment.toString(Qt::ISODateWithMs);
}

// Fills only the id and the three subscription fields the helpers read; everything else keeps
// ClientProfile's defaults.
ClientProfile profile(bool active, bool paid, std::optional<QString> paidUntil) {
    ClientProfile p;
    p.id = 42;
    p.isActive = active;
    p.isPaid = paid;
    p.paidUntil = std::move(paidUntil);
    return p;
}
} // namespace

// The subscription notice of the home page: when the end of the paid period counts as near, and
// which notice a profile gets.
class TestHomeScreenState : public QObject {
    Q_OBJECT

private slots:
    void expiringSoon_data() {
        QTest::addColumn<std::optional<QString>>("paidUntil");
        QTest::addColumn<bool>("soon");

        // Builds a paidUntil string a given number of seconds from now; for example, at(86400) is
        // one day ahead.
        const auto at = [](qint64 seconds) { return std::optional<QString>(iso(now.addSecs(seconds))); };
        const qint64 day = 86400;
        QTest::newRow("absent") << std::optional<QString>() << false;
        // Blank and unparseable strings are expected to give false, the same as an absent date.
        QTest::newRow("blank") << std::optional<QString>(QStringLiteral("   ")) << false;
        QTest::newRow("not a date") << std::optional<QString>(QStringLiteral("скоро")) << false;
        QTest::newRow("3 days ahead") << at(3 * day) << true;
        // The upper end is inclusive: 7 × 86400 s counts, but adding 1 ms does not, so the
        // comparison keeps millisecond precision.
        QTest::newRow("exactly 7 days ahead") << at(7 * day) << true;
        QTest::newRow("7 days and a millisecond ahead")
            << std::optional<QString>(iso(now.addSecs(7 * day).addMSecs(1))) << false;
        QTest::newRow("8 days ahead") << at(8 * day) << false;
        QTest::newRow("a second ahead") << at(1) << true;
        // The lower end is exclusive: the present moment is not "soon", while one second ahead is.
        QTest::newRow("the present moment") << at(0) << false;
        QTest::newRow("a day ago") << at(-day) << false;
        // The same instant written with a +03:00 offset, formatted without milliseconds, must
        // still count as two days ahead. So paidUntil is parsed with its offset and compared as an
        // instant.
        QTest::newRow("other zone, 2 days ahead")
            << std::optional<QString>(now.addDays(2).toOffsetFromUtc(3 * 3600).toString(Qt::ISODate)) << true;
    }

    void expiringSoon() {
        QFETCH(std::optional<QString>, paidUntil);
        QFETCH(bool, soon);
        QCOMPARE(HomeScreenState::_isExpiringSoon(paidUntil, now), soon);
    }

    void notice_data() {
        QTest::addColumn<bool>("hasProfile");
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("paid");
        QTest::addColumn<std::optional<QString>>("paidUntil");
        QTest::addColumn<HomeScreenState::NoticeKind>("kind");

        using K = HomeScreenState::NoticeKind;
        const auto in = [](int days) { return std::optional<QString>(iso(now.addDays(days))); };
        // Only a profile that is both active and paid can get None or Ending. It gets Ending only
        // inside the window; a past or missing date gives None.
        QTest::newRow("active, paid, 20 days") << true << true << true << in(20) << K::None;
        QTest::newRow("active, paid, 3 days") << true << true << true << in(3) << K::Ending;
        QTest::newRow("active, paid, period over") << true << true << true << in(-2) << K::None;
        QTest::newRow("active, paid, no date") << true << true << true << std::optional<QString>() << K::None;
        // Not active, not paid, or no profile at all gives Inactive, whatever the date says.
        QTest::newRow("active, not paid, 3 days") << true << true << false << in(3) << K::Inactive;
        QTest::newRow("active, not paid, 20 days") << true << true << false << in(20) << K::Inactive;
        QTest::newRow("not active, paid") << true << false << true << in(20) << K::Inactive;
        QTest::newRow("not active, not paid")
            << true << false << false << std::optional<QString>() << K::Inactive;
        QTest::newRow("no profile") << false << false << false << std::optional<QString>() << K::Inactive;
    }

    void notice() {
        QFETCH(bool, hasProfile);
        QFETCH(bool, active);
        QFETCH(bool, paid);
        QFETCH(std::optional<QString>, paidUntil);
        QFETCH(HomeScreenState::NoticeKind, kind);

        // With hasProfile false, the helper receives nullopt; the active, paid and date columns
        // are then ignored.
        const std::optional<ClientProfile> p =
            hasProfile ? std::optional<ClientProfile>(profile(active, paid, paidUntil)) : std::nullopt;
        const HomeScreenState::SubscriptionNotice notice = HomeScreenState::_subscriptionNotice(p, now);
        QCOMPARE(notice.kind, kind);
        switch (kind) {
        case HomeScreenState::NoticeKind::None:
            QVERIFY(notice.title.isEmpty());
            break;
        case HomeScreenState::NoticeKind::Ending:
            QCOMPARE(notice.title, QStringLiteral("Подписка скоро закончится"));
            // The Ending text embeds paidUntil as formatted by AppFormatters::dateTime, so this
            // check follows that formatter's output.
            QCOMPARE(notice.text, QStringLiteral("Доступ активен до ") + AppFormatters::dateTime(paidUntil) +
                                      QLatin1Char('.'));
            QCOMPARE(notice.buttonLabel, QStringLiteral("Продлить"));
            QCOMPARE(notice.icon, QStringLiteral("schedule"));
            break;
        case HomeScreenState::NoticeKind::Inactive:
            QCOMPARE(notice.title, QStringLiteral("Подписка не активна"));
            QCOMPARE(notice.text, QStringLiteral("Продлите доступ, чтобы подключаться к Zorvan."));
            QCOMPARE(notice.buttonLabel, QStringLiteral("Оплатить"));
            QCOMPARE(notice.icon, QStringLiteral("workspace_premium"));
            break;
        }
    }

    // Without its controllers the page still has sound values and loads nothing.
    void withoutControllers() {
        // The actions below are called only to show that they return on a state with no
        // controllers attached.
        HomeScreenState state;
        state.start();
        QCOMPARE(state.heroTitle(), QStringLiteral("Подключите Zorvan"));
        QCOMPARE(state.connectLabel(), QStringLiteral("Подключить"));
        QVERIFY(!state.connectEnabled());
        QCOMPARE(state.noticeKind(), HomeScreenState::NoticeKind::Inactive);
        // An em dash stands in for the paid-until date when there is no profile to read it from.
        QCOMPARE(state.paidUntilText(), QStringLiteral("—"));
        state.toggleConnection();
        state.switchMode();
        state.openProfile();
    }
};

#include "TestMain.h"
ZORVAN_TEST_GUILESS_MAIN(TestHomeScreenState)
#include "tst_home_screen_state.moc"
