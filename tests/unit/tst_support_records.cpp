/*
 * Checks how support answers become ticket, message and ticket-detail records. Single records are
 * lenient: a missing or mistyped field gives a default. A ticket id is read as a 64-bit integer,
 * with fractions cut toward zero and out-of-range values clamped. List answers are strict about
 * their shape: ticketsFromAnswer throws ParseError unless tickets is an array of objects, and the
 * details parse throws unless the answer is an object, though its messages list may be missing or
 * odd.
 */
#include "core/api/ApiError.h"
#include "core/api/SupportApi.h"
#include "core/models/SupportMessage.h"
#include "core/models/SupportTicket.h"
#include "core/models/SupportTicketDetails.h"

#include <QTest>

#include <limits>

using namespace zorvan;

namespace {

Json parse(const QByteArray& text) {
    return Json::parse(text.constData());
}

// These are the expected ids for clamped values: anything above the qint64 range gives kMax, and
// anything below gives kMin.
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

} // namespace

class TestSupportRecords : public QObject {
    Q_OBJECT
private slots:
    // Missing and mistyped fields keep the ticket in the list with a default; the id is cut and
    // clamped like every other integer.
    void ticket_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<std::optional<QString>>("subject");
        QTest::addColumn<QString>("status");
        QTest::addColumn<std::optional<QString>>("lastMessageAt");
        const std::optional<QString> none;

