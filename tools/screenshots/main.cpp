// zorvan-screenshots OUTDIR: renders the program's pages with demo data into PNG files, for people to
// look at. Run it under a real display (scripts/screenshots starts Xvfb). A new page is one line in
// one of the tables below.
#include "UiHarness.h"

#include "ConnectionControllerProbe.h"
#include "DemoStore.h"
#include "app/AppServices.h"
#include "app/Router.h"
#include "app/RouterView.h"
#include "core/platform/AppLifecycle.h"
#include "core/session/SessionController.h"
#include "features/access/application/ConnectionController.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QQuickItem>
#include <QTest>

#include <cstdio>
#include <functional>

using namespace zorvan;
using namespace zorvan::testing;

namespace {

// Waits for a QFuture while the event loop runs.
QCoro::Task<> awaitFuture(QFuture<void> future) {
    co_await future;
}

struct Page {
    const char* name;
    const char* path;
};

// Signed-in pages, taken for the normal client at both window sizes.
const Page clientPages[] = {
    {"home", "/home"},       {"access", "/access"},     {"split-tunnel", "/split-tunnel"},
    {"profile", "/profile"}, {"settings", "/settings"}, {"logs", "/logs"},
    {"devices", "/devices"}, {"sessions", "/sessions"}, {"subscription", "/subscription"},
    {"support", "/support"},
};

// Administration pages, taken for the administrator.
const Page adminPages[] = {
    {"admin", "/admin"},
    {"profile-admin", "/profile"},
    {"admin-clients", "/admin/clients"},
};

// The second part of the administration panel, with demo data.
const Page adminPanelPages[] = {
    {"admin-traffic", "/admin/traffic"},     {"admin-tickets", "/admin/tickets"},
    {"admin-ticket", "/admin/tickets/701"},  {"admin-ticket-closed", "/admin/tickets/704"},
    {"admin-broadcast", "/admin/broadcast"}, {"admin-payments", "/admin/payments"},
    {"admin-audit", "/admin/audit"},         {"admin-admins", "/admin/admins"},
};

const Page legalPages[] = {
    {"legal-privacy", "/legal/privacy"},
    {"legal-refund", "/legal/refund"},
    {"legal-user-agreement", "/legal/user-agreement"},
};

const QSize wide(1280, 800);

// The first visible scrolling area inside `item` (pages scroll in a ScrollView's Flickable).
QQuickItem* findFlickable(QQuickItem* item) {
    if (!item || !item->isVisible())
        return nullptr;
    if (item->inherits("QQuickFlickable"))
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findFlickable(child))
            return found;
    return nullptr;
}

// The visible item named `name` inside `item`.
QQuickItem* findIn(QQuickItem* item, const QString& name) {
    if (!item || !item->isVisible())
        return nullptr;
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findIn(child, name))
            return found;
    return nullptr;
}
const QSize narrow(800, 900);

// The visible item named `name` inside `item` that stands highest on screen (list rows are not
// children in their screen order).
QQuickItem* topmostIn(QQuickItem* item, const QString& name) {
    if (!item || !item->isVisible())
        return nullptr;
    QQuickItem* best = item->objectName() == name ? item : nullptr;
    for (QQuickItem* child : item->childItems()) {
        QQuickItem* found = topmostIn(child, name);
        if (found && (!best || found->mapToScene(QPointF()).y() < best->mapToScene(QPointF()).y()))
            best = found;
    }
    return best;
}

class Shooter {
public:
    Shooter(UiHarness& ui, QDir dir) : m_ui(ui), m_dir(std::move(dir)) {}

