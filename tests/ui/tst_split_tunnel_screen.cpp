/*
 * Tests the split-tunnelling page and its screen state against a SplitTunnelController whose
 * preferences store counts its reads and can delay them. For each test, init builds a signed-in
 * rig with a connection controller, a counting store, the split-tunnel controller (which reaches
 * the store through a lambda) and a page harness. cleanup destroys them in the reverse order, so
 * the page goes before the controllers it was given and the split-tunnel controller before the
 * store its lambda returns. The tests check the page's single centred explanation, that stored
 * settings are read once across two page loads, and that concurrent loads share one pending read.
 */
#include "PageHarness.h"

#include "AsyncTest.h"
#include "ConnectionRig.h"

#include "core/storage/MemoryPreferencesStore.h"
#include "features/split_tunnel/presentation/SplitTunnelScreenState.h"

#include <QCoroTimer>
#include <QtTest>

using namespace zorvan;
using namespace zorvan::test;
using namespace zorvan::uitest;

namespace {
// The page is loaded from the Qt resource system, under the qrc:/qt/qml import path.
const QString splitTunnelPage = QStringLiteral("qrc:/qt/qml/Zorvan/SplitTunnel/SplitTunnelScreen.qml");

// Counts the reads; each read may take a while, so that an initialisation stays pending.
class CountingPreferences : public MemoryPreferencesStore {
public:
    // The read is counted before the optional sleep, so a read that is still sleeping has already
    // been counted. The value comes from the in-memory base store.
    QCoro::Task<std::optional<QString>> getString(QString key) override {
        ++reads;
        if (delay.count() > 0)
            co_await QCoro::sleepFor(delay);
        co_return co_await MemoryPreferencesStore::getString(std::move(key));
    }
    int reads = 0;
    // Zero means no extra suspension. pendingReadIsShared sets 30 ms so that both loads are still
    // pending when they start.
    std::chrono::milliseconds delay{0};
};
} // namespace

// The split-tunnelling page: the explanation only, after the stored settings were read once.
class TestSplitTunnelScreen : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ConnectionRig> rig;
    std::unique_ptr<PageHarness> ui;
    std::unique_ptr<CountingPreferences> preferences;
    std::unique_ptr<SplitTunnelController> splitTunnel;

    // Hands both controllers to the page as initial properties and returns the loaded page, or
    // null.
    QQuickItem* openPage() {
        return ui->load(splitTunnelPage,
                        {{"splitTunnelController", QVariant::fromValue<QObject*>(splitTunnel.get())},
                         {"connectionController", QVariant::fromValue<QObject*>(&rig->controller())}});
    }