        QTest::newRow("good") << QByteArray(R"({"id": 701, "subject": "Не открывается Happ",
                                   "status": "answered", "last_message_at": "2026-03-01T10:00:00Z"})")
                              << qint64(701) << std::optional<QString>("Не открывается Happ") << "answered"
                              << std::optional<QString>("2026-03-01T10:00:00Z");
        // status is a plain QString, so an absent status reads as an empty string. subject and
        // last_message_at are optional and become nullopt.
        QTest::newRow("empty") << QByteArray("{}") << qint64(0) << none << QString() << none;
        QTest::newRow("nulls") << QByteArray(R"({"id": null, "subject": null, "status": null,
                                    "last_message_at": null})")
                               << qint64(0) << none << QString() << none;
        // A string id "7" is not parsed into a number, and a numeric last_message_at is dropped.
        QTest::newRow("wrong types") << QByteArray(R"({"id": "7", "subject": 5, "status": ["open"],
                                          "last_message_at": 1700000000})")
                                     << qint64(0) << none << QString() << none;
        // An empty subject is kept as a present empty value.
        QTest::newRow("empty subject kept") << QByteArray(R"({"id": 1, "subject": ""})") << qint64(1)
                                            << std::optional<QString>("") << QString() << none;
        // -2.9 is cut toward zero to -2, not rounded to -3.
        QTest::newRow("id cut toward zero")
            << QByteArray(R"({"id": -2.9})") << qint64(-2) << none << QString() << none;
        QTest::newRow("id 1e300 clamped")
            << QByteArray(R"({"id": 1e300})") << kMax << none << QString() << none;
        QTest::newRow("id -1e300 clamped")
            << QByteArray(R"({"id": -1e300})") << kMin << none << QString() << none;
        // 18446744073709551615 is 2^64 − 1, which lies past the qint64 range and clamps to kMax.
        QTest::newRow("id past the range")
            << QByteArray(R"({"id": 18446744073709551615})") << kMax << none << QString() << none;
        // Beyond 2^53 a detour through floating point would change the id, and open another ticket.
        QTest::newRow("id exact past 2^53") << QByteArray(R"({"id": 9007199254740993})")
                                            << qint64(9007199254740993) << none << QString() << none;
    }
    void ticket() {
        QFETCH(QByteArray, json);
        const SupportTicket t = SupportTicket::fromJson(parse(json));
        QTEST(t.id, "id");
        QTEST(t.subject, "subject");
        QTEST(t.status, "status");
        QTEST(t.lastMessageAt, "lastMessageAt");
    }

    void ticketsAnswer() {
        const QList<SupportTicket> tickets =
            SupportApi::ticketsFromAnswer(parse(R"({"tickets": [{"id": 3, "subject": "a"}, {"id": 9}]})"));
        QCOMPARE(tickets.size(), 2);
        QCOMPARE(tickets[0].id, 3);
        QCOMPARE(tickets[0].subject, std::optional<QString>("a"));
        QCOMPARE(tickets[1].id, 9);
        // An empty tickets array is valid and gives an empty list.
        QVERIFY(SupportApi::ticketsFromAnswer(parse(R"({"tickets": []})")).isEmpty());
    }

    void ticketsAnswerRejects_data() {
        QTest::addColumn<QByteArray>("json");
        // Unlike a single ticket, the list answer fails as a whole when the answer, the tickets
        // field or any element has the wrong shape.
        QTest::newRow("not an object") << QByteArray(R"([{"id": 1}])");
        QTest::newRow("tickets absent") << QByteArray("{}");
        QTest::newRow("tickets null") << QByteArray(R"({"tickets": null})");
        QTest::newRow("tickets an object") << QByteArray(R"({"tickets": {"id": 1}})");
        // One bad element fails the whole list, even when it follows a good one.
        QTest::newRow("element not an object") << QByteArray(R"({"tickets": [{"id": 1}, 2]})");
        QTest::newRow("element null") << QByteArray(R"({"tickets": [null]})");
    }
    void ticketsAnswerRejects() {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(ParseError, SupportApi::ticketsFromAnswer(parse(json)));
    }

    void message_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("fromClient");
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<QString>>("createdAt");
        const std::optional<QString> none;

        // fromClient is true only when author_role is exactly client.
        QTest::newRow("good") << QByteArray(R"({"author_role": "client", "body": "Привет",
                                   "created_at": "2026-03-01T10:00:00Z"})")
                              << true << "Привет" << std::optional<QString>("2026-03-01T10:00:00Z");
        // A string body is used first, even when message is also set.
        QTest::newRow("body wins") << QByteArray(R"({"author_role": "admin", "body": "a", "message": "b"})")
                                   << false << "a" << none;
        QTest::newRow("message without body") << QByteArray(R"({"message": "b"})") << false << "b" << none;
        // A null or non-string body falls back to message.
        QTest::newRow("body null") << QByteArray(R"({"body": null, "message": "b"})") << false << "b" << none;
        QTest::newRow("body not a text")
            << QByteArray(R"({"body": 5, "message": "b"})") << false << "b" << none;
        // An empty body still counts as a string, so it wins over message.
        QTest::newRow("empty body wins")
            << QByteArray(R"({"body": "", "message": "b"})") << false << "" << none;
        QTest::newRow("empty") << QByteArray("{}") << false << "" << none;
        // The role is compared case-sensitively, so Client is not a client.
        QTest::newRow("role differs in case")
            << QByteArray(R"({"author_role": "Client"})") << false << "" << none;
        QTest::newRow("wrong types") << QByteArray(
                                            R"({"author_role": true, "message": [1], "created_at": 5})")
                                     << false << "" << none;
        // A bare number is not an object, yet it gives a message with all defaults instead of
        // throwing.
        QTest::newRow("not an object") << QByteArray("7") << false << "" << none;
    }
    void message() {
        QFETCH(QByteArray, json);
        const SupportMessage m = SupportMessage::fromJson(parse(json));
        QTEST(m.fromClient, "fromClient");
        QTEST(m.text, "text");
        QTEST(m.createdAt, "createdAt");
    }

    // Every element of "messages" is a message, in order; the list itself may be missing or odd.
    void details_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("good") << QByteArray(R"({"id": 1, "messages": [{"body": "a"}, {"message": "b"}]})")
                              << QStringList{"a", "b"};
        // Non-object elements are kept as empty messages, so the count and order match the array.
        QTest::newRow("odd elements kept")
            << QByteArray(R"({"messages": [1, {"body": "a"}, null]})") << QStringList{"", "a", ""};
        QTest::newRow("messages absent") << QByteArray("{}") << QStringList();
        QTest::newRow("messages null") << QByteArray(R"({"messages": null})") << QStringList();
        // A messages object instead of an array gives an empty list, not an error.
        QTest::newRow("messages not an array")
            << QByteArray(R"({"messages": {"body": "a"}})") << QStringList();
    }
    void details() {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, texts);
        QStringList read;
        // The details come from detailsFromAnswer, and only the message texts are compared.
        for (const SupportMessage& m : SupportApi::detailsFromAnswer(parse(json)).messages)
            read << m.text;
        QCOMPARE(read, texts);
    }

    void detailsRejectAnythingButAnObject() {
        // SupportTicketDetails::fromJson throws ParseError for an array, null, a string and a
        // number alike.
        for (const char* json : {"[]", "null", "\"x\"", "5"})
            QVERIFY_THROWS_EXCEPTION(ParseError, SupportTicketDetails::fromJson(parse(json)));
    }
};

#include "TestMain.h"
ZORVAN_TEST_GUILESS_MAIN(TestSupportRecords)
#include "tst_support_records.moc"
