/*
 * Checks how ClientProfile::fromJson maps a JSON record onto a profile. Three groups of checks
 * cover this: a table of inputs with the whole profile each should give, a table of inputs that
 * must throw ParseError, and the text accessors that QML reads. Each data function feeds rows to
 * the slot of the same name. That slot parses the row's JSON text and compares the result with the
 * expected profile as one value, so ClientProfile must support equality and be usable as a test
 * column type.
 */
#include "core/api/ApiError.h"
#include "core/models/ClientProfile.h"

#include <QTest>

using namespace zorvan;

namespace {
// A shortcut for slots that need no data table. Any exception thrown while parsing reaches the
// test and fails it.
ClientProfile parse(const char* text) {
    return ClientProfile::fromJson(Json::parse(text));
}

// This is the profile the every-key row must equal. It sets no value from last_login_at,
// created_at or updated_at. That row therefore shows that those keys leave the profile unchanged
// and that an unknown key is ignored.
ClientProfile fullProfile() {
    ClientProfile p;
    p.id = 7;
    p.publicId = QStringLiteral("ZV-7");
    p.telegramId = QStringLiteral("123456");
    p.fullName = QStringLiteral("Анна Смирнова");
    p.login = QStringLiteral("anna");
    p.email = QStringLiteral("anna@zorvan.example");
    p.status = QStringLiteral("active");
    p.createdVia = QStringLiteral("telegram");
    p.defaultLanguage = QStringLiteral("ru");
    p.isActive = true;
    p.isPaid = true;
    p.paidUntil = QStringLiteral("2031-05-01T10:00:00Z");
    return p;
}

// A default profile that differs only in its id, for the rows that check how a number becomes an
// id.
ClientProfile withId(qint64 id) {
    ClientProfile p;
    p.id = id;
    return p;
}
} // namespace

class TestClientProfile : public QObject {
    Q_OBJECT
private slots:
    void fromJson_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<ClientProfile>("expected");

        // Every known key is given, plus an unknown key holding an array. The unknown key must
        // neither throw nor change the result.
        QTest::newRow("every key") << R"({"id": 7, "public_id": "ZV-7", "telegram_id": "123456",
            "full_name": "Анна Смирнова", "login": "anna", "email": "anna@zorvan.example", "status": "active",
            "created_via": "telegram", "default_language": "ru", "is_active": true, "is_paid": true,
            "paid_until": "2031-05-01T10:00:00Z", "last_login_at": "2031-04-01T10:00:00Z",
            "created_at": null, "updated_at": "2031-04-02T10:00:00Z", "unknown_key": [1, 2]})"
                                   << fullProfile();
        // A missing key and a JSON null both leave the field's default. The nulls row covers every
        // field that fullProfile sets.
        QTest::newRow("empty object gives the defaults") << "{}" << ClientProfile{};
        QTest::newRow("nulls give the defaults")
            << R"({"id": null, "public_id": null, "telegram_id": null, "full_name": null, "login": null,
                  "email": null, "status": null, "created_via": null, "default_language": null,
                  "is_active": null, "is_paid": null, "paid_until": null})"
            << ClientProfile{};
        // A JSON number id is cut toward zero. 12.0 and 12.9 both give 12, and -3.7 gives -3
        // rather than the -4 that flooring would give.
        QTest::newRow("id 12.0 is 12") << R"({"id": 12.0})" << withId(12);
        QTest::newRow("id 12.9 is cut to 12") << R"({"id": 12.9})" << withId(12);
        QTest::newRow("negative id cut toward zero") << R"({"id": -3.7})" << withId(-3);
        // A string "true" or the number 1 neither throws nor sets a flag, so the profile stays
        // default. Only JSON true sets one.
        QTest::newRow("flags only for JSON true")
            << R"({"is_active": "true", "is_paid": 1})" << ClientProfile{};
        // An empty email string counts as present. The optional holds an empty QString rather than
        // nullopt, so hasEmail() is true for it.
        ClientProfile emptyEmail;
        emptyEmail.email = QString(QLatin1String(""));
        QTest::newRow("empty email is kept as present") << R"({"email": ""})" << emptyEmail;
    }
    void fromJson() {
        QFETCH(QString, json);
        QFETCH(ClientProfile, expected);
        const ClientProfile p = ClientProfile::fromJson(Json::parse(json.toStdString()));
        QCOMPARE(p, expected);
        // hasEmail() must follow whether the optional holds a value, not whether the text is
        // empty. The empty-email row proves the two differ.
        QCOMPARE(p.hasEmail(), expected.email.has_value());
    }

    void wrongTypeFails_data() {
        QTest::addColumn<QString>("json");
        QTest::newRow("telegram_id number") << R"({"telegram_id": 123})";
        QTest::newRow("id text") << R"({"id": "7"})";
        QTest::newRow("id boolean") << R"({"id": true})";
        QTest::newRow("email boolean") << R"({"email": false})";
        QTest::newRow("paid_until object") << R"({"paid_until": {}})";
        // created_at is type-checked even though the profile keeps no value from it. A wrong type
        // there still throws.
        QTest::newRow("created_at number (not kept, still checked)") << R"({"created_at": 5})";
        QTest::newRow("last_login_at list") << R"({"last_login_at": []})";
        QTest::newRow("updated_at boolean") << R"({"updated_at": true})";
        // The record itself must be a JSON object. An array or a bare null throws before any field
        // is read.
        QTest::newRow("not an object") << R"([{"id": 1}])";
        QTest::newRow("null record") << "null";
    }
    void wrongTypeFails() {
        QFETCH(QString, json);
        QVERIFY_THROWS_EXCEPTION(ParseError, ClientProfile::fromJson(Json::parse(json.toStdString())));
    }

    // QML reads optional texts through the Text accessors. For a missing value these give an empty
    // string, while hasEmail() and hasPaidUntil() report whether the value is absent.
    void optionalTextsReadAsEmptyForQml() {
        const ClientProfile p = parse(R"({"login": "anna"})");
        QCOMPARE(p.loginText(), QStringLiteral("anna"));
        QVERIFY(p.emailText().isEmpty());
        QVERIFY(!p.hasEmail());
        QVERIFY(!p.hasPaidUntil());
    }
};

#include "TestMain.h"
ZORVAN_TEST_GUILESS_MAIN(TestClientProfile)
#include "tst_client_profile.moc"