private slots:
    void init() {
        rig = std::make_unique<ConnectionRig>();
        rig->service().setConsoleOutput(false);
        rig->signIn();
        rig->makeController();
        preferences = std::make_unique<CountingPreferences>();
        // The lambda returns *preferences at call time, so it must not run after preferences is
        // reset. cleanup resets splitTunnel first.
        splitTunnel =
            std::make_unique<SplitTunnelController>([this]() -> PreferencesStore& { return *preferences; });
        ui = std::make_unique<PageHarness>();
    }

    void cleanup() {
        ui.reset();
        splitTunnel.reset();
        preferences.reset();
        rig.reset();
    }

    void showsTheExplanationOnly() {
        QVERIFY(openPage());
        QCOMPARE(ui->page->property("title").toString(), QStringLiteral("Zorvan для приложений"));
        QQuickItem* text = ui->find(QStringLiteral("splitTunnelText"));
        QVERIFY(text && text->isVisible());
        QCOMPARE(PageHarness::text(text),
                 QStringLiteral("Выбор приложений для VPN доступен только на Android. В "
                                "настольной версии эта функция пока не реализована."));
        // The text must also be horizontally centred within its own box, besides the box being
        // centred on the page below.
        QCOMPARE(text->property("horizontalAlignment").toInt(), int(Qt::AlignHCenter));
        // Centred on the page.
        const QPointF centre = text->mapToItem(ui->page, QPointF(text->width() / 2, text->height() / 2));
        // Allows less than 2 pixels of difference between the text's centre and the page's
        // horizontal centre.
        QVERIFY(qAbs(centre.x() - ui->page->width() / 2) < 2);
        // No search field: no text input anywhere on the page.
        std::function<bool(QQuickItem*)> hasInput = [&](QQuickItem* item) {
            // Any item whose class name contains "TextInput" counts as an input. The lambda
            // recurses through std::function, since a plain lambda cannot call itself.
            if (QByteArray(item->metaObject()->className()).contains("TextInput"))
                return true;
            const QList<QQuickItem*> children = item->childItems();
            return std::any_of(children.cbegin(), children.cend(), hasInput);
        };
        QVERIFY(!hasInput(ui->page));
        // Opening the page starts the controller's initialisation asynchronously, hence QTRY.
        QTRY_VERIFY(splitTunnel->isInitialized());
    }

    void storedSettingsAreReadOnceForTwoPages() {
        preferences->setValue(QString::fromLatin1(SplitTunnelController::modeKey),
                              QStringLiteral("includeOnly"));
        // The stored package list contains a number, 5; the list expected below keeps only the two
        // strings.
        preferences->setValue(QString::fromLatin1(SplitTunnelController::packagesKey),
                              QStringLiteral("[\"org.example.a\", 5, \"org.example.b\"]"));

        QVERIFY(openPage());
        QTRY_VERIFY(splitTunnel->isInitialized());
        // Two reads, one per key. The second page load must add none.
        QCOMPARE(preferences->reads, 2); // the mode and the packages
        ui->unload();

        QVERIFY(openPage());
        // A short wait, scaled by slowdown, that would let any second initialisation read the
        // store before the count is checked.
        processEventsFor(std::chrono::milliseconds(20 * slowdown));
        QCOMPARE(preferences->reads, 2);
        QCOMPARE(splitTunnel->mode(), SplitTunnelMode::IncludeOnly);
        QCOMPARE(splitTunnel->selectedPackageList(),
                 (QStringList{QStringLiteral("org.example.a"), QStringLiteral("org.example.b")}));
    }

    // Two pages that start while the read is still running share it; the first page may go away
    // meanwhile without harm.
    void pendingReadIsShared() {
        auto first = std::make_unique<SplitTunnelScreenState>();
        auto second = std::make_unique<SplitTunnelScreenState>();
        first->setSplitTunnelController(splitTunnel.get());
        second->setSplitTunnelController(splitTunnel.get());

        // The failed read leaves the controller uninitialised and is not remembered, so the next
        // load reads again.
        preferences->setFailReads(true); // the first attempt fails and is forgotten
        runTask(first->_load());
        QVERIFY(!splitTunnel->isInitialized());
        preferences->setFailReads(false);

        const int before = preferences->reads;
        preferences->delay = std::chrono::milliseconds(30);
        // Both tasks start before either finishes: with the 30 ms delay, the read is still pending
        // when the second load joins it.
        QCoro::Task<> a = first->_load();
        QCoro::Task<> b = second->_load();
        QVERIFY(!splitTunnel->isInitialized());
        // The first state is destroyed while its load is pending. The shared read must still
        // complete for the second.
        first.reset();
        runTask(std::move(b));
        runTask(std::move(a));
        QVERIFY(splitTunnel->isInitialized());
        // Two reads (mode and packages) rather than four show that the two loads shared one
        // initialisation.
        QCOMPARE(preferences->reads - before, 2);
    }

    void searchQueryIsLowerCased() {
        SplitTunnelScreenState state;
        QSignalSpy changes(&state, &SplitTunnelScreenState::searchQueryChanged);
        state.setSearchText(QStringLiteral("Браузер"));
        // Lower-casing also applies to Cyrillic text.
        QCOMPARE(state.searchQuery(), QStringLiteral("браузер"));
        state.setSearchText(QStringLiteral("БРАУЗЕР"));
        // "БРАУЗЕР" lower-cases to the query already stored, so no second change signal is sent.
        QCOMPARE(changes.size(), 1);
    }
};

#include "TestMain.h"
ZORVAN_TEST_MAIN(TestSplitTunnelScreen)
#include "tst_split_tunnel_screen.moc"
