/*
 * Unit tests for AppFormatters. fallback returns its value unless it is missing or whitespace
 * only, and then returns the given empty text, an em dash by default. dateTime parses ISO-style
 * timestamps, converts them to local time and formats them as day.month.year hours:minutes, or
 * gives the dash when parsing fails. initTestCase fixes the time zone first, so expected local
 * times do not depend on the machine.
 */
#include "core/utils/AppFormatters.h"

#include <QTest>

#include <time.h>

using namespace zorvan;

class TestAppFormatters : public QObject {
    Q_OBJECT
private slots:
    // A machine three hours ahead of UTC, all year round.
    void initTestCase() {
        // POSIX "Etc/GMT" names invert the sign, so "Etc/GMT-3" is UTC+3. tzset makes the C
        // library reread TZ before any conversion, and initTestCase runs before every other slot.
        qputenv("TZ", "Etc/GMT-3");
        tzset();
    }

    void fallback_data() {
        QTest::addColumn<std::optional<QString>>("value");
        QTest::addColumn<QString>("empty");
        QTest::addColumn<QString>("expected");
        const QString dash = QStringLiteral("—");
        QTest::newRow("nothing") << std::optional<QString>() << dash << dash;
        QTest::newRow("empty") << std::optional<QString>("") << dash << dash;
        QTest::newRow("three blanks") << std::optional<QString>("   ") << dash << dash;
        QTest::newRow("tabs and newline") << std::optional<QString>("\t\n") << dash << dash;
        // Whitespace-only values count as empty, but a value with real text comes back untouched,
        // surrounding blanks included.
        QTest::newRow("blanks kept around a word") << std::optional<QString>("  Ivan ") << dash << "  Ivan ";
        QTest::newRow("own empty text") << std::optional<QString>("  ") << "не указано"
                                        << "не указано";
        QTest::newRow("own empty text, value present") << std::optional<QString>("x") << "не указано"
                                                       << "x";
    }
    void fallback() {
        QFETCH(std::optional<QString>, value);
        QFETCH(QString, empty);
        QFETCH(QString, expected);
        QCOMPARE(AppFormatters::fallback(value, empty), expected);
    }

    void fallbackDefaultIsEmDash() {
        // The default empty text is U+2014, the same em dash used as the dash in the rows above.
        QCOMPARE(AppFormatters::fallback(std::nullopt), QString::fromUtf8("\u2014"));
    }

    void dateTime_data() {
        QTest::addColumn<std::optional<QString>>("value");
        QTest::addColumn<QString>("expected");
        const QString dash = QStringLiteral("—");
        QTest::newRow("nothing") << std::optional<QString>() << dash;
        QTest::newRow("empty") << std::optional<QString>("") << dash;
        // Expected times are in UTC+3, so 10:05Z shows as 13:05.
        QTest::newRow("UTC with Z") << std::optional<QString>("2024-05-01T10:05:00Z") << "01.05.2024 13:05";
        QTest::newRow("lower-case z") << std::optional<QString>("2024-05-01t10:05:00z") << "01.05.2024 13:05";
        // Fractional seconds are cut off, not rounded: 10:05:59.999999 still shows 10:05.
        QTest::newRow("microseconds")
            << std::optional<QString>("2024-05-01T10:05:59.999999Z") << "01.05.2024 13:05";
        QTest::newRow("offset +00:00")
            << std::optional<QString>("2024-05-01T10:05:00+00:00") << "01.05.2024 13:05";
        QTest::newRow("offset of this machine")
            << std::optional<QString>("2024-05-01T10:05:00+03:00") << "01.05.2024 10:05";
        // 23:30 at -02:00 is 01:30 UTC on 2 May, which is 04:30 at UTC+3.
        QTest::newRow("negative offset, next day")
            << std::optional<QString>("2024-05-01T23:30:00-02:00") << "02.05.2024 04:30";
        // +0530 gives 10:05 - 5:30 = 04:35 UTC, then 07:35 local. The hour-only +05 row gives
        // 05:05 UTC, then 08:05.
        QTest::newRow("compact offset")
            << std::optional<QString>("2024-05-01T10:05:00+0530") << "01.05.2024 07:35";
        QTest::newRow("hour-only offset")
            << std::optional<QString>("2024-05-01T10:05+05") << "01.05.2024 08:05";
        QTest::newRow("new year") << std::optional<QString>("2024-12-31T22:00:00Z") << "01.01.2025 01:00";
        // A timestamp with no zone is read as local time and shown unchanged; a bare date becomes
        // local midnight.
        QTest::newRow("no zone is local")
            << std::optional<QString>("2024-05-01T10:05:00") << "01.05.2024 10:05";
        QTest::newRow("blank separator")
            << std::optional<QString>("2024-05-01 10:05:00") << "01.05.2024 10:05";
        QTest::newRow("bare date") << std::optional<QString>("2024-05-01") << "01.05.2024 00:00";
        QTest::newRow("word") << std::optional<QString>("завтра") << dash;
        QTest::newRow("blanks") << std::optional<QString>("   ") << dash;
        // Impossible dates or hours, offsets past 24 hours, a zone on a bare date and trailing
        // text all give the dash rather than a partial result.
        QTest::newRow("no such day") << std::optional<QString>("2024-02-30T10:00:00Z") << dash;
        QTest::newRow("no such hour") << std::optional<QString>("2024-05-01T25:00:00Z") << dash;
        QTest::newRow("offset out of range") << std::optional<QString>("2024-05-01T10:05:00+25:00") << dash;
        QTest::newRow("zone without time") << std::optional<QString>("2024-05-01Z") << dash;
        QTest::newRow("trailing text") << std::optional<QString>("2024-05-01T10:05:00Z later") << dash;
    }
    void dateTime() {
        QFETCH(std::optional<QString>, value);
        QFETCH(QString, expected);
        QCOMPARE(AppFormatters::dateTime(value), expected);
    }
};

#include "TestMain.h"
ZORVAN_TEST_GUILESS_MAIN(TestAppFormatters)
#include "tst_app_formatters.moc"
