/*
 * Checks how the traffic admin records read JSON, and above all that
 * AdminTrafficOverview::fromText, which reads the raw body, gives the same result as decoding the
 * body into a tree and passing that tree to fromJson. treeReading builds the reference result and
 * textReading calls fromText. difference runs both on one body, once for each text parser, and
 * returns the first mismatch as text. readerCases, cutAnswer and mutationSeeds feed it hand-made
 * edge cases, every prefix of two answers and thousands of random edits. The remaining slots pin
 * fromJson of the overview and the history items, and the history answer reader.
 */
#include "core/api/AdminApi.h"
#include "core/api/ApiError.h"
#include "core/models/AdminTrafficHistoryItem.h"
#include "core/models/AdminTrafficOverview.h"

#include "DemoStore.h"
#include "TrafficAnswer.h"

#include <QRandomGenerator>
#include <QTest>

#include <limits>

using namespace zorvan;

namespace {

Json parse(const QByteArray& text) {
    return Json::parse(text.constData());
}

using Reading = AdminTrafficOverview::TextReading;

// The reference for AdminTrafficOverview::fromText: the body decoded into a tree as ApiClient decodes
// it (blank: null; not JSON: refused), then read by fromJson.
Reading treeReading(const QByteArray& body, AdminTrafficOverview& out) {
    // Resets out first, so every early return leaves a default record; difference pre-fills the
    // text side with leftovers, so fromText must clear its output in the same way.
    out = AdminTrafficOverview();
    // A blank body stands for a null tree, which fromJson would refuse, so it is reported as not
    // an object rather than not JSON. Qt's trimmed also strips \v and \f, which JSON does not
    // treat as white space, so "\v\f" reads as blank, while "\v{}\f" goes on to the parser and is
    // refused there.
    if (body.trimmed().isEmpty())
        return Reading::NotAnObject;
    // Parses without exceptions: bad text gives a discarded value instead of throwing. The whole
    // range must form one value, so trailing text such as "{} x" is refused as well.
    const Json json = Json::parse(body.begin(), body.end(), nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded())
        return Reading::NotJson;
    // fromJson throws ParseError for any top-level value other than an object, which maps to
    // NotAnObject here.
    try {
        out = AdminTrafficOverview::fromJson(json);
    } catch (const ParseError&) {
        return Reading::NotAnObject;
    }
    return Reading::Read;
}

// Passes the bytes with an explicit size, so fromText sees exactly the body, embedded zero bytes
// included; the scanner runs first unless a test asks for the library parser alone.
Reading textReading(const QByteArray& body, AdminTrafficOverview& out,
                    AdminTrafficOverview::TextParser parser = AdminTrafficOverview::TextParser::PlainFirst) {
    return AdminTrafficOverview::fromText(std::string_view(body.constData(), size_t(body.size())), out,
                                          parser);
}

// Names used in failure messages; the final return covers any value the switch does not list.
const char* readingName(Reading reading) {
    switch (reading) {
    case Reading::Read:
        return "read";
    case Reading::NotAnObject:
        return "not an object";
    case Reading::NotJson:
        return "not JSON";
    }
    return "?";
}

// Empty when the tree reader and the text reader (with `parser`) make the same of `body`, else what
// differs.
QString difference(const QByteArray& body, AdminTrafficOverview::TextParser parser) {
    // byTree is reset by treeReading anyway; only byText is loaded with leftovers below.
    AdminTrafficOverview byTree, byText;
    // A leftover record must not show through.
    byText.errors << QStringLiteral("left over");
    byText.clients.append(AdminTrafficClient());
    const Reading tree = treeReading(body, byTree);
    const Reading text = textReading(body, byText, parser);
    // The outcome is compared first. When both readers refuse, the records are still compared
    // below, and both must then be default.
    if (tree != text)
        return QStringLiteral("tree: %1, text: %2").arg(readingName(tree), readingName(text));
    // Each field is checked on its own so the message says which one differs, with (none) standing
    // in for an empty optional.
    if (byTree.onlineNow != byText.onlineNow)
        return QStringLiteral("onlineNow: %1 / %2")
            .arg(byTree.onlineNow.value_or("(none)"), byText.onlineNow.value_or("(none)"));
    if (byTree.trafficBytes != byText.trafficBytes)
        return QStringLiteral("trafficBytes: %1 / %2").arg(byTree.trafficBytes).arg(byText.trafficBytes);
    if (byTree.generatedAt != byText.generatedAt)
        return QStringLiteral("generatedAt differs");
    if (byTree.errors != byText.errors)
        return QStringLiteral("errors: [%1] / [%2]")
            .arg(byTree.errors.join(QStringLiteral("|")), byText.errors.join(QStringLiteral("|")));
    if (byTree.clients.size() != byText.clients.size())
        return QStringLiteral("clients: %1 / %2").arg(byTree.clients.size()).arg(byText.clients.size());
    // Clients are compared in order, and only the first differing one is reported, with every
    // field of both sides printed side by side; int(onlineNow) prints the flag as 0 or 1.
    for (qsizetype i = 0; i < byTree.clients.size(); ++i) {
        const AdminTrafficClient& a = byTree.clients[i];
        const AdminTrafficClient& b = byText.clients[i];
        if (a == b)
            continue;
        return QStringLiteral("client %1: id %2/%3, title %4/%5, online %6/%7, bytes %8/%9, last %10/%11, "
                              "ip %12/%13, max %14/%15")
            .arg(i)
            .arg(a.clientId ? QString::number(*a.clientId) : QStringLiteral("-"),
                 b.clientId ? QString::number(*b.clientId) : QStringLiteral("-"), a.title, b.title)
            .arg(int(a.onlineNow))
            .arg(int(b.onlineNow))
            .arg(a.trafficBytes)
            .arg(b.trafficBytes)
            .arg(a.lastOnlineAt.value_or("(none)"), b.lastOnlineAt.value_or("(none)"), a.ipCount, b.ipCount,
                 a.maxDevices, b.maxDevices);
    }
    // A final whole-record comparison catches any field that the checks above do not list.
    if (!(byTree == byText))
        return QStringLiteral("the records differ");
    return {};
}

// Both ways of reading the text: the plain scanner first (the app's way) and nlohmann's parser alone.
QString difference(const QByteArray& body) {
    // PlainFirst is tried before LibraryOnly, and only the first mode that disagrees is reported,
    // prefixed with its name.
    const QString plainFirst = difference(body, AdminTrafficOverview::TextParser::PlainFirst);
    if (!plainFirst.isEmpty())
        return QStringLiteral("plain scanner first: ") + plainFirst;
    const QString library = difference(body, AdminTrafficOverview::TextParser::LibraryOnly);
    if (!library.isEmpty())
        return QStringLiteral("nlohmann alone: ") + library;
    return {};
}

// A believable answer, as the demo service writes it: its seeded clients and `clients` generated ones
// (those of them that the VPN panels have seen).
QByteArray demoAnswer(int clients) {
    // The generated count is set to zero before reset, then exactly the requested number of
    // clients is added, and traffic is advanced to the current time before the answer text is
    // written, so each call gives a fresh answer of that size.
    demo::DemoStore store;
    store.setGeneratedClientCount(0);
    store.reset();
    store.addGeneratedClients(clients, QDateTime::currentDateTimeUtc());
    const QDateTime now = QDateTime::currentDateTimeUtc();
    store.advanceTraffic(now);
    return demo::trafficAnswerText(store, now);
}

// Every way a value can be written, for the keys whose values the readers take in.
const QList<QByteArray>& oddValues() {
    // Built once and kept. It covers each JSON type, large and tiny numbers, negative zero,
    // exponent forms, strings with escapes and a surrogate pair, empty and nested containers, and
    // objects with a repeated key or with a key the readers also look for.
    static const QList<QByteArray> values = {
        "null",
        "true",
        "false",
        "0",
        "-0",
        "7",
        "-7",
        "1.5",
        "-1.5",
        "2.0",
        "1e300",
        "-1e300",
        "1E2",
        "9007199254740993",
        "-9007199254740993",
        "9223372036854775807",
        "9223372036854775808",
        "-9223372036854775808",
        "-9223372036854775809",
        "18446744073709551615",
        "18446744073709551616",
        "0.1",
        "5e-324",
        R"("")",
        R"("текст")",
        R"("\u0000\u0022\\\/\b\f\n\r\t")",
        "\"\\\"\"",
        R"("\ud83d\ude00")",
        "[]",
        "{}",
        "[1, [2, {\"a\": null}]]",
        R"({"a": 1, "a": 2, "b": [true]})",
        R"({"online_now": true})",
        R"({"b": 2.50, "a": "x"})",
    };
    return values;
}

// The bodies that both readers of the traffic answer must read alike, with their names. Kept out of
// the test class, and without \" in raw strings: moc loses its way in those.
QList<std::pair<QByteArray, QByteArray>> readerCases() {
    // The cases fall into groups: whole answers; blank input and odd white space; values that are
    // not objects; malformed text; wrong types at each place the readers look; repeated keys;
    // escapes; very large and very deep values; and finally every value from oddValues under every
    // key the readers take in.
    QList<std::pair<QByteArray, QByteArray>> cases;
    const auto add = [&](const QByteArray& name, const QByteArray& body) { cases.append({name, body}); };

    add("normal", R"({"summary": {"online_now": 2, "traffic_bytes": 1610612736},
        "generated_at": "2026-03-01T10:00:00Z", "errors": ["Узел A недоступен"],
        "clients": [{"client_id": 7, "full_name": "Анна", "email": "a@x", "online_now": true,
                     "traffic_bytes": 536870912, "last_online_at": "2026-03-01T09:59:00Z",
                     "ip_count": 2, "max_devices": 3},
                    {"client_id": 8, "full_name": null, "email": "b@x", "online_now": false,
                     "traffic_bytes": 0, "last_online_at": null, "ip_count": 0, "max_devices": 1}]})");
    // A demo answer with 600 generated clients gives a long body with many cards.
    add("the demo service's answer", demoAnswer(600));
    add("empty object", "{}");
    add("empty lists", R"({"summary": {}, "errors": [], "clients": []})");
    add("blank", QByteArray());
    add("white space", " \n\t\r ");
    add("vertical tab and form feed only", "\v\f");
    add("object in odd white space", "\v{}\f");
    // A UTF-8 byte order mark ahead of the object; both readers must agree on whether it is
    // accepted.
    add("byte order mark", "\xEF\xBB\xBF{\"errors\": [1]}");
    for (const char* notObject :
         {"[]", "null", "\"x\"", "5", "true", "-1.5e3", "[{\"clients\": []}]", "[[[[]]]]"})
        add(QByteArray("no object: ") + notObject, notObject);
    // These bodies are named as not JSON: unbalanced brackets, trailing commas, a second value
    // after the first, comments, numbers out of double range, a lone surrogate escape, raw control
    // bytes or invalid UTF-8 inside strings, and number forms that JSON forbids. The test itself
    // asks only that both readers agree.
    for (const char* notJson : {"{",
                                "}",
                                "{\"clients\": [",
                                "{\"a\": 1,}",
                                "{\"a\" 1}",
                                "{} x",
                                "{}{}",
                                "[1,]",
                                "nul",
                                "{\"a\": 1e400}",
                                "{\"a\": -1e400}",
                                "/* comment */ {}",
                                "{\"a\": \"\\ud800\"}",
                                "{\"a\": \"\x01\"}",
                                "{\"a\": \"\xC3\x28\"}",
                                "{\"a\": \"\xFF\"}",
                                "{'a': 1}",
                                "{\"a\": 01}",
                                "{\"a\": .5}",
                                "{\"a\": +1}",
                                "{\"a\": NaN}",
                                "{\"a\": Infinity}",
                                "[1] x",
                                "\"x",
                                "{\"clients\": [{\"full_name\": \"\\x\"}]}"})
        add(QByteArray("not JSON: ") + notJson, notJson);
    add("wrong types at the top",
        R"({"summary": [2], "generated_at": 5, "errors": "x", "clients": {"client_id": 7}})");
    add("containers where texts go",
        R"({"summary": {"online_now": {"a": [1, {"b": null}]}, "traffic_bytes": [1]},
        "generated_at": {"t": "2026"}, "errors": [[1, 2], {"node": "b", "x": {}}, null, 3, 1.5, true, "c"],
        "clients": [{"client_id": [1, {"a": 2}]}, {"client_id": {"x": 1}, "ip_count": [1, 2],
                     "max_devices": {"a": {"b": []}}, "full_name": [], "email": {}}]})");
    add("scalars of every type where texts go", R"({"clients": [{"full_name": 5}, {"full_name": 2.50},
        {"full_name": true}, {"full_name": null, "email": false}, {"email": -3}, {"client_id": "abc"},
        {"client_id": true}, {"client_id": false}, {"client_id": null}, {"client_id": 2.0}, {"client_id": -0.5},
        {"ip_count": 1.0, "max_devices": "x"}, {"ip_count": 1e300, "max_devices": -1e300}]})");
    add("flags and numbers of other types", R"({"clients": [{"online_now": 1}, {"online_now": "true"},
        {"online_now": null}, {"online_now": [true]}, {"online_now": {"a": true}}, {"online_now": true},
        {"traffic_bytes": "5"}, {"traffic_bytes": true}, {"traffic_bytes": [5]}, {"traffic_bytes": 1e300},
        {"traffic_bytes": -1e300}, {"traffic_bytes": 18446744073709551615}, {"traffic_bytes": -7},
        {"last_online_at": 5}, {"last_online_at": ["x"]}, {"last_online_at": {}}]})");
    add("ids at the edges", R"({"clients": [{"client_id": 1e300}, {"client_id": -1e300},
        {"client_id": 9007199254740993}, {"client_id": 9223372036854775807},
        {"client_id": 9223372036854775808}, {"client_id": 18446744073709551615},
        {"client_id": 18446744073709551616}, {"client_id": -9223372036854775808},
        {"client_id": -9223372036854775809}, {"client_id": 9.2233720368547758e18},
        {"client_id": -9.2233720368547758e18}, {"client_id": 1.9999}, {"client_id": -1.9999},
        {"client_id": 5e-324}, {"client_id": 0}, {"client_id": -0}, {"client_id": 1E2}]})");
    add("unknown keys at every depth", R"({"x": {"clients": [{"client_id": 1}], "summary": {"online_now": 9}},
        "summary": {"deep": {"online_now": 5, "traffic_bytes": 5}, "online_now": 3, "y": [[{}]]},
        "more": [[{"errors": ["no"]}], {"generated_at": "no"}],
        "clients": [{"extra": {"full_name": "no", "client_id": 99}, "client_id": 2,
                     "more": [[{"email": "z"}]], "email": "e@x", "z": null}],
        "errors": ["yes"], "tail": {"clients": {"clients": []}}})");
    // With a repeated key the tree keeps the last value, so here clients is 5 and errors holds b
    // and c; the text reader must do the same at every depth.
    add("a key twice: the last one counts", R"({"clients": [{"client_id": 1}], "errors": ["a"], "clients": 5,
        "errors": ["b", "c"], "summary": {"online_now": 1, "traffic_bytes": 5}, "summary": {"online_now": 2},
        "generated_at": "x", "generated_at": null})");
    add("a key twice, the other order", R"({"clients": 5, "clients": [{}, {"client_id": 3}], "summary": 7,
        "summary": {"traffic_bytes": 9, "online_now": 1, "online_now": null, "traffic_bytes": "x"},
        "generated_at": [], "generated_at": "2026"})");
    add("a client's key twice", R"({"clients": [{"full_name": "a", "full_name": null, "email": "e"},
        {"client_id": [1], "client_id": 3}, {"client_id": 3, "client_id": {"a": 1, "a": 2, "b": 3}},
        {"client_id": 4, "client_id": null}, {"online_now": true, "online_now": 1},
        {"traffic_bytes": 5, "traffic_bytes": [1], "ip_count": 1, "ip_count": null,
         "max_devices": {"a": 1}, "max_devices": 2, "last_online_at": "t", "last_online_at": 5}]})");
    add("every client element a card",
        R"({"clients": [{"client_id": 1}, 5, null, "x", [], [{"client_id": 2}], {}, true, 1.5]})");
    add("error items in their text form",
        R"({"errors": [{"node": "b"}, 3, null, "c", -0, 2.0, 1e300, [{}], false]})");
    add("escapes and non-ASCII texts",
        R"({"clients": [{"full_name": "\u0000\u001f \u0022q\u0022 \\ \/ \b\f\n\r\t ёЁ \ud83d\ude00 😀",
        "email": "\u00e9\u2028"}], "errors": ["\u0001", {"k\u0000\u0022": "v\n"}]})");
    add("escaped quotes", "{\"clients\": [{\"email\": \"\\\"q\\\"\", \"ip_count\": {\"\\\"\": \"\\\"\"}}]}");
    // Every single backslash becomes an escaped pair, so the string holds 200000 bytes that decode
    // to 100000 backslashes.
    const QByteArray backslashes = QByteArray(100000, '\\').replace("\\", "\\\\");
    add("huge strings", R"({"clients": [{"full_name": ")" + QByteArray(1 << 20, 'x') + R"(", "email": ")" +
                            backslashes + R"("}], "errors": [")" + QByteArray(300000, 'y') + R"("]})");
    // Deep, but not deeper than the stack of a sanitizer build takes: both readers make the text form
    // of such a value with nlohmann's dump, which recurses.
    const QByteArray deep = QByteArray(500, '[') + QByteArray(500, ']');
    // Each deep value nests 500 arrays, and it appears both where text is read and under a key no
    // reader looks at.
    add("deep arrays where texts go",
        R"({"errors": )" + deep + R"(, "clients": [{"ip_count": )" + deep + "}]}");
    add("deep arrays under an unknown key", R"({"x": )" + deep + "}");
    // A value of every kind under every key the readers take in.
    for (const char* key : {"online_now", "traffic_bytes"}) {
        for (const QByteArray& value : oddValues())
            add(QByteArray("summary ") + key + " = " + value,
                R"({"summary": {")" + QByteArray(key) + R"(": )" + value + "}}");
    }
    for (const char* key : {"summary", "generated_at", "errors", "clients"}) {
        for (const QByteArray& value : oddValues())
            add(QByteArray("top ") + key + " = " + value, R"({")" + QByteArray(key) + R"(": )" + value + "}");
    }
    for (const char* key : {"client_id", "full_name", "email", "online_now", "traffic_bytes",
                            "last_online_at", "ip_count", "max_devices"}) {
        for (const QByteArray& value : oddValues())
            add(QByteArray("client ") + key + " = " + value,
                R"({"clients": [{")" + QByteArray(key) + R"(": )" + value + "}]}");
    }
    for (const QByteArray& value : oddValues())
        add("error item " + value, R"({"errors": [)" + value + "]}");
    return cases;
}

