#include "UiHarness.h"

#include "app/Router.h"
#include "core/session/SessionController.h"
#include "core/storage/MemorySecretStore.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QSignalSpy>
#include <QTest>

using namespace zorvan;
using namespace zorvan::testing;

namespace {
QCoro::Task<> awaitFuture(QFuture<void> future) {
    co_await future;
}

const QString pairKey = QStringLiteral("auth_tokens_v2");
} // namespace

// The program started with a stored sign-in while the service cannot be reached: the sign-in page
// says why, keeps the pair, and "Повторить" signs the person in once the service answers. The
// functions run in order and share the one window.
class TestKeptSignIn : public QObject {
    Q_OBJECT

    UiHarness* ui = nullptr;
    std::optional<QString> storedPair;

private slots:
    void initTestCase() {
        ui = new UiHarness();
        ui->seedSession();
        storedPair = ui->secrets().entry(pairKey);
        QVERIFY(storedPair);
        QVERIFY(ui->service().setUnreachable(true));
        QVERIFY(ui->start(QSize(1280, 800)));
    }
    void cleanupTestCase() { delete ui; }

    void startWithoutTheServiceExplains() {
        QVERIFY(ui->waitForPath("/login"));
        QTRY_COMPARE(ui->textOf("restoreNoticeText"),
                     QString("Не удалось проверить сохранённый вход: нет связи с сервисом Zorvan"));
        QQuickItem* retry = ui->find("restoreRetryButton");
        QVERIFY(retry);
        QCOMPARE(retry->property("text").toString(), QString("Повторить"));
        QVERIFY(retry->isEnabled());
        // The form is there as usual, without an error of its own.
        QVERIFY(ui->find("emailField"));
        QVERIFY(!ui->find("errorText"));
        QCOMPARE(ui->secrets().entry(pairKey), storedPair);
    }

    void retryWithoutTheServiceKeepsThePage() {
        QSignalSpy restoring(ui->session(), &SessionController::restoringChanged);
        ui->click(ui->find("restoreRetryButton"));
        QTRY_COMPARE(restoring.size(), 2); // a check started and ended
        QCOMPARE(ui->router()->currentPath(), QString("/login"));
        QVERIFY(ui->find("restoreNotice"));
        QTRY_VERIFY(ui->find("restoreRetryButton")->isEnabled());
        QCOMPARE(ui->secrets().entry(pairKey), storedPair);
    }

    void retryWithTheServiceBackOpensHome() {
        QVERIFY(ui->service().setUnreachable(false));
        QVERIFY(UiHarness::pressAction(ui->find("restoreRetryButton")));
        QVERIFY(ui->waitForPath("/home"));
        QCOMPARE(ui->session()->status(), SessionController::Status::Authenticated);
        QCOMPARE(ui->secrets().entry(pairKey), storedPair);
        QCOMPARE(ui->service().requestCount("POST", "/app/auth/request-email-code"), 0);
    }

    void signOutShowsThePageWithoutTheNotice() {
        QCoro::waitFor(awaitFuture(ui->session()->logout()));
        QVERIFY(ui->waitForPath("/login"));
        QVERIFY(ui->find("loginForm"));
        QVERIFY(!ui->find("restoreNotice"));
        QVERIFY(!ui->secrets().contains(pairKey));
    }
};

#include "TestMain.h"
ZORVAN_TEST_MAIN(TestKeptSignIn)
#include "tst_kept_sign_in.moc"
