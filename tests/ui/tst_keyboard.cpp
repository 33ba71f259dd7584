#include "UiHarness.h"

#include "app/AppServices.h"
#include "app/KeyboardShortcuts.h"
#include "app/Router.h"
#include "app/RouterView.h"
#include "core/session/SessionController.h"
#include "shared/bridges/QmlDialogHost.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QTest>

using namespace zorvan;
using namespace zorvan::testing;

// The window's keyboard shortcuts, each where it applies and where it does not. The functions run in
// order and share the one window.
class TestKeyboard : public QObject {
    Q_OBJECT

    UiHarness* ui = nullptr;

    // Each load of the access starts with the list of VPN devices.
    int accessLoads() { return ui->service().requestCount("GET", "/me/vpn-devices"); }
    QQuickItem* page() { return ui->routerView()->currentPage(); }
    QQuickItem* focused() { return ui->window()->activeFocusItem(); }
    static bool inside(const QQuickItem* scope, const QQuickItem* item) {
        return item && scope && (scope == item || scope->isAncestorOf(item));
    }
    // Tab (or Shift+Tab) `count` times; false as soon as the focus is outside `scope`.
    bool tabStaysInside(const QQuickItem* scope, int count,
                        Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        for (int i = 0; i < count; ++i) {
            ui->key(Qt::Key_Tab, modifiers);
            if (!inside(scope, focused()))
                return false;
        }
        return true;
    }
    bool iconFilled(int destination) {
        QQuickItem* item = ui->find(QStringLiteral("railItem%1").arg(destination));
        auto* icon = item ? item->findChild<QQuickItem*>("navigationIcon") : nullptr;
        return icon && icon->property("filled").toBool();
    }

