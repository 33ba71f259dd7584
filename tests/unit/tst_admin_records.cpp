/*
 * Checks the JSON factories of the admin records: each record is built through its static fromJson
 * from a tree made by the local parse helper, and the tests pin how it treats wrong types, absent
 * keys, nulls, flags, numbers, nested parts and display names. A name-to-factory table lets one
 * data-driven test throw wrongly typed input at every record and expect a ParseError. The other
 * slots compare parsed records with default-constructed ones or with exact field values and
 * display strings. The slots share no state, and each parses its own input.
 */
#include "core/api/ApiError.h"
#include "core/models/AdminAuditEntry.h"
#include "core/models/AdminBroadcastResult.h"
#include "core/models/AdminClientDetails.h"
#include "core/models/AdminClientPayment.h"
#include "core/models/AdminClientRow.h"
#include "core/models/AdminDeviceRow.h"
#include "core/models/AdminEntry.h"
#include "core/models/AdminMonthPayment.h"
#include "core/models/AdminMonthPayments.h"
#include "core/models/AdminPaymentsMonth.h"
#include "core/models/AdminStats.h"
#include "core/models/AdminSubscriptionInfo.h"
#include "core/models/AdminTicket.h"
#include "core/models/AdminTicketDetails.h"
#include "core/models/AdminTicketMessage.h"
#include "core/models/AdminTicketsPage.h"

#include <QTest>

#include <functional>
#include <map>

using namespace zorvan;

namespace {

// Hands the bytes to Json::parse as a char pointer; QByteArray::constData always ends in a
// terminating zero, so the JSON texts need no separate length.
Json parse(const QByteArray& text) {
    return Json::parse(text.constData());
}

// Each record's factory by name; the result is dropped, only a failure matters.
const std::map<QString, std::function<void(const Json&)>>& parsers() {
    // A function-local static, so the table is built once on first use and shared by
    // wrongTypesFail_data and wrongTypesFail. The keys are the record names used in the rows
    // below, and std::map keeps them sorted, which fixes the order of the generated "not an
    // object" rows.
    static const std::map<QString, std::function<void(const Json&)>> table = {
        {"stats", [](const Json& j) { AdminStats::fromJson(j); }},
        {"client", [](const Json& j) { AdminClientRow::fromJson(j); }},
        {"subscription", [](const Json& j) { AdminSubscriptionInfo::fromJson(j); }},
        {"device", [](const Json& j) { AdminDeviceRow::fromJson(j); }},
        {"payment", [](const Json& j) { AdminClientPayment::fromJson(j); }},
        {"details", [](const Json& j) { AdminClientDetails::fromJson(j); }},
        {"ticketClient", [](const Json& j) { AdminTicketClient::fromJson(j); }},
        {"ticket", [](const Json& j) { AdminTicket::fromJson(j); }},
        {"message", [](const Json& j) { AdminTicketMessage::fromJson(j); }},
        {"ticketDetails", [](const Json& j) { AdminTicketDetails::fromJson(j); }},
        {"ticketsPage", [](const Json& j) { AdminTicketsPage::fromJson(j); }},
        {"entry", [](const Json& j) { AdminEntry::fromJson(j); }},
        {"audit", [](const Json& j) { AdminAuditEntry::fromJson(j); }},
        {"broadcast", [](const Json& j) { AdminBroadcastResult::fromJson(j); }},
        {"month", [](const Json& j) { AdminPaymentsMonth::fromJson(j); }},
        {"monthPayments", [](const Json& j) { AdminMonthPayments::fromJson(j); }},
        {"monthPayment", [](const Json& j) { AdminMonthPayment::fromJson(j); }},
    };
    return table;
}

} // namespace