    bool save(const QString& name) {
        m_ui.settle(std::chrono::milliseconds(400));
        const QImage image = m_ui.window()->grabWindow();
        const QString file = m_dir.filePath(name + QStringLiteral(".png"));
        if (image.isNull() || !image.save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            ++m_failures;
            return false;
        }
        std::printf("%s\n", qPrintable(file));
        return true;
    }
    bool expect(bool ok, const char* what) {
        if (!ok) {
            std::fprintf(stderr, "screenshots: %s\n", what);
            ++m_failures;
        }
        return ok;
    }
    void pages(const Page* begin, const Page* end, const char* prefix) {
        for (QSize size : {wide, narrow}) {
            m_ui.resize(size);
            for (const Page* page = begin; page != end; ++page) {
                m_ui.router()->go(QString::fromLatin1(page->path));
                if (expect(m_ui.waitForPath(QString::fromLatin1(page->path)), page->path))
                    save(QStringLiteral("%1%2-%3x%4")
                             .arg(QLatin1String(prefix), QLatin1String(page->name),
                                  QString::number(size.width()), QString::number(size.height())));
            }
        }
        m_ui.resize(wide);
    }
    void signInByEmail(const QString& email) {
        m_ui.typeInto(m_ui.find("emailField"), email);
        m_ui.click(m_ui.find("codeButton"));
        m_ui.settle(std::chrono::milliseconds(500));
        m_ui.typeInto(m_ui.find("emailCodeField"), m_ui.service().lastEmailCode(email));
        m_ui.key(Qt::Key_Return); // Enter in the code field signs in
        expect(m_ui.waitForPath("/home"), "sign-in did not reach /home");
    }
    void signOut() {
        QCoro::waitFor(awaitFuture(m_ui.session()->logout()));
        expect(m_ui.waitForPath("/login"), "sign-out did not reach /login");
    }
    // Loads the access and the profile again (as after a change of the subscription) and waits.
    void reloadAccess() {
        ConnectionController* controller = AppServices::instance()->connectionController();
        QCoro::waitFor(awaitFuture(controller->loadAccess()));
        QCoro::waitFor(m_ui.session()->refreshMe());
    }
    // Scrolls the page shown to its end, or so that `item` is at the top.
    void scrollTo(QQuickItem* item = nullptr) {
        QQuickItem* flickable = findFlickable(m_ui.routerView()->currentPage());
        if (!expect(flickable != nullptr, "no scrolling area on the page"))
            return;
        m_ui.settle(std::chrono::milliseconds(200));
        const qreal end = qMax(0.0, flickable->property("contentHeight").toReal() - flickable->height());
        qreal y = end;
        if (item) {
            QQuickItem* content = flickable->property("contentItem").value<QQuickItem*>();
            y = qMin(end, qMax(0.0, item->mapToItem(content, QPointF(0, 0)).y() - 16));
        }
        flickable->setProperty("contentY", y);
    }
    // Both window sizes of the page shown, as NAME-WxH.
    void bothSizes(const QString& name, const std::function<void()>& prepare = {}) {
        for (QSize size : {wide, narrow}) {
            m_ui.resize(size);
            m_ui.settle(std::chrono::milliseconds(200));
            if (prepare)
                prepare();
            save(QStringLiteral("%1-%2x%3").arg(name).arg(size.width()).arg(size.height()));
        }
        m_ui.resize(wide);
    }
    void go(const char* path) {
        m_ui.router()->go(QString::fromLatin1(path));
        expect(m_ui.waitForPath(QString::fromLatin1(path)), path);
        // The page it replaced goes away on a later turn of the event loop; until then a lookup by
        // name can still find its items.
        m_ui.settle();
    }
    // Waits until the item named `name` shows (a page's load, a dialog).
    bool waitFor(const char* name, const char* what) {
        return expect(QTest::qWaitFor([&] { return m_ui.find(QString::fromLatin1(name)) != nullptr; }, 5000),
                      what);
    }
    int failures() const { return m_failures; }

private:
    UiHarness& m_ui;
    QDir m_dir;
    int m_failures = 0;
};

