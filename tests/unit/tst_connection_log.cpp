/*
 * Tests the connection log. It covers how ConnectionLogEntry formats a microsecond timestamp and
 * its message, the status labels and level tags from ConnectionTypes, and ConnectionLogModel as a
 * Qt list model. The model puts each appended entry at row 0, so exportText(), newestFirst() and
 * at(0) all begin with the latest append. write() stamps each entry with the model's clock, which
 * setClock replaces, so times in the tests are fixed values.
 */
#include "core/models/ConnectionLogEntry.h"
#include "core/models/ConnectionTypes.h"
#include "features/access/application/ConnectionLogModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace zorvan;

namespace {
// Microseconds since the epoch of a local wall-clock moment.
qint64 localMicros(int h, int m, int s, int ms = 0, int us = 0) {
    // The moment is built on a fixed day in local time, so the expected texts hold in any time
    // zone. Sub-millisecond microseconds are added after the conversion, because QDateTime keeps
    // only milliseconds.
    const QDateTime local(QDate(2026, 3, 1), QTime(h, m, s, ms), Qt::LocalTime);
    return local.toMSecsSinceEpoch() * 1000 + us;
}
} // namespace

class TestConnectionLog : public QObject {
    Q_OBJECT
private slots:
    void entryTimes_data() {
        QTest::addColumn<qint64>("micros");
        QTest::addColumn<QString>("clock");
        QTest::addColumn<QString>("timeText");
        // timeText shows six fractional digits when the microsecond remainder is non-zero and
        // three when it is zero. For example, 120 ms plus 450 us gives .120450, while 120 ms alone
        // gives .120.
        QTest::newRow("microseconds shown") << localMicros(9, 5, 7, 120, 450) << "09:05:07"
                                            << "2026-03-01 09:05:07.120450";
        QTest::newRow("zero microseconds hidden") << localMicros(9, 5, 7, 120) << "09:05:07"
                                                  << "2026-03-01 09:05:07.120";
        // Every part is zero-padded. 5 ms and 7 us give .005007, and midnight gives 00:00:00.
        QTest::newRow("leading zeros") << localMicros(0, 0, 0, 5, 7) << "00:00:00"
                                       << "2026-03-01 00:00:00.005007";
        QTest::newRow("24-hour clock") << localMicros(23, 59, 59, 999, 999) << "23:59:59"
                                       << "2026-03-01 23:59:59.999999";
    }
    void entryTimes() {
        QFETCH(qint64, micros);
        const ConnectionLogEntry e(micros, ConnectionLogLevel::Warning, QStringLiteral("x"));
        QTEST(e.clockText(), "clock");
        QTEST(e.timeText(), "timeText");
        // moment() keeps millisecond precision and microsecond() holds the remaining 0 to 999
        // microseconds. Together they give back the constructed value.
        QCOMPARE(e.moment().toMSecsSinceEpoch(), micros / 1000);
        QCOMPARE(e.microsecond(), int(micros % 1000));
    }

    void entryTexts() {
        const ConnectionLogEntry e(localMicros(9, 5, 7), ConnectionLogLevel::Warning,
                                   QStringLiteral("Основной канал: сбой (1/2)"));
        // The level decides the three-letter tag. line() puts the bracketed tag before the
        // message, and exportLine() adds the bracketed clock text before that.
        QCOMPARE(e.tag(), "WRN");
        QCOMPARE(e.line(), "[WRN] Основной канал: сбой (1/2)");
        QCOMPARE(e.exportLine(), "[09:05:07] [WRN] Основной канал: сбой (1/2)");
    }

    void labels() {
        using namespace ConnectionTypes;
        const QList<std::pair<ConnectionStatus, QString>> expected = {
            {ConnectionStatus::Idle, "Ожидание"},        {ConnectionStatus::Connecting, "Подключение"},
            {ConnectionStatus::Connected, "Подключено"}, {ConnectionStatus::Reconnecting, "Переподключение"},
            {ConnectionStatus::Degraded, "Нестабильно"}, {ConnectionStatus::Disconnected, "Отключено"},
            {ConnectionStatus::Error, "Ошибка"},
        };
        // Only Connected counts as positive. Degraded and Reconnecting do not, even though traffic
        // may still flow.
        for (const auto& [status, label] : expected) {
            QCOMPARE(statusLabel(status), label);
            QCOMPARE(isStatusPositive(status), status == ConnectionStatus::Connected);
        }
        QCOMPARE(levelTag(ConnectionLogLevel::Info), "INF");
        QCOMPARE(levelTag(ConnectionLogLevel::Warning), "WRN");
        QCOMPARE(levelTag(ConnectionLogLevel::Error), "ERR");
    }