// Qt Test runs each private slot as a test function; each slot ending in _data fills the rows that
// its partner slot reads with QFETCH or QTEST.
class TestAdminRecords : public QObject {
    Q_OBJECT
private slots:
    // A present value of the wrong JSON type fails the whole parse.
    void wrongTypesFail_data() {
        // Two columns: the table key that picks the factory, and the raw JSON text handed to it.
        QTest::addColumn<QString>("record");
        QTest::addColumn<QByteArray>("json");
        // Each pair is a record name, which must exist in parsers(), and a one-key object whose
        // value has a type that record refuses: text where a number goes, a number where text
        // goes, or a container where a scalar goes. In the details, ticket, ticketDetails and
        // ticketsPage rows a nested object or list element with a wrongly typed field still
        // throws, unlike the wrong-shape nested parts in lenientNestedParts, which fall back to
        // defaults.
        const QList<std::pair<const char*, const char*>> rows = {
            {"stats", R"({"total_clients": "5"})"},
            {"stats", R"({"revenue_today": "12.5"})"},
            {"stats", R"({"revenue_month": true})"},
            {"stats", R"({"payments_month": [3]})"},
            {"client", R"({"id": "7"})"},
            {"client", R"({"email": 5})"},
            {"client", R"({"full_name": ["Анна"]})"},
            {"client", R"({"telegram_id": 583920174})"},
            {"client", R"({"paid_until": {}})"},
            {"subscription", R"({"days_left": "3"})"},
            {"subscription", R"({"max_devices": "5"})"},
            {"subscription", R"({"plan_code": 1})"},
            {"device", R"({"id": "1"})"},
            {"device", R"({"platform": 1})"},
            {"device", R"({"last_seen_at": {}})"},
            {"payment", R"({"months": "1"})"},
            {"payment", R"({"id": "88001"})"},
            {"payment", R"({"status": true})"},
            {"details", R"({"client": {"id": "x"}})"},
            {"details", R"({"subscription": {"days_left": "1"}})"},
            {"details", R"({"devices": [{"id": "1"}]})"},
            {"details", R"({"payments": [{"months": "3"}]})"},
            {"details", R"({"notes": 5})"},
            {"ticketClient", R"({"telegram_id": 5})"},
            {"ticket", R"({"subject": 5})"},
            {"ticket", R"({"status": 1})"},
            {"ticket", R"({"client_id": "3"})"},
            {"ticket", R"({"client": {"id": "x"}})"},
            {"message", R"({"author_role": 1})"},
            {"message", R"({"body": 5})"},
            {"message", R"({"id": "1"})"},
            {"ticketDetails", R"({"ticket": {"id": "1"}})"},
            {"ticketDetails", R"({"messages": [{"body": 1}]})"},
            {"ticketsPage", R"({"open_count": "2"})"},
            {"ticketsPage", R"({"tickets": [{"id": "1"}]})"},
            {"entry", R"({"id": "1"})"},
            {"entry", R"({"source": 5})"},
            {"entry", R"({"comment": 1})"},
            {"audit", R"({"target_client_id": "42"})"},
            {"audit", R"({"admin": 1})"},
            {"audit", R"({"details": 30})"},
            {"broadcast", R"({"sent": "95"})"},
            {"month", R"({"total": "897"})"},
            {"month", R"({"month": 202412})"},
            {"monthPayments", R"({"count": "3"})"},
            {"monthPayments", R"({"month": 1})"},
            {"monthPayments", R"({"payments": [{"amount": "299"}]})"},
            {"monthPayment", R"({"amount": "299"})"},
            {"monthPayment", R"({"client_id": "3"})"},
            {"monthPayment", R"({"client_name": 1})"},
        };
        // The running counter prefixes each row name, so a failure points straight at its place in
        // the list above.
        int n = 0;
        for (const auto& [record, json] : rows)
            QTest::addRow("%d %s %s", ++n, record, json) << QString::fromLatin1(record) << QByteArray(json);
        // Then one extra row for each factory in the table, with a JSON array in place of an
        // object, which every record must refuse; only the name is taken here, not the parser.
        for (const auto& [name, parser] : parsers())
            QTest::addRow("%s: not an object", qPrintable(name)) << name << QByteArray("[]");
    }
    void wrongTypesFail() {
        QFETCH(QString, record);
        QFETCH(QByteArray, json);
        // at() picks the factory by name, and the lambda drops the built record, so the row passes
        // only when parsing throws ParseError. No exception, or an exception of another type,
        // fails the row, and so does an unknown name, because at() then throws std::out_of_range.
        QVERIFY_THROWS_EXCEPTION(ParseError, parsers().at(record)(parse(json)));
    }

