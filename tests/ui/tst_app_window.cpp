/*
 * Walks the program's window through the splash page, the restored session in the shell, sign-out,
 * the sign-in page, the legal pages and the dialog host. The slots depend on running in order. For
 * example, the splash test relies on the slow "/me" set in initTestCase, and the sign-in tests
 * rely on the earlier sign-out. expectBanners checks the window's banner layout on each kind of
 * page. signOut waits on the session's logout future through a coroutine, so the event loop keeps
 * running while it waits.
 */
#include "RecordingUrlOpener.h"
#include "UiHarness.h"

#include "app/AppServices.h"
#include "app/Router.h"
#include "app/RouterView.h"
#include "core/session/SessionController.h"
#include "shared/bridges/QmlDialogHost.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QTest>

using namespace zorvan;
using namespace zorvan::testing;

namespace {
// Waits for a QFuture while the event loop runs.
QCoro::Task<> awaitFuture(QFuture<void> future) {
    // The coroutine resumes when the future finishes; QCoro::waitFor in signOut runs the event
    // loop until then.
    co_await future;
}
} // namespace

// The program's window from start to sign-in, the shell and the legal pages, in the order a user
// meets them. The functions run in order and share the one window.
class TestAppWindow : public QObject {
    Q_OBJECT

    UiHarness* ui = nullptr;

    // The preview banner's text is fixed, and the update banner content exists while the banner
    // itself does not.
    void expectBanners() {
        QCOMPARE(ui->textOf("previewBannerText"),
                 QString("Zorvan Desktop · предварительная сборка. Встроенный VPN и выбор приложений пока не "
                         "реализованы. Для подключения используйте Happ или Hiddify."));
        // No update is known: the update strip adds nothing and the page fills the rest.
        QQuickItem* update = ui->find("updateBannerContent");
        QVERIFY(update);
        QVERIFY(!ui->find("updateBanner"));
        QQuickItem* preview = ui->find("previewBanner");
        // The content begins right below the preview banner, and the two heights together fill the
        // window, so nothing else takes space.
        QCOMPARE(update->mapToScene(QPointF(0, 0)).y(), preview->height());
        QCOMPARE(update->height() + preview->height(), ui->window()->height());
    }

    QString signOut() {
        // Reads the path as soon as logout's future finishes, without waiting; signOutShowsLogin
        // expects /login to be set already by then.
        QCoro::waitFor(awaitFuture(ui->session()->logout()));
        return ui->router()->currentPath();
    }

private slots:
    void initTestCase() {
        ui = new UiHarness();
        // A stored session whose "/me" answers slowly: the splash page stays long enough to look at.
        ui->seedSession();
        // A 600 ms delay on "/me" keeps restoring in progress long enough to check the splash
        // page.
        ui->service().setDelay("/me", 600);
        QVERIFY(ui->start(QSize(1280, 800)));
        QCOMPARE(ui->window()->title(), QString("Zorvan"));
    }
    void cleanupTestCase() { delete ui; }

    void splashWhileRestoring() {
        QVERIFY(ui->waitForPath("/splash"));
        QCOMPARE(ui->textOf("splashText"), QString("Загрузка..."));
        // The splash logo is expected to be exactly 160 high.
        QCOMPARE(ui->find("splashLogo")->height(), 160.0);
        expectBanners();
    }

    void restoredSessionOpensHomeInTheShell() {
        QVERIFY(ui->waitForPath("/home"));
        // The delay is reset so later "/me" calls answer at once.
        ui->service().setDelay("/me", 0);
        QVERIFY(ui->find("navigationRail"));
        // At 1280 wide the shell uses the side rail instead of the bottom bar.
        QVERIFY(!ui->find("navigationBar"));
        QVERIFY(ui->find("homeScreen"));
        QVERIFY(ui->find("railItem0")->property("selected").toBool());
        expectBanners();
    }

