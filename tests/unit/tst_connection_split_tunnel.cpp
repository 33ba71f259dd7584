/*
 * Tests how SplitTunnelController reads its mode and package list from preferences, and how
 * ensureInitialized() behaves across a failed read and repeated calls. The controller gets the
 * store through a provider lambda that may throw, so a failed read can be retried on the next
 * call. ensureInitialized() returns a QFuture that the tests wait on by running the event loop.
 */
#include "core/api/ApiError.h"
#include "core/storage/MemoryPreferencesStore.h"
#include "features/split_tunnel/application/SplitTunnelController.h"

#include <QSignalSpy>
#include <QTest>

using namespace zorvan;

namespace {
// Runs the event loop for up to five seconds until the future finishes, and records a test failure
// if it never does.
void await(const QFuture<void>& future) {
    QVERIFY(QTest::qWaitFor([&] { return future.isFinished(); }, 5000));
}
} // namespace

class TestSplitTunnel : public QObject {
    Q_OBJECT
private slots:
    void storedSettings_data() {
        QTest::addColumn<QVariant>("mode");
        QTest::addColumn<QVariant>("packages");
        QTest::addColumn<SplitTunnelMode>("expectedMode");
        QTest::addColumn<QStringList>("expectedPackages");

        // The mode is matched by its exact, case-sensitive name and defaults to All. The packages
        // value is JSON array text. Non-string items are dropped and duplicates merged. Text that
        // is not JSON, or is JSON but not an array, gives an empty list.
        QTest::newRow("nothing stored") << QVariant() << QVariant() << SplitTunnelMode::All << QStringList{};
        QTest::newRow("include only, numbers ignored")
            << QVariant("includeOnly") << QVariant(R"(["org.a", 5, "org.b"])") << SplitTunnelMode::IncludeOnly
            << QStringList{"org.a", "org.b"};
        QTest::newRow("exclude only") << QVariant("excludeOnly") << QVariant(R"(["org.a", "org.a"])")
                                      << SplitTunnelMode::ExcludeOnly << QStringList{"org.a"};
        QTest::newRow("mode name is case-sensitive")
            << QVariant("IncludeOnly") << QVariant() << SplitTunnelMode::All << QStringList{};
        QTest::newRow("packages not json")
            << QVariant("all") << QVariant("org.a,org.b") << SplitTunnelMode::All << QStringList{};
        QTest::newRow("packages not an array")
            << QVariant() << QVariant(R"({"org.a": true})") << SplitTunnelMode::All << QStringList{};
    }
    void storedSettings() {
        QFETCH(QVariant, mode);
        QFETCH(QVariant, packages);
        MemoryPreferencesStore store;
        // An invalid QVariant in a row means that key is left out of the store.
        if (mode.isValid())
            store.setValue(SplitTunnelController::modeKey, mode);
        if (packages.isValid())
            store.setValue(SplitTunnelController::packagesKey, packages);
        SplitTunnelController controller([&]() -> PreferencesStore& { return store; });
        QSignalSpy changed(&controller, &SplitTunnelController::changed);
        await(controller.ensureInitialized());
        QVERIFY(controller.isInitialized());
        // Exactly one changed signal follows loading, even when nothing was stored.
        QCOMPARE(changed.size(), 1);
        QTEST(controller.mode(), "expectedMode");
        QTEST(controller.selectedPackageList(), "expectedPackages");
        // Initialization loads only the stored settings, so the list of installed apps stays
        // empty.
        QVERIFY(controller.installedApps().isEmpty());
    }

    void readsOnceAndRetriesAfterFailure() {
        MemoryPreferencesStore store;
        int obtained = 0;
        bool failing = true;
        SplitTunnelController controller([&]() -> PreferencesStore& {
            ++obtained;
            if (failing)
                throw StorageError("no store");
            return store;
        });
        const QFuture<void> failed = controller.ensureInitialized();
        await(failed);
        // The failed future carries the StorageError that the provider threw. Waiting on a copy of
        // it rethrows that error.
        QVERIFY_THROWS_EXCEPTION(StorageError, QFuture<void>(failed).waitForFinished());
        QVERIFY(!controller.isInitialized());

        failing = false;
        // Both calls are made before either finishes, and they share one read, so the provider
        // count rises by one rather than two.
        const QFuture<void> first = controller.ensureInitialized();
        const QFuture<void> second = controller.ensureInitialized();
        await(first);
        await(second);
        QVERIFY(controller.isInitialized());
        // Once the controller is initialized, neither a further ensureInitialized() nor
        // refreshInstalledApps() calls the provider again.
        await(controller.ensureInitialized());
        await(controller.refreshInstalledApps());
        QCOMPARE(obtained, 2); // one failed attempt, then one shared read
    }
};

#include "TestMain.h"
ZORVAN_TEST_GUILESS_MAIN(TestSplitTunnel)
#include "tst_connection_split_tunnel.moc"
