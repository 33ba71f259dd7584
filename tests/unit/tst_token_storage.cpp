/*
 * Checks how TokenStorage reads, saves and clears the access and refresh tokens over an in-memory
 * secret store that records every operation. Reads prefer the JSON pair under the current key,
 * with its "a" and "r" fields, and fall back to the separate older access and refresh entries only
 * when that pair is absent or unusable; the tests require that reading never writes or removes
 * anything. Saving writes only the pair entry and leaves the older entries in place. Clearing
 * removes the three token entries concurrently, keeps the device entry, and lets every removal
 * finish before a failure is reported. Store failures reach the caller as StorageError through the
 * returned tasks, which runTask and failureOf drive to completion.
 */
#include "AsyncTest.h"

#include "core/api/ApiError.h"
#include "core/json/Json.h"
#include "core/storage/MemorySecretStore.h"
#include "core/storage/TokenStorage.h"

#include <QTest>

using namespace zorvan;
using namespace zorvan::test;
using Op = MemorySecretStore::Op;

namespace {
// These keys are seeded and inspected directly, so they must match the keys TokenStorage uses, or
// the tests would observe nothing.
const QString pairKey = QStringLiteral("auth_tokens_v2");
const QString accessKey = QStringLiteral("access_token");
const QString refreshKey = QStringLiteral("refresh_token");
// The device entry is seeded only to show that clear leaves it alone.
const QString deviceKey = QStringLiteral("zorvan_device_uid");

// An invalid QVariant stands for "no entry" / "nothing".
void seed(MemorySecretStore& store, const QString& key, const QVariant& value) {
    // Only an invalid QVariant skips the entry; QVariant("") is valid and seeds an empty string,
    // which is a different case.
    if (value.isValid())
        store.setEntry(key, value.toString());
}

// Maps nullopt to an invalid QVariant so results compare against the data columns, where invalid
// means nothing.
QVariant asVariant(const std::optional<QString>& value) {
    return value ? QVariant(*value) : QVariant();
}
} // namespace

class TestTokenStorage : public QObject {
    Q_OBJECT
private slots:
    // Rows show that fallback happens whenever the pair fails to parse, is not an object, or lacks
    // a string "a" or "r". A fallback needs both older entries, and no row mixes one token from
    // each source.
    void readsPairWithFallback_data() {
        QTest::addColumn<QVariant>("current");
        QTest::addColumn<QVariant>("olderAccess");
        QTest::addColumn<QVariant>("olderRefresh");
        QTest::addColumn<QVariant>("access");
        QTest::addColumn<QVariant>("refresh");
        const QVariant none;

        QTest::newRow("current pair wins over the older entries")
            << QVariant(R"({"a":"A2","r":"R2"})") << QVariant("A1") << QVariant("R1") << QVariant("A2")
            << QVariant("R2");
        QTest::newRow("current pair alone")
            << QVariant(R"({"r":"R2","a":"A2"})") << none << none << QVariant("A2") << QVariant("R2");
        QTest::newRow("a without r falls back to the older pair")
            << QVariant(R"({"a":"A2"})") << QVariant("A1") << QVariant("R1") << QVariant("A1")
            << QVariant("R1");
        // The pair is unusable without "r" and no older refresh exists, so both reads give nothing
        // rather than "A2" or "A1" alone.
        QTest::newRow("a without r and only an older access: nothing")
            << QVariant(R"({"a":"A2"})") << QVariant("A1") << none << none << none;
        QTest::newRow("damaged JSON falls back") << QVariant(R"({"a":"A2","r":)") << QVariant("A1")
                                                 << QVariant("R1") << QVariant("A1") << QVariant("R1");
        QTest::newRow("damaged JSON without older entries: nothing")
            << QVariant("not json") << none << none << none << none;
        QTest::newRow("not an object falls back") << QVariant(R"(["A2","R2"])") << QVariant("A1")
                                                  << QVariant("R1") << QVariant("A1") << QVariant("R1");
        QTest::newRow("a of another type falls back") << QVariant(R"({"a":5,"r":"R2"})") << QVariant("A1")
                                                      << QVariant("R1") << QVariant("A1") << QVariant("R1");
        QTest::newRow("null a falls back") << QVariant(R"({"a":null,"r":"R2"})") << QVariant("A1")
                                           << QVariant("R1") << QVariant("A1") << QVariant("R1");
        // Empty strings are still strings, so the pair wins and the older "A1" and "R1" are never
        // reached.
        QTest::newRow("empty strings are a pair") << QVariant(R"({"a":"","r":""})") << QVariant("A1")
                                                  << QVariant("R1") << QVariant("") << QVariant("");
        QTest::newRow("older pair only")
            << none << QVariant("A1") << QVariant("R1") << QVariant("A1") << QVariant("R1");
        QTest::newRow("older refresh only: nothing") << none << none << QVariant("R1") << none << none;
        QTest::newRow("no entries") << none << none << none << none << none;
    }
    // Both getters are read from one store, and the empty write and remove logs prove that reading
    // neither migrates nor repairs entries.
    void readsPairWithFallback() {
        QFETCH(QVariant, current);
        QFETCH(QVariant, olderAccess);
        QFETCH(QVariant, olderRefresh);
        QFETCH(QVariant, access);
        QFETCH(QVariant, refresh);

        MemorySecretStore store;
        seed(store, pairKey, current);
        seed(store, accessKey, olderAccess);
        seed(store, refreshKey, olderRefresh);
        TokenStorage tokens(store);

        QCOMPARE(asVariant(runTask(tokens.getAccessToken())), access);
        QCOMPARE(asVariant(runTask(tokens.getRefreshToken())), refresh);
        QVERIFY(store.keysOf(Op::Write).isEmpty());
        QVERIFY(store.keysOf(Op::Remove).isEmpty());
    }