// An answer of every kind of value, for cutting anywhere.
QByteArray cutAnswer() {
    // Mixes every kind of value, escapes and multi-byte text, so cutting at each byte ends inside
    // every kind of token, including the middle of a character; one client is not an object, and
    // another's id is out of range.
    return R"({"summary": {"online_now": 2, "traffic_bytes": 1.5e9},
        "generated_at": "2026-03-01T10:00:00Z", "errors": ["Узел \u0022A\u0022", {"n": [1, null]}],
        "clients": [{"client_id": 7, "full_name": "Анна \u00e9", "email": null, "online_now": true,
                     "traffic_bytes": 536870912, "last_online_at": "2026", "ip_count": [1],
                     "max_devices": 3}, 5, {"x": {"y": [true, false]}, "client_id": -1e300}]})";
}

// Good answers for random changes.
QList<QByteArray> mutationSeeds() {
    // Two seeds: a small demo answer and a hand-written one that sets every key once.
    return {
        demoAnswer(4),
        R"({"summary": {"online_now": 1, "traffic_bytes": 2}, "errors": [1, "a"],
            "clients": [{"client_id": 1, "full_name": "a", "email": "b", "online_now": true,
            "traffic_bytes": 3, "last_online_at": "c", "ip_count": 4, "max_devices": 5}]})",
    };
}

} // namespace