    // An empty object and an object of nulls both give the documented defaults.
    void defaults() {
        // Runs every check twice: once with no keys at all and once with many keys set to null, so
        // a null value must give the same result as a missing key.
        for (const QByteArray json :
             {QByteArray("{}"), QByteArray(R"({"id": null, "status": null, "source": null,
                    "author_role": null, "admin": null, "amount": null, "subject": null, "body": null,
                    "action": null, "month": null, "client": null})")}) {
            // The first records are compared whole with their default-constructed values. The ones
            // below are checked field by field, because several of their defaults are not empty:
            // the payment amount and the audit admin fall back to a dash, the ticket status to
            // open, the message role to client and the entry source to db.
            QCOMPARE(AdminStats::fromJson(parse(json)), AdminStats{});
            QCOMPARE(AdminClientRow::fromJson(parse(json)), AdminClientRow{});
            QCOMPARE(AdminSubscriptionInfo::fromJson(parse(json)), AdminSubscriptionInfo{});
            QCOMPARE(AdminClientDetails::fromJson(parse(json)), AdminClientDetails{});

            const AdminClientPayment payment = AdminClientPayment::fromJson(parse(json));
            QCOMPARE(payment.amount, QStringLiteral("—"));
            QCOMPARE(payment.months, std::nullopt);

            const AdminTicket ticket = AdminTicket::fromJson(parse(json));
            QCOMPARE(ticket.status, QStringLiteral("open"));
            QCOMPARE(ticket.subject, QString());
            QCOMPARE(ticket.client, std::nullopt);

            const AdminTicketMessage message = AdminTicketMessage::fromJson(parse(json));
            QCOMPARE(message.authorRole, QStringLiteral("client"));
            // isFromAdmin follows the role default, so a message with no role counts as one from
            // the client.
            QVERIFY(!message.isFromAdmin());
            QCOMPARE(message.body, QString());

            const AdminEntry entry = AdminEntry::fromJson(parse(json));
            QCOMPARE(entry.source, QStringLiteral("db"));
            QVERIFY(!entry.removable);
            QCOMPARE(entry.id, std::nullopt);

            const AdminAuditEntry audit = AdminAuditEntry::fromJson(parse(json));
            QCOMPARE(audit.admin, QStringLiteral("—"));
            QCOMPARE(audit.action, QString());
            QCOMPARE(audit.targetClientId, std::nullopt);

            // A ticketDetails with no ticket object still holds a default ticket, whose status is
            // open.
            QCOMPARE(AdminTicketDetails::fromJson(parse(json)).ticket.status, QStringLiteral("open"));
            QCOMPARE(AdminPaymentsMonth::fromJson(parse(json)), AdminPaymentsMonth{});
            QCOMPARE(AdminMonthPayment::fromJson(parse(json)), AdminMonthPayment{});
        }
    }