    void type(const QString& text) {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, ui->window(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    // Asks the window's dialog host a question and sets `*done` once it is answered or dismissed.
    static QCoro::Task<> ask(bool* done) {
        DialogRequest request;
        request.title = "Удалить устройство?";
        request.buttons = {DialogButton{"cancel", "Отмена"}, DialogButton{"delete", "Удалить"}};
        co_await AppServices::instance()->dialogHost()->ask(request);
        *done = true;
    }
    // Opens a dialog and leaves it open; returns when it is shown.
    void openDialog(bool& done) {
        ask(&done);
        QTRY_VERIFY(ui->find("dialog"));
    }

private slots:
    void initTestCase() {
        ui = new UiHarness();
        ui->seedSession();
        QVERIFY(ui->start(QSize(1280, 800)));
        QVERIFY(ui->waitForPath("/home"));
    }
    void cleanupTestCase() { delete ui; }

    void destinationsByNumber_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("path");
        QTest::newRow("Ctrl+2") << 1 << "/access";
        QTest::newRow("Ctrl+3") << 2 << "/split-tunnel";
        QTest::newRow("Ctrl+4") << 3 << "/profile";
        QTest::newRow("Ctrl+5") << 4 << "/settings";
        QTest::newRow("Ctrl+1") << 0 << "/home";
    }

    void destinationsByNumber() {
        QFETCH(int, index);
        QFETCH(QString, path);
        const int key = Qt::Key_1 + index;
        ui->key(key, Qt::ControlModifier);
        QVERIFY(ui->waitForPath(path));
        // The selected destination shows the filled form of its icon, the others the outline.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(iconFilled(i), i == index);
        // The same destination again keeps its page.
        QQuickItem* shown = page();
        ui->key(key, Qt::ControlModifier);
        ui->settle();
        QCOMPARE(page(), shown);
    }

    void refreshOnlyWherePagesHaveOne() {
        // The home page has no refresh: F5 asks for nothing.
        QVERIFY(ui->waitForPath("/home"));
        ui->settle(std::chrono::milliseconds(300));
        const int before = accessLoads();
        QVERIFY(!page()->property("refreshable").toBool());
        ui->key(Qt::Key_F5);
        ui->key(Qt::Key_R, Qt::ControlModifier);
        ui->settle(std::chrono::milliseconds(300));
        QCOMPARE(accessLoads(), before);

        // The connection page reloads the access on F5 and on Ctrl+R.
        ui->key(Qt::Key_2, Qt::ControlModifier);
        QVERIFY(ui->waitForPath("/access"));
        QTRY_VERIFY(ui->find("mainContent"));
        // A load runs once at a time: each key waits for the previous load to end.
        const auto reloads = [this](int key, Qt::KeyboardModifiers modifiers) {
            const int loads = accessLoads();
            const int finished = ui->service().requestCount("GET", "/me/subscription");
            ui->key(key, modifiers);
            QTRY_COMPARE(accessLoads(), loads + 1);
            QTRY_COMPARE(ui->service().requestCount("GET", "/me/subscription"), finished + 1);
            ui->settle();
        };
        reloads(Qt::Key_F5, Qt::NoModifier);
        reloads(Qt::Key_R, Qt::ControlModifier);
    }

    void backFromAPushedPage() {
        QVERIFY(ui->waitForPath("/access"));
        QTRY_VERIFY(ui->find("locationsButton") && ui->find("locationsButton")->isEnabled());
        QQuickItem* connection = page();
        ui->click(ui->find("locationsButton"));
        QTRY_VERIFY(ui->find("serverSelectionScreen"));
        QVERIFY(page() != connection);

        // The pushed locations page has its own refresh.
        const int loads = accessLoads();
        ui->key(Qt::Key_F5);
        QTRY_COMPARE(accessLoads(), loads + 1);

        ui->key(Qt::Key_Left, Qt::AltModifier);
        QTRY_COMPARE(page(), connection);
        QVERIFY(!ui->router()->canPop());
        // Nothing to go back to: nothing happens.
        ui->key(Qt::Key_Left, Qt::AltModifier);
        ui->settle();
        QCOMPARE(page(), connection);
        QCOMPARE(ui->shownPath(), QString("/access"));
    }

    // The location details sheet takes the focus, keeps Tab inside and gives the focus back.
    void detailsSheetKeepsTheFocus() {
        QVERIFY(ui->waitForPath("/access"));
        ui->click(ui->find("locationsButton"));
        QTRY_VERIFY(ui->find("serverSelectionScreen"));
        QTRY_VERIFY(ui->find("detailsButton"));
        QQuickItem* opener = ui->find("detailsButton");
        opener->forceActiveFocus(Qt::TabFocusReason);
        ui->key(Qt::Key_Return);
        QObject* sheet = page()->findChild<QObject*>("detailsSheet");
        QVERIFY(sheet);
        QTRY_VERIFY(sheet->property("opened").toBool());
        const QQuickItem* sheetItem = sheet->property("contentItem").value<QQuickItem*>()->parentItem();
        QTRY_VERIFY(inside(sheetItem, focused()));
        QVERIFY(tabStaysInside(sheetItem, 8));
        QVERIFY(tabStaysInside(sheetItem, 8, Qt::ShiftModifier));

        ui->key(Qt::Key_Escape);
        QTRY_VERIFY(!sheet->property("visible").toBool());
        QTRY_COMPARE(focused(), opener);
        ui->key(Qt::Key_Left, Qt::AltModifier);
        QVERIFY(ui->waitForPath("/access"));
        QTRY_VERIFY(!ui->find("serverSelectionScreen"));
    }

    void dialogKeepsTheFocus() {
        QTRY_VERIFY(ui->find("openLocationsButton"));
        QQuickItem* opener = ui->find("openLocationsButton");
        opener->forceActiveFocus(Qt::TabFocusReason);
        bool done = false;
        openDialog(done);
        QQuickItem* dialog = ui->find("dialog");
        QTRY_VERIFY(inside(dialog, focused()));
        QVERIFY(tabStaysInside(dialog, 5));
        QVERIFY(tabStaysInside(dialog, 5, Qt::ShiftModifier));
        ui->key(Qt::Key_Escape);
        QTRY_VERIFY(done);
        QTRY_COMPARE(focused(), opener);
    }

    void shortcutsDialog_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("F1") << int(Qt::Key_F1) << int(Qt::NoModifier);
        QTest::newRow("Ctrl+?") << int(Qt::Key_Question) << int(Qt::ControlModifier);
    }

