// The plain JSON scanner takes only texts that nlohmann's parser takes, and delivers exactly its
// events for them; everything else it hands over.
#include "core/json/Json.h"
#include "core/json/PlainJsonScanner.h"

#include "DemoStore.h"
#include "TrafficAnswer.h"

#include <QRandomGenerator>
#include <QTest>

#include <optional>
#include <string>
#include <vector>

using namespace zorvan;

namespace {

using Events = std::vector<std::string>;

// Writes down every event as text, the same way for both parsers.
struct Recorder {
    Events events;

    bool null() { return add("null"); }
    bool boolean(bool value) { return add(value ? "true" : "false"); }
    bool number_integer(Json::number_integer_t value) { return add("integer " + std::to_string(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return add("unsigned " + std::to_string(value)); }
    bool number_float(Json::number_float_t, const Json::string_t& raw) { return add("float " + raw); }
    bool string(Json::string_t& value) { return add("string " + value); }
    bool string(std::string_view value) { return add("string " + std::string(value)); }
    bool binary(Json::binary_t&) { return add("binary"); }
    bool key(Json::string_t& value) { return add("key " + value); }
    bool key(std::string_view value) { return add("key " + std::string(value)); }
    bool start_object(std::size_t size) { return add("{ " + std::to_string(size)); }
    bool end_object() { return add("}"); }
    bool start_array(std::size_t size) { return add("[ " + std::to_string(size)); }
    bool end_array() { return add("]"); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

    bool add(std::string event) {
        events.push_back(std::move(event));
        return true;
    }
};

// nlohmann's events for the text, or nothing when it refuses the text.
std::optional<Events> libraryEvents(const QByteArray& text) {
    Recorder recorder;
    if (!Json::sax_parse(text.constData(), text.constData() + text.size(), &recorder))
        return std::nullopt;
    return recorder.events;
}

// The scanner's events, or nothing when it hands the text over.
std::optional<Events> plainEvents(const QByteArray& text) {
    Recorder recorder;
    if (scanPlainJson(std::string_view(text.constData(), size_t(text.size())), recorder) != PlainScan::Done)
        return std::nullopt;
    return recorder.events;
}

// Empty when the scanner keeps its promise on `text`.
QString broken(const QByteArray& text) {
    const std::optional<Events> plain = plainEvents(text);
    if (!plain)
        return {};
    const std::optional<Events> library = libraryEvents(text);
    if (!library)
        return QStringLiteral("taken by the scanner, refused by nlohmann");
    if (*plain != *library) {
        for (size_t i = 0; i < std::min(plain->size(), library->size()); ++i) {
            if ((*plain)[i] != (*library)[i])
                return QStringLiteral("event %1: %2 / %3")
                    .arg(i)
                    .arg(QString::fromStdString((*plain)[i]), QString::fromStdString((*library)[i]));
        }
        return QStringLiteral("%1 events / %2").arg(plain->size()).arg(library->size());
    }
    return {};
}

QByteArray demoAnswer() {
    demo::DemoStore store;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    store.advanceTraffic(now);
    return demo::trafficAnswerText(store, now);
}

// Plain JSON of every kind, which the scanner must take.
QList<QByteArray> plainTexts() {
    return {
        "{}",
        "[]",
        "0",
        "-0",
        "7",
        "-7",
        "999999999999999999",
        "-999999999999999999",
        "true",
        "false",
        "null",
        "\"\"",
        "\"текст 😀 \x7f ~\"",
        " \t\r\n{ \"a\" : [ 1 , -2 , \"x\" , true , false , null , { } , [ ] ] } \n",
        R"({"a": {"b": {"c": [[[{"d": "e"}]]]}}, "a": 2, "": ""})",
        R"([{"client_id": 7, "full_name": "Анна", "email": null, "online_now": true}])",
        "\"\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xF0\x90\x80\x80\xF4\x8F\xBF\xBF\"",
        demoAnswer(),
    };
}

// Texts outside plain JSON, many of them no JSON at all: the scanner hands them over.
QList<QByteArray> otherTexts() {
    return {
        "",
        " ",
        "{",
        "[1,]",
        R"({"a":1,})",
        R"({"a" 1})",
        "{} x",
        "{}{}",
        "nul",
        "nulls",
        "tru",
        "01",
        "-",
        "-01",
        "1.5",
        "1e3",
        "1E3",
        "-0.0",
        "1234567890123456789",
        "18446744073709551616",
        "\"a\\\"b\"",
        "\"\\u0041\"",
        R"({"k\n": 1})",
        "\"\x01\"",
        "\"\x1f\"",
        "\"\xC0\x80\"",
        "\"\xC1\xBF\"",
        "\"\xE0\x9F\xBF\"",
        "\"\xED\xA0\x80\"",
        "\"\xF0\x8F\xBF\xBF\"",
        "\"\xF4\x90\x80\x80\"",
        "\"\xF5\x80\x80\x80\"",
        "\"\xFF\"",
        "\"\xC3\"",
        "\"open",
        "\xEF\xBB\xBF{}",
        "\v{}",
        "/* */ {}",
        "{'a': 1}",
        "[1 2]",
        R"({"a": 1 "b": 2})",
        "{]",
        "[}",
        "NaN",
        "+1",
        ".5",
    };
}

} // namespace

class TestPlainJsonScanner : public QObject {
    Q_OBJECT
private slots:
    void takesPlainJsonWithTheLibrarysEvents() {
        for (const QByteArray& text : plainTexts()) {
            QVERIFY2(plainEvents(text), text.left(200).constData());
            const QString problem = broken(text);
            QVERIFY2(problem.isEmpty(),
                     qPrintable(problem + QStringLiteral(": ") + QString::fromUtf8(text.left(200))));
        }
    }

    void handsEverythingElseOver() {
        for (const QByteArray& text : otherTexts())
            QVERIFY2(!plainEvents(text), text.constData());
    }

    // Sequences of one to four bytes after each possible lead byte, with continuation bytes at the
    // edges of every range: the scanner takes a string exactly when nlohmann's lexer does.
    void checksUtf8AsTheLibraryDoes() {
        const QList<unsigned char> seconds = {0x00, 0x20, 0x41, 0x7f, 0x80, 0x8f,
                                              0x90, 0x9f, 0xa0, 0xbf, 0xc0, 0xff};
        for (int lead = 0x80; lead <= 0xff; ++lead) {
            for (unsigned char second : seconds) {
                for (unsigned char third : {0x41, 0x80, 0xbf, 0xc0}) {
                    for (unsigned char fourth : {0x41, 0x80, 0xbf}) {
                        for (int length = 1; length <= 4; ++length) {
                            QByteArray text = "\"";
                            const unsigned char bytes[] = {(unsigned char)lead, second, third, fourth};
                            text.append(reinterpret_cast<const char*>(bytes), length);
                            text += '"';
                            QVERIFY2(bool(plainEvents(text)) == bool(libraryEvents(text)),
                                     text.toHex().constData());
                            const QString problem = broken(text);
                            QVERIFY2(problem.isEmpty(),
                                     qPrintable(problem + QString::fromLatin1(text.toHex())));
                        }
                    }
                }
            }
        }
    }

    // Random changes to plain texts: whatever the scanner takes, nlohmann takes with the same events.
    void keepsItsPromiseOnChangedTexts() {
        const QList<QByteArray> seeds = plainTexts();
        const QList<QByteArray> pieces = {"{",    "}",    "[",    "]",        ",",        ":",   "\"",
                                          "null", "true", "-",    "0",        "9",        ".",   "e",
                                          "\\",   " ",    "\xD0", "\xD0\x90", "\xF0\x9F", "\x01"};
        QRandomGenerator random(20260302);
        int taken = 0;
        for (int run = 0; run < 20000; ++run) {
            QByteArray text = seeds[run % (seeds.size() - 1)]; // the demo answer is long: left out here
            const int changes = 1 + int(random.bounded(3));
            for (int c = 0; c < changes; ++c) {
                const qsizetype at = text.isEmpty() ? 0 : random.bounded(int(text.size()));
                switch (random.bounded(3)) {
                case 0:
                    text.remove(at, 1 + random.bounded(4));
                    break;
                case 1:
                    text.insert(at, pieces[random.bounded(int(pieces.size()))]);
                    break;
                default:
                    if (!text.isEmpty())
                        text[at] = char(random.bounded(256));
                }
            }
            taken += plainEvents(text) ? 1 : 0;
            const QString problem = broken(text);
            QVERIFY2(problem.isEmpty(),
                     qPrintable(problem + QStringLiteral(": ") + QString::fromLatin1(text.toHex())));
        }
        QVERIFY2(taken > 1000, qPrintable(QString::number(taken))); // enough taken texts to compare events
    }
};

#include "TestMain.h"
ZORVAN_TEST_GUILESS_MAIN(TestPlainJsonScanner)
#include "tst_plain_json_scanner.moc"