// The admin pages in their other looks: the dashboard's error card, an empty search, an active client
// with devices and payments, an inactive client, and the grant-days dialog.
void adminStates(UiHarness& ui, Shooter& shots) {
    ui.service().failNext(QStringLiteral("/admin/stats"), 1, 503,
                          Json{{"detail", "Статистика временно недоступна, попробуйте позже"}});
    shots.go("/home");
    shots.go("/admin");
    shots.waitFor("statsErrorCard", "no error card");
    shots.bothSizes(QStringLiteral("admin-error"));

    shots.go("/admin/clients");
    ui.typeInto(ui.find("searchField"), QStringLiteral("zzz"));
    shots.waitFor("emptyText", "no empty result");
    shots.bothSizes(QStringLiteral("admin-clients-empty"));

    ui.service().setSubscriptionActive(demo::DemoService::kClientId, 20);
    shots.go("/admin/clients/42");
    shots.waitFor("accountCard", "no client 42");
    shots.bothSizes(QStringLiteral("admin-client"));
    shots.bothSizes(QStringLiteral("admin-client-payments"), [&] { shots.scrollTo(ui.find("devicesCard")); });

    ui.service().setSubscriptionInactive(5003);
    shots.go("/admin/clients/5003");
    shots.waitFor("accountCard", "no client 5003");
    shots.bothSizes(QStringLiteral("admin-client-inactive"));

    shots.go("/admin/clients/42");
    shots.waitFor("grantDaysButton", "no actions");
    ui.click(ui.find("grantDaysButton"));
    shots.waitFor("dialog", "no grant dialog");
    ui.typeInto(ui.find("dialogField0"), QStringLiteral("30"));
    shots.bothSizes(QStringLiteral("admin-grant-days"));
    ui.key(Qt::Key_Escape);
    ui.settle();
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Zorvan"));
    QGuiApplication::setApplicationName(QStringLiteral("Zorvan"));
    if (argc < 2) {
        std::fprintf(stderr, "usage: zorvan-screenshots OUTDIR\n");
        return 2;
    }
    QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 2;
    }

    UiHarness ui;
    ui.service().setEmailCodeCooldown(60);
    // A stored session whose "/me" answers slowly: first the splash page, then the signed-in shell.
    ui.seedSession();
    ui.service().setDelay(QStringLiteral("/me"), 2500);
    if (!ui.start(wide)) {
        std::fprintf(stderr, "the window could not be built\n");
        return 1;
    }
    Shooter shots(ui, dir);
    if (shots.expect(ui.waitForPath("/splash"), "no splash page"))
        shots.save("splash");
    shots.expect(ui.waitForPath("/home", std::chrono::seconds(15)), "the stored session did not open /home");
    ui.service().setDelay(QStringLiteral("/me"), 0);
    // The first signed-in frame brings the one-time support hint; it goes after its 4 seconds.
    ui.settle(std::chrono::milliseconds(600));
    shots.bothSizes(QStringLiteral("support-hint"));
    ui.settle(std::chrono::milliseconds(4500));
    shots.pages(std::begin(clientPages), std::end(clientPages), "");

    // The account pages with their states: the e-mail being edited with an error, an open support
    // conversation, the device-limit notice over home.
    shots.go("/profile");
    shots.scrollTo(ui.find("emailCard"));
    ui.click(ui.find("editEmailButton"));
    ui.settle(std::chrono::milliseconds(200));
    ui.typeInto(ui.find("emailField"), QStringLiteral("client@zorvan"));
    ui.click(ui.find("saveEmailButton"));
    shots.bothSizes(QStringLiteral("profile-email-error"), [&] { shots.scrollTo(ui.find("emailCard")); });
    ui.click(ui.find("cancelEmailButton"));
    shots.go("/support");
    ui.settle(std::chrono::milliseconds(300));
    ui.click(ui.find("ticketCard"));
    ui.settle(std::chrono::milliseconds(500));
    shots.bothSizes(QStringLiteral("support-conversation"),
                    [&] { shots.scrollTo(ui.find("newTicketButton")); });
    shots.go("/home");
    ui.service().setDeviceLimitNotice(demo::DemoService::kClientId, 5);
    emit AppServices::instance()->lifecycle().resumed();
    ui.settle(std::chrono::milliseconds(600));
    shots.bothSizes(QStringLiteral("device-limit-dialog"));
    ui.key(Qt::Key_Escape); // dismissed: not acknowledged
    ui.service().setDeviceLimitNotice(demo::DemoService::kClientId, std::nullopt);
    ui.settle(std::chrono::milliseconds(300));

    // Connection pages with their states: the technical links open, the locations with a details
    // sheet, a failed desktop connect and the log it leaves.
    shots.go("/access");
    shots.scrollTo(ui.find("linksCard"));
    ui.click(ui.find("sectionHeader"));
    shots.bothSizes(QStringLiteral("access-links"), [&] { shots.scrollTo(ui.find("linksCard")); });
    shots.scrollTo(ui.find("hero"));
    ui.click(ui.find("locationsButton"));
    ui.settle(std::chrono::milliseconds(400));
    shots.bothSizes(QStringLiteral("locations"));
    ui.click(findIn(ui.find("serverCard_0"), QStringLiteral("detailsButton")));
    shots.bothSizes(QStringLiteral("locations-details"));
    ui.key(Qt::Key_Escape);
    ui.settle(std::chrono::milliseconds(300));
    ui.router()->pop();
    shots.go("/access");
    shots.scrollTo(ui.find("hero"));
    ui.click(ui.find("mainButton"));
    ui.settle(std::chrono::milliseconds(800));
    shots.bothSizes(QStringLiteral("access-connect-failed"), [&] { shots.scrollTo(ui.find("stateCard")); });
    shots.go("/logs");
    // This edition has no tunnel, so no health check ever warns: write the warning one would leave.
    ConnectionControllerProbe::logWarning(*AppServices::instance()->connectionController(),
                                          QStringLiteral("Основной канал: сбой (1/2)"));
    shots.bothSizes(QStringLiteral("logs-levels"));

    // Subscription: the upgrade dialog of a paid plan, a trial and an expired plan.
    {
        const qint64 client = demo::DemoService::kClientId;
        shots.go("/subscription");
        shots.waitFor("subscriptionContent", "no content on /subscription");
        shots.bothSizes(QStringLiteral("subscription-end"), [&] { shots.scrollTo(); });
        QQuickItem* devicesChoice = ui.find("devicesChoice");
        if (shots.expect(devicesChoice != nullptr, "no device choice on /subscription"))
            QMetaObject::invokeMethod(devicesChoice, "activated", Q_ARG(int, 4));
        ui.settle();
        shots.expect(ui.pressAction(ui.find("upgradeButton")), "no upgrade button");
        shots.waitFor("dialog", "no upgrade dialog");
        shots.bothSizes(QStringLiteral("subscription-upgrade-dialog"));
        ui.key(Qt::Key_Escape);
        demo::SubscriptionState trial = ui.service().subscription(client);
        trial.paid = false;
        trial.planCode = QStringLiteral("trial_7d");
        trial.paidUntil = QDateTime::currentDateTimeUtc().addDays(5);
        trial.maxDevices = 1;
        ui.service().setSubscription(client, trial);
        ui.pressAction(ui.find("refreshButton"));
        shots.bothSizes(QStringLiteral("subscription-trial"));
        ui.service().setSubscriptionExpired(client);
        ui.pressAction(ui.find("refreshButton"));
        shots.bothSizes(QStringLiteral("subscription-expired"));

        // VPN devices in all five states (a paid plan of five slots), the add and the links dialogs.
        ui.service().setSubscriptionActive(client, 20);
        demo::SubscriptionState paid = ui.service().subscription(client);
        paid.maxDevices = 5;
        paid.planCode = QStringLiteral("1m");
        ui.service().setSubscription(client, paid);
        demo::Account& account = ui.service().store().accounts()[client];
        ui.service().setVpnDeviceStatus(client, 302, QStringLiteral("expired"));
        demo::VpnDevice tablet = account.vpnDevices.front();
        tablet.id = 304;
        tablet.name = QStringLiteral("Планшет");
        tablet.isLegacy = false;
        tablet.status = QStringLiteral("pending");
        tablet.readyAt = {};
        account.vpnDevices.push_back(tablet);
        demo::VpnDevice phone = tablet;
        phone.id = 305;
        phone.name = QStringLiteral("Старый телефон");
        phone.platform = QStringLiteral("ios");
        phone.status = QStringLiteral("revoked");
        phone.isRevoked = true;
        account.vpnDevices.push_back(phone);
        shots.reloadAccess();
        shots.go("/devices");
        shots.bothSizes(QStringLiteral("devices-states"));
        shots.scrollTo();
        shots.bothSizes(QStringLiteral("devices-states-end"), [&] { shots.scrollTo(); });
        shots.scrollTo(ui.find("slotsText"));
        ui.click(ui.find("addButton"));
        ui.settle(std::chrono::milliseconds(400));
        shots.bothSizes(QStringLiteral("devices-add-dialog"));
        // The choice field's own list, drawn over the dialog.
        shots.expect(ui.pressAction(ui.find("dialogChoice1")), "no choice field in the dialog");
        ui.settle(std::chrono::milliseconds(400));
        shots.bothSizes(QStringLiteral("devices-add-dialog-choice"));
        ui.key(Qt::Key_Escape);
        ui.settle(std::chrono::milliseconds(400));
        ui.key(Qt::Key_Escape);
        ui.settle(std::chrono::milliseconds(600));
        shots.expect(ui.pressAction(findIn(ui.find("deviceCard_0"), QStringLiteral("linksButton"))),
                     "no links button on the first device");
        ui.settle(std::chrono::milliseconds(800));
        shots.bothSizes(QStringLiteral("devices-links-dialog"));
        ui.click(ui.find("dialogButton_close"));
        ui.settle(std::chrono::milliseconds(400));

        // Login sessions, scrolled to the cards.
        shots.go("/sessions");
        shots.waitFor("sessionsContent", "no content on /sessions");
        shots.bothSizes(QStringLiteral("sessions-end"), [&] { shots.scrollTo(); });
        paid.maxDevices = 3;
        ui.service().setSubscription(client, paid);
    }

    // Home while the subscription ends in three days, and without an active subscription.
    ui.service().setSubscriptionActive(demo::DemoService::kClientId, 3);
    shots.reloadAccess();
    shots.go("/home");
    shots.bothSizes(QStringLiteral("home-ending-soon"));
    ui.service().setSubscriptionInactive(demo::DemoService::kClientId);
    shots.reloadAccess();
    shots.bothSizes(QStringLiteral("home-inactive"));

    // The administrator signs in through the sign-in page (before the code shots below start the
    // page's resend countdown).
    shots.signOut();
    shots.signInByEmail(demo::DemoService::adminEmail());
    shots.pages(std::begin(adminPages), std::end(adminPages), "");
    shots.pages(std::begin(adminPanelPages), std::end(adminPanelPages), "");
    // A client's history, an open payment month, a sent broadcast and the add-administrator dialog.
    shots.go("/admin/traffic");
    QTest::qWaitFor(
        [&] { return topmostIn(ui.routerView()->currentPage(), QStringLiteral("historyButton")); }, 5000);
    ui.click(topmostIn(ui.routerView()->currentPage(), QStringLiteral("historyButton")));
    shots.bothSizes(QStringLiteral("admin-traffic-history"));
    ui.key(Qt::Key_Escape);
    shots.go("/admin/payments");
    QTest::qWaitFor(
        [&] { return topmostIn(ui.routerView()->currentPage(), QStringLiteral("sectionHeader")); }, 5000);
    ui.click(topmostIn(ui.routerView()->currentPage(), QStringLiteral("sectionHeader")));
    ui.settle(std::chrono::milliseconds(400));
    shots.bothSizes(QStringLiteral("admin-payments-month"));
    shots.go("/admin/broadcast");
    ui.typeInto(ui.find("messageFieldInput"),
                QStringLiteral("Плановые работы на узле в Германии сегодня с 03:00 до 03:30."));
    ui.click(ui.find("audienceActive"));
    ui.click(ui.find("sendButton"));
    ui.settle(std::chrono::milliseconds(300));
    ui.click(ui.find("dialogButton_confirm"));
    ui.settle(std::chrono::milliseconds(600));
    shots.bothSizes(QStringLiteral("admin-broadcast-result"));
    shots.go("/admin/admins");
    ui.settle(std::chrono::milliseconds(400));
    ui.click(ui.find("addButton"));
    shots.bothSizes(QStringLiteral("admin-admins-add"));
    ui.key(Qt::Key_Escape);
    adminStates(ui, shots);

    // Sign-in page, both methods, with validation errors.
    shots.signOut();
    shots.save("login-email");
    ui.typeInto(ui.find("emailField"), QStringLiteral("client@zorvan"));
    ui.click(ui.find("codeButton"));
    shots.save("login-email-error");
    ui.typeInto(ui.find("emailField"), demo::DemoService::clientEmail());
    ui.click(ui.find("codeButton"));
    ui.settle(std::chrono::milliseconds(600));
    shots.save("login-email-code-sent");
    ui.click(ui.find("methodTelegram"));
    shots.save("login-telegram");
    ui.typeInto(ui.find("telegramCodeField"), QStringLiteral("AB"));
    ui.click(ui.find("telegramLoginButton"));
    shots.save("login-telegram-error");
    ui.click(ui.find("methodEmail"));
    ui.resize(narrow);
    shots.save("login-email-800x900");
    ui.resize(wide);

    for (const Page& page : legalPages) {
        ui.router()->push(QString::fromLatin1(page.path));
        if (shots.expect(ui.waitForPath(QString::fromLatin1(page.path)), page.path))
            shots.save(QString::fromLatin1(page.name));
        ui.router()->pop();
        ui.waitForPath("/login");
    }

    return shots.failures() == 0 ? 0 : 1;
}