    // Only the JSON literal true sets a flag; quoted text, the number one, an object and null all
    // read as false.
    void flags_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("expected");
        QTest::newRow("true") << QByteArray("true") << true;
        QTest::newRow("false") << QByteArray("false") << false;
        QTest::newRow("text true") << QByteArray(R"("true")") << false;
        QTest::newRow("one") << QByteArray("1") << false;
        QTest::newRow("object") << QByteArray("{}") << false;
        QTest::newRow("null") << QByteArray("null") << false;
    }
    void flags() {
        QFETCH(QByteArray, value);
        QFETCH(bool, expected);
        // One object carries the same value under all five flag keys and is read by four different
        // records, so each record must accept keys it does not read.
        const Json json =
            parse("{\"is_active\": " + value + ", \"is_paid\": " + value + ", \"is_revoked\": " + value +
                  ", \"removable\": " + value + ", \"is_expired\": " + value + "}");
        const AdminClientRow row = AdminClientRow::fromJson(json);
        QCOMPARE(row.isActive, expected);
        QCOMPARE(row.isPaid, expected);
        QCOMPARE(AdminDeviceRow::fromJson(json).isRevoked, expected);
        QCOMPARE(AdminEntry::fromJson(json).removable, expected);
        QCOMPARE(AdminSubscriptionInfo::fromJson(json).isExpired, expected);
    }

    void numbers() {
        // Integer fields take a JSON number and drop its fraction toward zero, so 312.9 gives 312
        // and -2.7 gives -2, not -3. Money fields keep the double as it is, so the integer 150
        // reads as 150.0.
        const AdminStats stats =
            AdminStats::fromJson(parse(R"({"total_clients": 312.9, "active_clients": -2.7,
            "trial_clients": 4.0, "revenue_today": 150, "revenue_week": 12.345, "revenue_month": 0})"));
        QCOMPARE(stats.totalClients, 312);
        QCOMPARE(stats.activeClients, -2);
        QCOMPARE(stats.trialClients, 4);
        QCOMPARE(stats.revenueToday, 150.0);
        QCOMPARE(stats.revenueWeek, 12.345);
        QCOMPARE(stats.revenueMonth, 0.0);

        const AdminSubscriptionInfo s =
            AdminSubscriptionInfo::fromJson(parse(R"({"days_left": 2.9, "max_devices": 0})"));
        // The optional counts are truncated the same way: 2.9 gives 2, and a zero that is present
        // stays a present zero rather than becoming empty.
        QCOMPARE(s.daysLeft, std::optional<qint64>(2));
        QCOMPARE(s.maxDevices, std::optional<qint64>(0));
    }

    // The amount is kept as text for display. A number is written back as the source wrote it, so
    // 299.0 keeps its point; text passes through untouched; absent and null both give a dash; and
    // true becomes the word true.
    void paymentAmount_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("amount");
        QTest::newRow("integer") << QByteArray(R"({"amount": 299})") << "299";
        QTest::newRow("fraction") << QByteArray(R"({"amount": 299.5})") << "299.5";
        QTest::newRow("whole with point") << QByteArray(R"({"amount": 299.0})") << "299.0";
        QTest::newRow("text unchanged") << QByteArray(R"({"amount": "1 490,00"})") << "1 490,00";
        QTest::newRow("absent") << QByteArray("{}") << "—";
        QTest::newRow("null") << QByteArray(R"({"amount": null})") << "—";
        QTest::newRow("flag in its text form") << QByteArray(R"({"amount": true})") << "true";
    }
    void paymentAmount() {
        QFETCH(QByteArray, json);
        QFETCH(QString, amount);
        QCOMPARE(AdminClientPayment::fromJson(parse(json)).amount, amount);
    }

    // Nested parts of the wrong shape give defaults instead of failing; lists skip non-objects.
    void lenientNestedParts() {
        // A client given as 5 and a subscription given as text fall back to defaults. The device
        // list keeps only its two objects, in order. A payments value that is an object rather
        // than an array leaves the list empty, and notes text is kept verbatim.
        const AdminClientDetails details = AdminClientDetails::fromJson(parse(R"({"client": 5,
            "subscription": "x", "devices": [{"id": 1}, 7, "x", {"id": 2}], "payments": {"id": 1},
            "notes": "a=1"})"));
        QCOMPARE(details.client, AdminClientRow{});
        QCOMPARE(details.subscription, AdminSubscriptionInfo{});
        QCOMPARE(details.devices.size(), 2);
        QCOMPARE(details.devices[0].id, 1);
        QCOMPARE(details.devices[1].id, 2);
        QVERIFY(details.payments.isEmpty());
        QCOMPARE(details.notes, std::optional<QString>("a=1"));

        // A client that is not an object leaves the optional empty, while an object is parsed into
        // it.
        QCOMPARE(AdminTicket::fromJson(parse(R"({"client": "Анна"})")).client, std::nullopt);
        QCOMPARE(AdminTicket::fromJson(parse(R"({"client": [1]})")).client, std::nullopt);
        const AdminTicket withClient =
            AdminTicket::fromJson(parse(R"({"client_id": 9, "client": {"id": 9}})"));
        QVERIFY(withClient.client);
        QCOMPARE(withClient.client->id, 9);

        // A ticket given as an array yields the default ticket with id 0. Of the three messages
        // only the middle object survives, and its role, admin, makes isFromAdmin true.
        const AdminTicketDetails ticket = AdminTicketDetails::fromJson(parse(
            R"({"ticket": [], "messages": [1, {"author_role": "admin", "body": "Здравствуйте"}, null]})"));
        QCOMPARE(ticket.ticket.id, 0);
        QCOMPARE(ticket.messages.size(), 1);
        QVERIFY(ticket.messages[0].isFromAdmin());

        // The count is still read when the list next to it has the wrong shape.
        const AdminTicketsPage page =
            AdminTicketsPage::fromJson(parse(R"({"open_count": 3, "tickets": "none"})"));
        QCOMPARE(page.openCount, 3);
        QVERIFY(page.tickets.isEmpty());
    }

    // The name falls back in order: the trimmed full name, the trimmed e-mail, TG followed by the
    // trimmed Telegram ID, and finally the client label with the numeric id. A value that trims to
    // nothing counts as absent, so a full name of two spaces moves on to the e-mail.
    void clientDisplayName_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("name");
        QTest::newRow("full name trimmed")
            << QByteArray(R"({"id": 5, "full_name": "  Анна  ", "email": "a@x.ru"})") << "Анна";
        QTest::newRow("blank name, e-mail")
            << QByteArray(R"({"id": 5, "full_name": "  ", "email": " a@x.ru "})") << "a@x.ru";
        QTest::newRow("only Telegram ID between blanks")
            << QByteArray(R"({"id": 5, "telegram_id": "  12345 "})") << "TG 12345";
        QTest::newRow("blank Telegram ID") << QByteArray(R"({"id": 5, "telegram_id": "   "})") << "Клиент #5";
        QTest::newRow("nothing") << QByteArray(R"({"id": 17})") << "Клиент #17";
    }
    void clientDisplayName() {
        QFETCH(QByteArray, json);
        QFETCH(QString, name);
        QCOMPARE(AdminClientRow::fromJson(parse(json)).displayName(), name);
    }

    void otherDisplayNames() {
        // A ticket's client never falls back to the Telegram ID.
        QCOMPARE(AdminTicketClient::fromJson(parse(R"({"id": 3, "telegram_id": "12345"})")).displayName(),
                 "Клиент #3");
        // A blank full name is skipped and the e-mail is trimmed, as for AdminClientRow.
        QCOMPARE(AdminTicketClient::fromJson(parse(R"({"id": 3, "full_name": " ", "email": " b@x.ru"})"))
                     .displayName(),
                 "b@x.ru");
        // clientName on a ticket that has no client object builds the label from client_id.
        QCOMPARE(AdminTicket::fromJson(parse(R"({"client_id": 8})")).clientName(), "Клиент #8");

        // An admin entry prefers the trimmed e-mail, then TG with the trimmed Telegram ID; an
        // empty e-mail counts as absent, and with neither one the name is a dash rather than an id
        // label.
        QCOMPARE(AdminEntry::fromJson(parse(R"({"email": " root@x.ru ", "telegram_id": "1"})")).displayName(),
                 "root@x.ru");
        QCOMPARE(AdminEntry::fromJson(parse(R"({"email": "", "telegram_id": " 123 "})")).displayName(),
                 "TG 123");
        QCOMPARE(AdminEntry::fromJson(parse(R"({"id": 4})")).displayName(), "—");

        // Month payments read their own client_* keys, in the same order: name, e-mail, TG id,
        // then the label from client_id, where 4.8 is truncated to 4, and a dash when nothing is
        // given.
        const auto display = [](const char* json) {
            return AdminMonthPayment::fromJson(parse(json)).clientDisplay();
        };
        QCOMPARE(display(R"({"client_name": " Олег ", "client_email": "o@x.ru"})"), "Олег");
        QCOMPARE(display(R"({"client_name": " ", "client_email": " o@x.ru"})"), "o@x.ru");
        QCOMPARE(display(R"({"client_telegram_id": " 77 ", "client_id": 4})"), "TG 77");
        QCOMPARE(display(R"({"client_telegram_id": " ", "client_id": 4.8})"), "Клиент #4");
        QCOMPARE(display(R"({})"), "—");
    }

    void isFromAdmin() {
        // The role comparison is exact and case-sensitive: only the lowercase text admin counts.
        QVERIFY(AdminTicketMessage::fromJson(parse(R"({"author_role": "admin"})")).isFromAdmin());
        QVERIFY(!AdminTicketMessage::fromJson(parse(R"({"author_role": "Admin"})")).isFromAdmin());
        QVERIFY(!AdminTicketMessage::fromJson(parse(R"({"author_role": "support"})")).isFromAdmin());
    }
};

#include "TestMain.h"
// The generated moc file is included after this because the Q_OBJECT class is declared in this
// .cpp, so its meta-object code is not produced from any header.
ZORVAN_TEST_GUILESS_MAIN(TestAdminRecords)
#include "tst_admin_records.moc"
