/*
 * Tests how ProfileTexts writes profile values for display. Coded fields (status, creation
 * channel, language) match known codes whatever their letter case and map them to fixed labels.
 * Unknown codes are shown as written, and absent or blank values become a dash. Missing names and
 * logins fall back to fixed words. summary joins labelled lines in a fixed order, and its
 * timestamp is turned into local time, which initTestCase pins.
 */
#include "core/utils/ProfileTexts.h"

#include <QTest>

#include <time.h>

using namespace zorvan;

namespace {
using Rule = QString (*)(const std::optional<QString>&);
}
// Registering the function-pointer type lets one data column choose which static ProfileTexts
// function a row exercises.
Q_DECLARE_METATYPE(Rule)

// How the account pages and the copied summary write the profile's values.
class TestProfileTexts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // In the IANA Etc zones the sign is inverted, so "Etc/GMT-3" is UTC+3, and tzset makes the
        // C library reread TZ. summaryOfAFullProfile depends on this: 10:05Z is expected as 13:05.
        qputenv("TZ", "Etc/GMT-3");
        tzset();
    }

    void codedValues_data() {
        QTest::addColumn<Rule>("rule");
        QTest::addColumn<std::optional<QString>>("value");
        QTest::addColumn<QString>("shown");
        // Taking these addresses as Rule requires each to be a static member taking const
        // std::optional<QString>& and returning QString.
        const Rule status = &ProfileTexts::_statusText;
        const Rule createdVia = &ProfileTexts::_createdViaText;
        const Rule language = &ProfileTexts::_languageText;
        const auto text = [](const char* v) { return std::optional<QString>(QString::fromUtf8(v)); };
        // Across the rows, matching ignores letter case ("ACTIVE", "Blocked", "EMAIL", "EN") but
        // not surrounding blanks. " active" is not trimmed before matching and comes back
        // unchanged, while an all-blank "  " counts as missing and gives "—".
        QTest::newRow("status active") << status << text("active") << "Активен";
        QTest::newRow("status in capitals") << status << text("ACTIVE") << "Активен";
        QTest::newRow("status blocked") << status << text("Blocked") << "Заблокирован";
        QTest::newRow("status deleted") << status << text("deleted") << "Удалён";
        QTest::newRow("unknown status shown raw") << status << text("Frozen") << "Frozen";
        QTest::newRow("status with blanks is not a code") << status << text(" active") << " active";
        QTest::newRow("no status") << status << std::optional<QString>() << "—";
        QTest::newRow("blank status") << status << text("  ") << "—";
        QTest::newRow("via telegram") << createdVia << text("telegram") << "Telegram";
        QTest::newRow("via email") << createdVia << text("EMAIL") << "Email";
        QTest::newRow("via merged") << createdVia << text("merged") << "Telegram + email";
        QTest::newRow("via admin") << createdVia << text("admin") << "Администратор";
        QTest::newRow("via other") << createdVia << text("google") << "google";
        QTest::newRow("via nothing") << createdVia << std::optional<QString>() << "—";
        QTest::newRow("language ru") << language << text("ru") << "Русский";
        QTest::newRow("language EN") << language << text("EN") << "English";
        QTest::newRow("language other") << language << text("de") << "de";
        // An empty string is treated the same as an absent value.
        QTest::newRow("language empty") << language << text("") << "—";
    }
    void codedValues() {
        QFETCH(Rule, rule);
        QFETCH(std::optional<QString>, value);
        QFETCH(QString, shown);
        QCOMPARE(rule(value), shown);
    }

    void missingValues() {
        // A default profile whose only set field holds nothing but blanks must give the same
        // fallbacks as no profile at all, so a blank telegramId counts as missing.
        ClientProfile bare;
        bare.telegramId = QStringLiteral("  ");
        for (const std::optional<ClientProfile>& profile :
             {std::optional<ClientProfile>(), std::optional(bare)}) {
            QCOMPARE(ProfileTexts::name(profile), QStringLiteral("Пользователь"));
            QCOMPARE(ProfileTexts::login(profile), QStringLiteral("не указан"));
            QCOMPARE(ProfileTexts::email(profile), QStringLiteral("не указан"));
            QCOMPARE(ProfileTexts::telegramId(profile), QStringLiteral("—"));
            QCOMPARE(ProfileTexts::publicId(profile), QStringLiteral("—"));
            QCOMPARE(ProfileTexts::paidUntil(profile), QStringLiteral("—"));
            QCOMPARE(ProfileTexts::status(profile), QStringLiteral("—"));
        }
        // A name of blanks falls back to "Пользователь". A name with real letters is returned with
        // its surrounding blanks kept, not trimmed.
        bare.fullName = QStringLiteral("   ");
        QCOMPARE(ProfileTexts::name(bare), QStringLiteral("Пользователь"));
        bare.fullName = QStringLiteral(" Анна ");
        QCOMPARE(ProfileTexts::name(bare), QStringLiteral(" Анна "));
    }

    // The summary uses English labels but the same value rules as the pages: login goes under
    // "Access ID" and codes become their labels. paidUntil, given as ISO UTC, is written as
    // dd.MM.yyyy HH:mm in local time: 10:05Z plus three hours gives 13:05. Every line, the last
    // included, ends with a newline.
    void summaryOfAFullProfile() {
        ClientProfile p;
        p.publicId = QStringLiteral("ZR-42");
        p.telegramId = QStringLiteral("100500");
        p.login = QStringLiteral("client42");
        p.email = QStringLiteral("client@zorvan.example");
        p.status = QStringLiteral("active");
        p.paidUntil = QStringLiteral("2026-03-01T10:05:00Z");
        p.defaultLanguage = QStringLiteral("ru");
        p.createdVia = QStringLiteral("merged");
        QCOMPARE(ProfileTexts::summary(p), QStringLiteral("Zorvan profile\n"
                                                          "Public ID: ZR-42\n"
                                                          "Telegram ID: 100500\n"
                                                          "Access ID: client42\n"
                                                          "Email: client@zorvan.example\n"
                                                          "Status: Активен\n"
                                                          "Paid until: 01.03.2026 13:05\n"
                                                          "Language: Русский\n"
                                                          "Created via: Telegram + email\n"));
    }

    // With no profile every label still appears. Access ID and Email show "не указан", as their
    // own functions do, and every other value shows "—".
    void summaryWithoutProfileKeepsEveryLabel() {
        QCOMPARE(ProfileTexts::summary(std::nullopt), QStringLiteral("Zorvan profile\n"
                                                                     "Public ID: —\n"
                                                                     "Telegram ID: —\n"
                                                                     "Access ID: не указан\n"
                                                                     "Email: не указан\n"
                                                                     "Status: —\n"
                                                                     "Paid until: —\n"
                                                                     "Language: —\n"
                                                                     "Created via: —\n"));
    }
};

#include "TestMain.h"
ZORVAN_TEST_GUILESS_MAIN(TestProfileTexts)
#include "tst_profile_texts.moc"