    void destinationsNavigateWithinTheShell() {
        // Kept so the check after navigating shows that the shell item itself was not rebuilt.
        QQuickItem* shellContent = ui->find("shellContent");
        ui->click(ui->find("railItem4"));
        QVERIFY(ui->waitForPath("/settings"));
        QCOMPARE(ui->find("shellContent"), shellContent); // the shell stayed, only the page changed
        QVERIFY(ui->find("railItem4")->property("selected").toBool());
        QVERIFY(!ui->find("railItem0")->property("selected").toBool());

        // Selecting the destination shown keeps its page.
        QQuickItem* page = ui->routerView()->currentPage();
        // Clicking the destination already shown; settle lets any queued navigation run before the
        // page pointer is compared.
        ui->click(ui->find("railItem4"));
        ui->settle();
        QCOMPARE(ui->routerView()->currentPage(), page);

        // The accessibility press action works like a click.
        QVERIFY(ui->pressAction(ui->find("railItem1")));
        QVERIFY(ui->waitForPath("/access"));

        // Related pages mark their destination.
        ui->router()->go("/devices");
        QVERIFY(ui->waitForPath("/devices"));
        // /devices is not a rail destination itself, yet it marks the same item as /settings does.
        QVERIFY(ui->find("railItem4")->property("selected").toBool());
    }

    void narrowWindowUsesTheBottomBar() {
        // 800 wide switches the shell to the bottom bar, and 1280 wide switches it back, which the
        // following tests assume.
        ui->resize(QSize(800, 900));
        QVERIFY(ui->find("navigationBar"));
        QVERIFY(!ui->find("navigationRail"));
        ui->click(ui->find("barItem3"));
        QVERIFY(ui->waitForPath("/profile"));
        QVERIFY(ui->find("barItem3")->property("selected").toBool());
        ui->resize(QSize(1280, 800));
        QVERIFY(ui->find("navigationRail"));
    }

    void signOutShowsLogin() {
        QCOMPARE(signOut(), QString("/login"));
        QVERIFY(ui->waitForPath("/login"));
        QCOMPARE(ui->textOf("pageTitle"), QString("Вход"));
        // After sign-out the shell is gone and only the email method shows; the code field stays
        // hidden until a code is requested.
        QVERIFY(!ui->find("navigationRail"));
        QVERIFY(ui->find("emailSection"));
        QVERIFY(!ui->find("telegramSection"));
        QVERIFY(!ui->find("googleSection"));
        QVERIFY(!ui->find("emailCodeField"));
        QCOMPARE(ui->textOf("codeButton"), QString("Получить код"));
        // The sign-in logo is 150 high, not the splash page's 160.
        QCOMPARE(ui->find("loginLogo")->height(), 150.0);
        // Secrets live in memory here: the warning says so.
        QCOMPARE(
            ui->textOf("storageWarning"),
            QString("Системное хранилище ключей недоступно: вход не сохранится после закрытия приложения."));
        expectBanners();
    }

    void invalidEmailShowsTheRule() {
        // An address with no dot after @ is rejected on the page, so no code request is sent.
        ui->typeInto(ui->find("emailField"), "client@zorvan");
        ui->click(ui->find("codeButton"));
        QTRY_COMPARE(ui->textOf("errorText"), QString("Введите корректный email"));
        QCOMPARE(ui->service().requestCount("POST", "/app/auth/request-email-code"), 0);
    }

    void methodSwitchKeepsTheFields() {
        // Switching methods clears the email error shown by the previous test.
        ui->click(ui->find("methodTelegram"));
        QTRY_VERIFY(ui->find("telegramSection"));
        QVERIFY(!ui->find("emailSection"));
        QVERIFY(!ui->find("errorText"));
        ui->typeInto(ui->find("telegramCodeField"), "AB");

        // The recording opener is emptied first, so the check below counts only the bot button's
        // open.
        ui->urlOpener().opened.clear();
        ui->click(ui->find("telegramBotButton"));
        QTRY_COMPARE(ui->urlOpener().opened.size(), 1);

        QVERIFY(ui->pressAction(ui->find("methodEmail")));
        QTRY_VERIFY(ui->find("emailSection"));
        QVERIFY(!ui->find("errorText"));
        // The email typed earlier survives the switch, and so does the Telegram code below.
        QCOMPARE(ui->find("emailField")->property("text").toString(), QString("client@zorvan"));
        ui->click(ui->find("methodTelegram"));
        QTRY_COMPARE(ui->find("telegramCodeField")->property("text").toString(), QString("AB"));
        // Ends on the email method, which the next test starts from.
        ui->click(ui->find("methodEmail"));
    }

