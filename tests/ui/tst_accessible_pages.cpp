// Every page of the program as a screen reader meets it, with accessibility on and signed in as an
// administrator (who reaches them all): what AT-SPI reads of each control under the page. Each control
// has a name; no two act alike in name and description unless they do the same thing; the controls
// that every row of a list repeats are told apart by their row; rows and texts that do nothing offer
// no action.
#include "UiHarness.h"

#include "app/Router.h"
#include "app/RouterView.h"

#include <QAccessible>
#include <QTest>

using namespace zorvan;
using namespace zorvan::testing;

namespace {

// One accessible element as a screen reader gets it: name, description, role and the names of its
// actions. The item's object name serves only to identify the element in failure messages.
struct Control {
    QString name;
    QString description;
    QAccessible::Role role = QAccessible::NoRole;
    QStringList actions;
    QString objectName;
};

// Only press and toggle count; an element that offers just other actions is treated as inert by
// the checks in pages().
bool acts(const Control& control) {
    return control.actions.contains(QAccessibleActionInterface::pressAction()) ||
           control.actions.contains(QAccessibleActionInterface::toggleAction());
}

// Roles of elements that only show something: pressing them would do nothing.
bool showsOnly(QAccessible::Role role) {
    // An element with one of these roles fails pages() if it offers press or toggle.
    return role == QAccessible::ListItem || role == QAccessible::StaticText || role == QAccessible::Heading ||
           role == QAccessible::Graphic || role == QAccessible::ProgressBar ||
           role == QAccessible::AlertMessage;
}

// The visible accessible elements under `page`, as the tree of the window lists them.
void collect(QAccessibleInterface* iface, const QQuickItem* page, QList<Control>& found) {
    // Walks the accessible tree of the window depth first. An element is kept only when its item
    // is the page or lies under it, and it is not marked invisible.
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface* child = iface->child(i);
        if (!child)
            continue;
        // Elements with no QQuickItem behind them are never kept.
        auto* item = qobject_cast<QQuickItem*>(child->object());
        if (item && (item == page || page->isAncestorOf(item)) && !child->state().invisible) {
            Control control;
            control.name = child->text(QAccessible::Name);
            control.description = child->text(QAccessible::Description);
            control.role = child->role();
            if (QAccessibleActionInterface* actions = child->actionInterface())
                control.actions = actions->actionNames();
            control.objectName = item->objectName();
            found.append(control);
        }
        // The recursion runs under every child, kept or not, because an element outside the page
        // can still have descendants inside it.
        collect(child, page, found);
    }
}

// Formats a control for failure messages: name, description in brackets, numeric role, then object
// name in parentheses.
QString describe(const Control& control) {
    return QStringLiteral("%1 [%2] role %3 (%4)")
        .arg(control.name, control.description, QString::number(int(control.role)), control.objectName);
}

} // namespace

class TestAccessiblePages : public QObject {
    Q_OBJECT

    UiHarness* ui = nullptr;

    // The step pages() takes before reading a page: none, press the links section header of
    // /access, or press the button that opens the locations page.
    enum Prepare { Nothing, OpenTechnicalData, PushLocations };

    // Reads whichever page the router view shows at call time, so it must follow waitForPath; the
    // list is empty when no page is shown.
    QList<Control> controls() {
        QList<Control> found;
        QQuickItem* page = ui->routerView()->currentPage();
        if (page)
            collect(QAccessible::queryAccessibleInterface(ui->window()), page, found);
        return found;
    }

private slots:
    // Accessibility is turned on before the harness and its window are created. The harness is one
    // per process, so it lives for the whole test case.
    void initTestCase() {
        QAccessible::setActive(true);
        ui = new UiHarness();
        // A second sign-in of the administrator on another computer: two sessions to revoke.
        ui->service().signIn(demo::DemoService::kAdminId, QStringLiteral("second-laptop"));
        // The stored token pair makes start() come up signed in as the administrator, which is why
        // /home is the first page awaited.
        ui->seedSession(demo::DemoService::kAdminId);
        QVERIFY(ui->start(QSize(1280, 900)));
        QVERIFY(ui->waitForPath("/home"));
    }
    // Deleting the harness waits for its outstanding requests before accessibility is turned off.
    void cleanupTestCase() {
        delete ui;
        QAccessible::setActive(false);
    }