    void shortcutsDialog() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        ui->key(key, Qt::KeyboardModifiers(modifiers));
        QTRY_VERIFY(ui->find("dialog"));
        QCOMPARE(ui->textOf("dialogTitle"), QString("Сочетания клавиш"));
        const QString text = ui->textOf("dialogText");
        for (const KeyboardShortcuts::Entry& entry : KeyboardShortcuts::table())
            QVERIFY2(text.contains(entry.keys + " — " + entry.action), qPrintable(entry.keys));
        QVERIFY(text.contains("Ctrl+5 — Раздел «Настройки»"));
        ui->key(Qt::Key_Escape);
        QTRY_VERIFY(!ui->find("dialog"));
    }

    void nothingWhileADialogIsOpen() {
        QVERIFY(ui->waitForPath("/access"));
        QTRY_VERIFY(ui->find("mainContent"));
        const int loads = accessLoads();
        bool done = false;
        openDialog(done);
        ui->key(Qt::Key_F5);
        ui->key(Qt::Key_1, Qt::ControlModifier);
        ui->settle(std::chrono::milliseconds(300));
        QCOMPARE(accessLoads(), loads);
        QCOMPARE(ui->shownPath(), QString("/access"));
        ui->key(Qt::Key_Escape); // closes the dialog only
        QTRY_VERIFY(done);
        QCOMPARE(ui->shownPath(), QString("/access"));
    }

    // A support question written and sent with the keyboard alone: Tab leaves the multi-line field
    // for "Отправить", and Enter sends.
    void supportMessageWithTabAndEnter() {
        ui->router()->go("/support");
        QVERIFY(ui->waitForPath("/support"));
        QTRY_VERIFY(ui->find("subjectField") && ui->find("messageFieldInput"));
        const int created = ui->service().requestCount("POST", "/me/tickets");
        ui->find("subjectField")->forceActiveFocus(Qt::TabFocusReason);
        type("Не открывается Happ");
        ui->key(Qt::Key_Tab);
        QCOMPARE(focused(), ui->find("messageFieldInput"));
        type("Пишет, что ссылка недействительна");
        ui->key(Qt::Key_Tab);
        QCOMPARE(focused(), ui->find("sendButton"));
        QCOMPARE(ui->textOf("messageFieldInput"), QString("Пишет, что ссылка недействительна"));
        // And back: Shift+Tab returns to the question without typing into it.
        ui->key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focused(), ui->find("messageFieldInput"));
        ui->key(Qt::Key_Tab);
        ui->key(Qt::Key_Return);
        QTRY_COMPARE(ui->service().requestCount("POST", "/me/tickets"), created + 1);
        QTRY_COMPARE(ui->textOf("bottomMessageText"), QString("Сообщение отправлено в поддержку"));
        const auto sent = ui->service().requests("POST", "/me/tickets");
        QVERIFY(Json::parse(sent.last().body.toStdString()) ==
                (Json{{"subject", "Не открывается Happ"}, {"message", "Пишет, что ссылка недействительна"}}));
        ui->router()->go("/access");
        QVERIFY(ui->waitForPath("/access"));
    }

    void outsideTheShell() {
        QCoro::waitFor([this]() -> QCoro::Task<> { co_await ui->session()->logout(); }());
        QVERIFY(ui->waitForPath("/login"));
        QQuickItem* login = page();
        ui->key(Qt::Key_2, Qt::ControlModifier);
        ui->key(Qt::Key_F5);
        ui->settle();
        QCOMPARE(ui->shownPath(), QString("/login"));
        QCOMPARE(page(), login);

        // A legal document is pushed over the sign-in page; Alt+Left goes back to it.
        QVERIFY(ui->pressAction(ui->find("legalPrivacy")));
        QVERIFY(ui->waitForPath("/legal/privacy"));
        ui->key(Qt::Key_Left, Qt::AltModifier);
        QVERIFY(ui->waitForPath("/login"));
        QCOMPARE(page(), login);
    }

    // Tab goes through the sign-in page in reading order, and what it reaches is scrolled into view.
    void signInTabOrder() {
        ui->resize(QSize(800, 520));
        QVERIFY(ui->waitForPath("/login"));
        QTRY_VERIFY(ui->find("methodEmail"));
        ui->find("methodEmail")->forceActiveFocus(Qt::TabFocusReason);
        QStringList order{focused()->objectName()};
        for (int i = 0; i < 6; ++i) {
            ui->key(Qt::Key_Tab);
            order << focused()->objectName();
            // In view: inside the scrolling area's visible part.
            QQuickItem* view = focused()->parentItem();
            while (view && !view->inherits("QQuickFlickable"))
                view = view->parentItem();
            QVERIFY(view);
            QTRY_VERIFY2(QRectF(0, 0, view->width(), view->height())
                             .contains(focused()->mapRectToItem(view, focused()->boundingRect())),
                         qPrintable(order.constLast()));
        }
        QCOMPARE(order, (QStringList{"methodEmail", "methodTelegram", "emailField", "codeButton",
                                     "legalUserAgreement", "legalPrivacy", "legalRefund"}));
        ui->resize(QSize(1280, 800));
    }
};

#include "TestMain.h"
ZORVAN_TEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