    void emailSignIn() {
        const QString email = demo::DemoService::clientEmail();
        ui->click(ui->find("methodEmail"));
        QTRY_VERIFY(ui->find("emailField"));
        ui->typeInto(ui->find("emailField"), email);
        ui->click(ui->find("codeButton"));
        QTRY_VERIFY(ui->find("emailCodeField"));
        // After sending, the code button shows a countdown and stays disabled.
        QTRY_VERIFY(ui->textOf("codeButton").startsWith("Повторная отправка через "));
        QVERIFY(!ui->find("codeButton")->isEnabled());
        QTRY_COMPARE(ui->textOf("bottomMessageText"), QString("Код отправлен на почту"));

        // The code is taken from the demo service's record for this email.
        ui->typeInto(ui->find("emailCodeField"), ui->service().lastEmailCode(email));
        ui->key(Qt::Key_Return); // Enter in the code field signs in
        QVERIFY(ui->waitForPath("/home"));
        QCOMPARE(ui->session()->status(), SessionController::Status::Authenticated);
    }

    void legalPagesCoverTheWindowAndGoBack() {
        // The returned path is ignored here; waitForPath checks the page.
        signOut();
        QVERIFY(ui->waitForPath("/login"));
        // Kept to show that going back returns the same page object, not a new one.
        QQuickItem* login = ui->routerView()->currentPage();

        QVERIFY(ui->pressAction(ui->find("legalPrivacy")));
        QVERIFY(ui->waitForPath("/legal/privacy"));
        QCOMPARE(ui->textOf("pageTitle"), QString("Политика конфиденциальности"));
        QCOMPARE(ui->textOf("legalTitle"), QString("Политика конфиденциальности"));
        QCOMPARE(ui->textOf("legalEffectiveDate"), QString("Дата вступления в силу: 11.03.2026"));
        QVERIFY(ui->find("legalSection0"));
        QVERIFY(ui->find("backButton"));
        // The legal page covers the whole window, so the sign-in page is hidden.
        QVERIFY(!login->isVisible());
        expectBanners();

        ui->key(Qt::Key_Escape);
        QVERIFY(ui->waitForPath("/login"));
        QCOMPARE(ui->routerView()->currentPage(), login); // the sign-in page kept its state

        // Each of the three legal pages goes back a different way: Escape, the back button and
        // router pop.
        QVERIFY(ui->pressAction(ui->find("legalRefund")));
        QVERIFY(ui->waitForPath("/legal/refund"));
        QCOMPARE(ui->textOf("legalTitle"), QString("Политика возвратов"));
        ui->click(ui->find("backButton"));
        QVERIFY(ui->waitForPath("/login"));

        QVERIFY(ui->pressAction(ui->find("legalUserAgreement")));
        QVERIFY(ui->waitForPath("/legal/user-agreement"));
        QCOMPARE(ui->textOf("legalTitle"), QString("Пользовательское соглашение"));
        QVERIFY(ui->router()->canPop());
        ui->router()->pop();
        QVERIFY(ui->waitForPath("/login"));
    }

    void dialogsAnswerAndDismiss() {
        // The dialog host is taken from the AppServices singleton, the same one the pages use.
        auto* host = AppServices::instance()->dialogHost();
        DialogRequest request;
        request.title = "Переименовать";
        request.fields = {DialogField{"name", "Название", "", "Ноутбук"}};
        request.buttons = {DialogButton{"cancel", "Отмена"}, DialogButton{"save", "Сохранить"}};
        DialogAnswer result;
        bool done = false;
        // The lambda captures by reference; calling it runs until the co_await and returns, and
        // the dialog's answer sets done later. The locals outlive it because the test waits on
        // done.
        auto ask = [&]() -> QCoro::Task<> {
            result = co_await host->ask(request);
            done = true;
        };
        ask();
        QTRY_VERIFY(ui->find("dialog"));
        QCOMPARE(ui->textOf("dialogTitle"), QString("Переименовать"));
        ui->typeInto(ui->find("dialogField0"), "Рабочий");
        ui->click(ui->find("dialogButton_save"));
        QTRY_VERIFY(done);
        // The answer names the pressed button by its id and gives field values by field name.
        QCOMPARE(result.button, std::optional<QString>("save"));
        QCOMPARE(result.values.value("name"), QString("Рабочий"));

        done = false;
        ask();
        QTRY_VERIFY(ui->find("dialog"));
        // Escape closes the dialog without a button, which counts as dismissed.
        ui->key(Qt::Key_Escape);
        QTRY_VERIFY(done);
        QVERIFY(result.dismissed());
        QVERIFY(!ui->find("dialog"));
    }
};

#include "TestMain.h"
ZORVAN_TEST_MAIN(TestAppWindow)
#include "tst_app_window.moc"