    void savesOnlyTheCurrentEntry() {
        MemorySecretStore store;
        store.setEntry(accessKey, QStringLiteral("A1"));
        store.setEntry(refreshKey, QStringLiteral("R1"));
        TokenStorage tokens(store);

        // Cyrillic letters, a quote and a backslash force the stored JSON to escape the value, and
        // the reads at the end check that it round-trips unchanged.
        const QString access = QStringLiteral("акс\"ess\\1");
        runTask(tokens.saveTokens(access, QStringLiteral("R2")));

        // Only the pair key is written; the older "A1" and "R1" stay but are shadowed, because
        // later reads come from the pair.
        QCOMPARE(store.keysOf(Op::Write), QStringList{pairKey});
        const Json stored = Json::parse(store.entry(pairKey)->toStdString());
        const Json expected = {{"a", toStd(access)}, {"r", "R2"}};
        QVERIFY2(stored == expected, stored.dump().c_str());
        QCOMPARE(QString::fromStdString(stored.begin().key()), QStringLiteral("a"));
        QCOMPARE(store.entry(accessKey), std::optional<QString>(QStringLiteral("A1")));
        QCOMPARE(store.entry(refreshKey), std::optional<QString>(QStringLiteral("R1")));
        QCOMPARE(runTask(tokens.getAccessToken()), std::optional<QString>(access));
        QCOMPARE(runTask(tokens.getRefreshToken()), std::optional<QString>(QStringLiteral("R2")));
    }

    void clearRemovesAllThreeTogether() {
        MemorySecretStore store;
        store.setEntry(pairKey, QStringLiteral(R"({"a":"A2","r":"R2"})"));
        store.setEntry(accessKey, QStringLiteral("A1"));
        store.setEntry(refreshKey, QStringLiteral("R1"));
        store.setEntry(deviceKey, QStringLiteral("zorvan-linux-1"));
        // With 20 ms per operation the removals overlap only if they run together, so
        // maxConcurrent of 3 shows that all three ran at once rather than one after another.
        store.setLatency(std::chrono::milliseconds(20));
        TokenStorage tokens(store);

        runTask(tokens.clear());

        QCOMPARE(store.entries().keys(), QStringList{deviceKey});
        QCOMPARE(store.maxConcurrent(), 3);
        QCOMPARE(runTask(tokens.getAccessToken()), std::nullopt);
    }

    void clearFinishesEveryDeletionBeforeReportingAFailure() {
        MemorySecretStore store;
        store.setEntry(pairKey, QStringLiteral(R"({"a":"A2","r":"R2"})"));
        store.setEntry(accessKey, QStringLiteral("A1"));
        store.setEntry(refreshKey, QStringLiteral("R1"));
        store.setLatency(std::chrono::milliseconds(5));
        // Only the pair removal fails; the store ending with just the pair shows that the other
        // two removals completed before clear reported the StorageError.
        store.setFailing(Op::Remove, true, pairKey);
        TokenStorage tokens(store);

        QVERIFY(errorAs<StorageError>(failureOf(tokens.clear())));
        QCOMPARE(store.entries().keys(), QStringList{pairKey});
    }

    void storeFailuresReachTheCaller() {
        MemorySecretStore store;
        TokenStorage tokens(store);
        // A failing read must surface as StorageError, not as a missing token; a failing write
        // must leave no pair entry behind.
        store.setFailing(Op::Read, true);
        QVERIFY(errorAs<StorageError>(failureOf(tokens.getAccessToken())));
        store.setFailing(Op::Write, true);
        QVERIFY(errorAs<StorageError>(failureOf(tokens.saveTokens("a", "r"))));
        QVERIFY(!store.contains(pairKey));
    }
};

#include "TestMain.h"
ZORVAN_TEST_GUILESS_MAIN(TestTokenStorage)
#include "tst_token_storage.moc"