    void exportNewestFirst() {
        ConnectionLogModel log;
        // An empty log exports an empty string, not a blank line.
        QCOMPARE(log.exportText(), QString());
        log.append(ConnectionLogEntry(localMicros(9, 5, 7, 1), ConnectionLogLevel::Info, "первая"));
        log.append(ConnectionLogEntry(localMicros(9, 5, 7, 2), ConnectionLogLevel::Error, "вторая"));
        // An empty message is still exported. Its line ends with the tag followed by a space.
        log.append(ConnectionLogEntry(localMicros(10, 0, 0), ConnectionLogLevel::Warning, ""));
        // Lines come newest first and are joined with single newlines, with no newline after the
        // last one.
        QCOMPARE(log.exportText(), "[10:00:00] [WRN] \n"
                                   "[09:05:07] [ERR] вторая\n"
                                   "[09:05:07] [INF] первая");
        // newestFirst() returns the entries in row order, so index 0 is the latest append.
        const QList<ConnectionLogEntry> copy = log.newestFirst();
        QCOMPARE(copy.size(), 3);
        QCOMPARE(copy[1].message(), "вторая");
        QCOMPARE(copy[2].message(), "первая");
    }

    void writeUsesTheClock() {
        ConnectionLogModel log;
        qint64 now = localMicros(9, 5, 7, 0, 1);
        // The lambda captures now by reference, so each write() reads whatever value now holds at
        // that moment.
        log.setClock([&] { return now; });
        log.write(ConnectionLogLevel::Info, "a");
        now = localMicros(9, 5, 8);
        log.write(ConnectionLogLevel::Info, "b");
        // Row 0 is the second write. The first write's single microsecond shows as six digits,
        // while the second's zero remainder shows as three.
        QCOMPARE(log.at(0).timeText(), "2026-03-01 09:05:08.000");
        QCOMPARE(log.at(1).timeText(), "2026-03-01 09:05:07.000001");
    }

    void rowsFollowInsertsAndClear() {
        ConnectionLogModel log;
        // The tester checks the model against QAbstractItemModel's rules after each change and
        // reports any breach as a QtTest failure.
        QAbstractItemModelTester tester(&log, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(&log, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(&log, &QAbstractItemModel::modelReset);
        QSignalSpy count(&log, &ConnectionLogModel::countChanged);

        log.append(ConnectionLogEntry(localMicros(9, 0, 0), ConnectionLogLevel::Info, "old"));
        log.append(ConnectionLogEntry(localMicros(9, 0, 1, 0, 450), ConnectionLogLevel::Error, "new"));
        // Each append inserts exactly one row at position 0, which pushes the older entry down to
        // row 1.
        QCOMPARE(inserted.size(), 2);
        for (const auto& args : inserted) { // every entry is one row at the top
            QCOMPARE(args.at(1).toInt(), 0);
            QCOMPARE(args.at(2).toInt(), 0);
        }
        QCOMPARE(log.rowCount(), 2);
        const QModelIndex top = log.index(0);
        // Each role gives one formatted view of the same entry, and EntryRole carries the entry
        // itself as a QVariant.
        QCOMPARE(log.data(top, ConnectionLogModel::MessageRole).toString(), "new");
        QCOMPARE(log.data(top, ConnectionLogModel::TagRole).toString(), "ERR");
        QCOMPARE(log.data(top, ConnectionLogModel::LevelRole).toInt(), int(ConnectionLogLevel::Error));
        QCOMPARE(log.data(top, ConnectionLogModel::LineRole).toString(), "[ERR] new");
        QCOMPARE(log.data(top, ConnectionLogModel::ClockTextRole).toString(), "09:00:01");
        QCOMPARE(log.data(top, ConnectionLogModel::TimeTextRole).toString(), "2026-03-01 09:00:01.000450");
        QCOMPARE(log.data(top, ConnectionLogModel::EntryRole).value<ConnectionLogEntry>().message(), "new");
        QCOMPARE(log.data(log.index(1), ConnectionLogModel::MessageRole).toString(), "old");
        // roleNames() exposes TimeTextRole to QML under the name timeText.
        QCOMPARE(log.roleNames().value(ConnectionLogModel::TimeTextRole), "timeText");

        log.clear();
        // clear() resets the model in a single step instead of removing rows one at a time.
        QCOMPARE(reset.size(), 1);
        QCOMPARE(log.rowCount(), 0);
        // countChanged fired once for each of the two appends and once for the clear.
        QCOMPARE(count.size(), 3);
        log.clear(); // already empty: no reset
        QCOMPARE(reset.size(), 1);
    }
};

#include "TestMain.h"
ZORVAN_TEST_GUILESS_MAIN(TestConnectionLog)
#include "tst_connection_log.moc"
