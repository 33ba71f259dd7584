// The subscription page hands the payment link to the desktop's real URL handling (GIO), with a
// small recording handler registered for http(s) in private XDG dirs, and without any.
#include "AsyncTest.h"
#include "DesktopHandlers.h"
#include "PlatformFakes.h"
#include "ServiceHarness.h"

#include "core/api/SubscriptionApi.h"
#include "core/platform/GioUrlOpener.h"
#include "features/subscription/presentation/SubscriptionScreenState.h"

#include <QTest>

using namespace zorvan;
using namespace zorvan::test;
using demo::DemoService;

namespace {
const QString browser = QStringLiteral("browser-recorder");
const QString paymentUrl = QStringLiteral("https://pay.zorvan.example/checkout/ord-10077?lang=ru");
} // namespace

class TestPaymentPageOpener : public QObject {
    Q_OBJECT

    testing::DesktopHandlers m_handlers;

    // Checkout answered with the https payment link, opened through GIO; gives the bottom messages.
    QStringList checkout() {
        ServiceHarness h;
        h.signIn(DemoService::kClientId);
        SubscriptionApi api(*h.api);
        testing::PlatformFakes fakes;
        GioUrlOpener opener;
        PlatformServices platform(nullptr);
        fakes.installInto(platform);
        platform.setUrlOpener(&opener);
        SubscriptionScreenState state;
        state.setApi(&api);
        state.setPlatform(&platform);
        runTask(state._load());
        h.service.failNext(QStringLiteral("/me/subscription/checkout"), 1, 200,
                           Json{{"payment_url", toStd(paymentUrl)}});
        runTask(state._openCheckout());
        return fakes.messages.texts();
    }

private slots:
    void initTestCase() { QVERIFY(m_handlers.install()); }

    void theBrowserReceivesTheCheckoutLink() {
        m_handlers.setHandler(browser, {QStringLiteral("http"), QStringLiteral("https")});
        QTRY_VERIFY_WITH_TIMEOUT(GioUrlOpener::hasHandlerFor(QStringLiteral("https")), 10000);
        QCOMPARE(checkout(), QStringList());
        QTRY_COMPARE(m_handlers.received(browser), QStringList{paymentUrl});
    }

    void withoutAnyHandlerThePageSaysSo() {
        m_handlers.removeHandler(browser);
        QTRY_VERIFY_WITH_TIMEOUT(!GioUrlOpener::hasHandlerFor(QStringLiteral("https")), 10000);
        QCOMPARE(checkout(), QStringList{"Не удалось открыть страницу оплаты"});
    }
};

#include "TestMain.h"
ZORVAN_TEST_GUILESS_MAIN(TestPaymentPageOpener)
#include "tst_payment_page_opener.moc"