class TestAdminTrafficRecords : public QObject {
    Q_OBJECT
private slots:
    // The service is expected to send every key; one that is missing or mistyped never fails the page.
    void overview_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<std::optional<QString>>("onlineNow");
        QTest::addColumn<double>("trafficBytes");
        QTest::addColumn<std::optional<QString>>("generatedAt");
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<int>("clients");
        // none is the empty optional expected for text fields that are absent or of the wrong
        // type.
        const std::optional<QString> none;

        QTest::newRow("good") << QByteArray(R"({"summary": {"online_now": 2, "traffic_bytes": 1610612736},
                                   "generated_at": "2026-03-01T10:00:00Z", "errors": ["Узел A недоступен"],
                                   "clients": [{"client_id": 7}, {"client_id": 8}]})")
                              << std::optional<QString>("2") << 1610612736.0
                              << std::optional<QString>("2026-03-01T10:00:00Z")
                              << QStringList{"Узел A недоступен"} << 2;
        QTest::newRow("empty") << QByteArray("{}") << none << 0.0 << none << QStringList() << 0;
        QTest::newRow("nulls") << QByteArray(R"({"summary": null, "generated_at": null, "errors": null,
                                    "clients": null})")
                               << none << 0.0 << none << QStringList() << 0;
        QTest::newRow("summary without its keys")
            << QByteArray(R"({"summary": {}})") << none << 0.0 << none << QStringList() << 0;
        QTest::newRow("wrong types") << QByteArray(R"({"summary": [2], "generated_at": 5, "errors": "x",
                                          "clients": {"client_id": 7}})")
                                     << none << 0.0 << none << QStringList() << 0;
        // online_now is kept as text, so a string passes through unchanged, while traffic_bytes
        // takes only a number and otherwise falls back to 0.
        QTest::newRow("summary values of other types")
            << QByteArray(R"({"summary": {"online_now": "два", "traffic_bytes": "много"}})")
            << std::optional<QString>("два") << 0.0 << none << QStringList() << 0;
        // traffic_bytes is a double, so even 1e300 is kept as it is.
        QTest::newRow("bytes 1e300 kept as a number")
            << QByteArray(R"({"summary": {"traffic_bytes": 1e300}})") << none << 1e300 << none
            << QStringList() << 0;
        // Error items that are not strings are written as compact JSON, so the object loses its
        // spaces and null becomes the text null.
        QTest::newRow("error items in their text form")
            << QByteArray(R"({"errors": [{"node": "b"}, 3, null, "c"]})") << none << 0.0 << none
            << QStringList{R"({"node":"b"})", "3", "null", "c"} << 0;
        // Every element of clients yields a card, object or not, so four elements give four cards.
        QTest::newRow("every client element a card")
            << QByteArray(R"({"clients": [{"client_id": 1}, 5, null, "x"]})") << none << 0.0 << none
            << QStringList() << 4;
    }
    void overview() {
        QFETCH(QByteArray, json);
        QFETCH(int, clients);
        const AdminTrafficOverview o = AdminTrafficOverview::fromJson(parse(json));
        // QTEST compares with the named column of the current row, so these columns need no
        // QFETCH.
        QTEST(o.onlineNow, "onlineNow");
        QTEST(o.trafficBytes, "trafficBytes");
        QTEST(o.generatedAt, "generatedAt");
        QTEST(o.errors, "errors");
        QCOMPARE(o.clients.size(), clients);
    }

    // The cards are the ones the client reader makes of each element, in order.
    void overviewCards() {
        // Each card must equal what AdminTrafficClient::fromJson makes of its element.
        const Json answer = parse(R"({"clients": [
            {"client_id": 7, "full_name": "Анна", "online_now": true, "traffic_bytes": 536870912},
            {"client_id": 1e300, "email": "e@x"}, 5]})");
        const AdminTrafficOverview o = AdminTrafficOverview::fromJson(answer);
        QCOMPARE(o.clients.size(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(o.clients[i], AdminTrafficClient::fromJson(answer.at("clients").at(i)));
        // 536870912 bytes is half of 1024 cubed, so the line shows 0.50 with the gigabyte label.
        QCOMPARE(o.clients[0].onlineLine(), "Сейчас онлайн · 0.50 ГБ");
        // An id of 1e300 is clamped to the largest qint64.
        QCOMPARE(o.clients[1].clientId, std::numeric_limits<qint64>::max());
        // A card made from a non-object has no id, so its title ends in a dash.
        QCOMPARE(o.clients[2].title, "Клиент #—");
    }

    void overviewRejectsAnythingButAnObject() {
        // Each top-level value other than an object must throw ParseError.
        for (const char* json : {"[]", "null", "\"x\"", "5"})
            QVERIFY_THROWS_EXCEPTION(ParseError, AdminTrafficOverview::fromJson(parse(json)));
    }

    // fromText, which the page's requests use, makes exactly what fromJson makes of the tree that
    // ApiClient would decode from the same bytes: same records, same refusals; with the plain scanner
    // first as with nlohmann's parser alone.
    void textReaderMatchesTreeReader_data() {
        QTest::addColumn<QByteArray>("body");
        // One row for each reader case, named by the case.
        for (const auto& [name, body] : readerCases())
            QTest::newRow(name.constData()) << body;
    }
    void textReaderMatchesTreeReader() {
        QFETCH(QByteArray, body);
        // difference runs both text parser modes and returns the first mismatch, or an empty text
        // when the readers agree.
        const QString diff = difference(body);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    // An answer cut anywhere is refused alike by both readers (and the whole one read alike).
    void textReaderMatchesTreeReaderOnTruncatedAnswers() {
        const QByteArray answer = cutAnswer();
        // Every prefix is tried, from empty to the whole answer, so almost all of them are refused
        // and the full length must be read alike.
        for (qsizetype size = 0; size <= answer.size(); ++size) {
            const QString diff = difference(answer.first(size));
            QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("cut at %1: %2").arg(size).arg(diff)));
        }
        // The demo answer with eight generated clients is cut the same way, byte by byte.
        const QByteArray demo = demoAnswer(8);
        for (qsizetype size = 0; size <= demo.size(); ++size) {
            const QString diff = difference(demo.first(size));
            QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("demo cut at %1: %2").arg(size).arg(diff)));
        }
    }

    // Small random changes to good answers (the fuzz target does this at length): the readers agree.
    void textReaderMatchesTreeReaderOnMutatedAnswers() {
        const QList<QByteArray> seeds = mutationSeeds();
        const QList<QByteArray> pieces = {"{",
                                          "}",
                                          "[",
                                          "]",
                                          ",",
                                          ":",
                                          "\"",
                                          "null",
                                          "true",
                                          "1e300",
                                          "-0",
                                          "\"clients\"",
                                          "\"summary\":",
                                          "\\",
                                          "{\"a\":1}",
                                          "[[]]",
                                          " "};
        // A fixed seed gives the same edits on every run, so a failure can be reproduced.
        QRandomGenerator random(20260301);
        int read = 0;
        // The 4000 runs cycle through the seeds, and each applies one to three edits: remove one
        // to eight bytes, insert a JSON-like piece, or overwrite one byte with any value. Editing
        // stops once the body is empty, since the position is drawn from its size.
        for (int run = 0; run < 4000; ++run) {
            QByteArray body = seeds[run % seeds.size()];
            const int changes = 1 + int(random.bounded(3));
            for (int c = 0; c < changes && !body.isEmpty(); ++c) {
                const qsizetype at = random.bounded(int(body.size()));
                switch (random.bounded(3)) {
                case 0:
                    body.remove(at, 1 + random.bounded(8));
                    break;
                case 1:
                    body.insert(at, pieces[random.bounded(int(pieces.size()))]);
                    break;
                default:
                    // Any of the 256 byte values, including bytes that are not valid UTF-8.
                    body[at] = char(random.bounded(256));
                }
            }
            AdminTrafficOverview ignored;
            // Counts the bodies that the text reader accepts, for the check after the loop.
            read += textReading(body, ignored) == Reading::Read ? 1 : 0;
            const QString diff = difference(body);
            QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("%1\n%2").arg(diff, QString::fromUtf8(body))));
        }
        // The changes leave enough answers readable to compare records, not only refusals.
        QVERIFY2(read > 400, qPrintable(QString::number(read)));
    }

    // History items are read leniently: flags are true only for the literal true, and observed_at
    // is taken only from text. ip_count and max_devices keep any value in text form, a string as
    // it is and other values as compact JSON, so 1e300 becomes 1e+300, 2.0 stays 2.0 and [3] stays
    // [3].
    void historyItem_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<std::optional<QString>>("observedAt");
        QTest::addColumn<bool>("online");
        QTest::addColumn<std::optional<QString>>("ipCount");
        QTest::addColumn<std::optional<QString>>("maxDevices");
        QTest::addColumn<bool>("exceeded");
        const std::optional<QString> none;
        QTest::newRow("good") << QByteArray(R"({"observed_at": "2026-03-01T10:00:00", "online": true,
                                   "ip_count": 4, "max_devices": 3, "exceeded": true})")
                              << std::optional<QString>("2026-03-01T10:00:00") << true
                              << std::optional<QString>("4") << std::optional<QString>("3") << true;
        QTest::newRow("empty") << QByteArray("{}") << none << false << none << none << false;
        QTest::newRow("flags only for true")
            << QByteArray(R"({"online": 1, "exceeded": "true"})") << none << false << none << none << false;
        QTest::newRow("wrong types") << QByteArray(
                                            R"({"observed_at": 5, "ip_count": "4", "max_devices": [3]})")
                                     << none << false << std::optional<QString>("4")
                                     << std::optional<QString>("[3]") << false;
        QTest::newRow("numbers as written")
            << QByteArray(R"({"ip_count": 1e300, "max_devices": 2.0})") << none << false
            << std::optional<QString>("1e+300") << std::optional<QString>("2.0") << false;
    }
    void historyItem() {
        QFETCH(QByteArray, json);
        const AdminTrafficHistoryItem h = AdminTrafficHistoryItem::fromJson(parse(json));
        QTEST(h.observedAt, "observedAt");
        QTEST(h.online, "online");
        QTEST(h.ipCount, "ipCount");
        QTEST(h.maxDevices, "maxDevices");
        QTEST(h.exceeded, "exceeded");
    }

    void historyAnswer() {
        // Each array element becomes an item, in order, and an empty object gives a default item.
        const QList<AdminTrafficHistoryItem> history = AdminApi::trafficHistoryFromAnswer(
            parse(R"({"history": [{"ip_count": 1}, {"ip_count": 2}, {}]})"));
        QCOMPARE(history.size(), 3);
        QCOMPARE(history[0].ipCount, std::optional<QString>("1"));
        QCOMPARE(history[1].ipCount, std::optional<QString>("2"));
        QCOMPARE(history[2], AdminTrafficHistoryItem{});
    }

    // The history answer is strict, unlike the overview: the top must be an object holding a
    // history array, and every item must be an object, or ParseError is thrown.
    void historyAnswerRejects_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("not an object") << QByteArray(R"([{"online": true}])");
        QTest::newRow("history absent") << QByteArray("{}");
        QTest::newRow("history null") << QByteArray(R"({"history": null})");
        QTest::newRow("history an object") << QByteArray(R"({"history": {}})");
        QTest::newRow("an item not an object") << QByteArray(R"({"history": [{}, 1]})");
        QTest::newRow("an item null") << QByteArray(R"({"history": [null]})");
    }
    void historyAnswerRejects() {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(ParseError, AdminApi::trafficHistoryFromAnswer(parse(json)));
    }
};

#include "TestMain.h"
// As in the other test file, the moc include follows because the Q_OBJECT class is declared in
// this .cpp.
ZORVAN_TEST_GUILESS_MAIN(TestAdminTrafficRecords)
#include "tst_admin_traffic_records.moc"