    // Columns: ready names an item that appears only once the page has its content. Each label in
    // repeated must be on at least rows acting controls, each with a description of its own.
    // distinct requires every name and description pair of acting controls to occur once.
    void pages_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("prepare");
        QTest::addColumn<QString>("ready");        // shown once the page has its content
        QTest::addColumn<QStringList>("repeated"); // controls every row of a list repeats
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("distinct");
        const QStringList none;
        QTest::newRow("home") << "/home" << int(Nothing) << "heroCard" << none << 0 << true;
        // Expects the label Копировать on at least two acting controls with different, non-blank
        // descriptions.
        QTest::newRow("access, technical data open")
            << "/access" << int(OpenTechnicalData) << "additionalLink" << QStringList{"Копировать"} << 2
            << true;
        // The locations page has no path of its own here: it is reached from /access by the
        // PushLocations step and counts as ready once serverCard_2 shows.
        QTest::newRow("locations") << "/access" << int(PushLocations) << "serverCard_2"
                                   << QStringList{"Детали", "Копировать"} << 3 << true;
        QTest::newRow("connection log") << "/logs" << int(Nothing) << "logIntroCard" << none << 0 << true;
        QTest::newRow("VPN devices") << "/devices" << int(Nothing) << "deviceCard_0" << none << 0 << true;
        QTest::newRow("support") << "/support" << int(Nothing) << "sendButton" << none << 0 << true;
        QTest::newRow("login sessions") << "/sessions" << int(Nothing) << "sessionCard_2"
                                        << QStringList{"Отключить устройство"} << 2 << true;
        QTest::newRow("profile") << "/profile" << int(Nothing) << "heroCard" << none << 0 << true;
        QTest::newRow("settings") << "/settings" << int(Nothing) << "heroCard" << none << 0 << true;
        QTest::newRow("subscription")
            << "/subscription" << int(Nothing) << "subscriptionContent" << none << 0 << true;
        QTest::newRow("split tunnel")
            << "/split-tunnel" << int(Nothing) << "splitTunnelText" << none << 0 << true;
        QTest::newRow("user agreement")
            << "/legal/user-agreement" << int(Nothing) << "legalTitle" << none << 0 << true;
        QTest::newRow("privacy") << "/legal/privacy" << int(Nothing) << "legalTitle" << none << 0 << true;
        QTest::newRow("refunds") << "/legal/refund" << int(Nothing) << "legalTitle" << none << 0 << true;
        QTest::newRow("admin") << "/admin" << int(Nothing) << "statsFigures" << none << 0 << true;
        QTest::newRow("admin traffic") << "/admin/traffic" << int(Nothing) << "clientCard"
                                       << QStringList{"История", "Открыть клиента"} << 2 << true;
        QTest::newRow("admin clients")
            << "/admin/clients" << int(Nothing) << "clientCard" << none << 0 << true;
        QTest::newRow("admin client")
            << "/admin/clients/42" << int(Nothing) << "deviceEntry" << none << 0 << true;
        QTest::newRow("admin tickets")
            << "/admin/tickets" << int(Nothing) << "filterAll" << none << 0 << true;
        QTest::newRow("admin ticket")
            << "/admin/tickets/701" << int(Nothing) << "headerCard" << none << 0 << true;
        QTest::newRow("admin broadcast")
            << "/admin/broadcast" << int(Nothing) << "sendButton" << none << 0 << true;
        QTest::newRow("admin payments")
            << "/admin/payments" << int(Nothing) << "monthCard" << none << 0 << true;
        QTest::newRow("admin audit") << "/admin/audit" << int(Nothing) << "auditEntry" << none << 0 << true;
        QTest::newRow("administrators")
            << "/admin/admins" << int(Nothing) << "deleteButton" << QStringList{"Удалить"} << 2 << true;
    }

    // Navigates, runs the preparing step, waits for the ready item, then checks every collected
    // control against the rules of the columns.
    void pages() {
        QFETCH(QString, path);
        QFETCH(int, prepare);
        QFETCH(QString, ready);
        QFETCH(QStringList, repeated);
        QFETCH(int, rows);
        QFETCH(bool, distinct);

        ui->router()->go(path);
        QVERIFY(ui->waitForPath(path));
        // The section header is pressed only when additionalLink is not shown yet, so a section
        // that is already open is not pressed again.
        if (prepare == OpenTechnicalData) {
            QTRY_VERIFY(ui->find("linksSection"));
            QQuickItem* header = ui->find("linksSection")->findChild<QQuickItem*>("sectionHeader");
            if (!ui->find("additionalLink"))
                QVERIFY(UiHarness::pressAction(header));
        } else if (prepare == PushLocations) {
            // Polls until the button exists and is enabled before its press action is sent.
            QTRY_VERIFY(ui->find("openLocationsButton") && ui->find("openLocationsButton")->isEnabled());
            QVERIFY(UiHarness::pressAction(ui->find("openLocationsButton")));
        }
        // The ready item may take up to 10 s while the demo service answers; settle() then lets
        // the page draw its final layout.
        QTRY_VERIFY_WITH_TIMEOUT(ui->find(ready), 10000);
        ui->settle();

        const QList<Control> all = controls();
        QVERIFY(!all.isEmpty());
        QMap<QPair<QString, QString>, int> seen;
        QMap<QString, QStringList> descriptionsOf;
        // Acting, editable and progress-bar controls need a non-blank name, and display-only roles
        // must offer no press or toggle. Only acting controls go into the tallies below.
        for (const Control& control : all) {
            if (acts(control) || control.role == QAccessible::EditableText ||
                control.role == QAccessible::ProgressBar)
                QVERIFY2(!control.name.trimmed().isEmpty(), qPrintable(describe(control)));
            if (showsOnly(control.role))
                QVERIFY2(!acts(control),
                         qPrintable(describe(control) + " offers " + control.actions.join(',')));
            if (!acts(control))
                continue;
            // The key is the name and description together. Two delete buttons described "a" and
            // "b" give two keys counted once each; two with the same description give one key
            // counted twice, which fails when distinct is set.
            ++seen[{control.name, control.description}];
            descriptionsOf[control.name].append(control.description);
        }
        if (distinct)
            for (auto it = seen.cbegin(); it != seen.cend(); ++it)
                QVERIFY2(it.value() == 1,
                         qPrintable(QStringLiteral("%1 controls read «%2» [%3]")
                                        .arg(QString::number(it.value()), it.key().first, it.key().second)));
        // The repeated controls carry their row: each has a description of its own.
        for (const QString& name : repeated) {
            // descriptionsOf has one entry per acting control of that name. With rows 2, three
            // list rows give three descriptions and pass the size check; the set comparison fails
            // as soon as two of them share a description.
            const QStringList descriptions = descriptionsOf.value(name);
            QVERIFY2(descriptions.size() >= rows, qPrintable(name));
            for (const QString& description : descriptions)
                QVERIFY2(!description.trimmed().isEmpty(), qPrintable(name));
            QCOMPARE(QSet<QString>(descriptions.begin(), descriptions.end()).size(), descriptions.size());
        }
    }
};

#include "TestMain.h"
// Registers this test under its file name through TestMain.h, with a QGuiApplication set up before
// TestAccessiblePages is created.
ZORVAN_TEST_MAIN(TestAccessiblePages)
#include "tst_accessible_pages.moc"
