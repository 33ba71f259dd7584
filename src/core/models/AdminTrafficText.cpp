// AdminTrafficOverview::fromText: the traffic answer read from its bytes straight into the records,
// by the events of a SAX parser: the plain scanner (core/json/PlainJsonScanner.h) for the plain JSON
// that services write, nlohmann's SAX parser for everything else. The rules are fromJson's
// (AdminTrafficOverview.cpp, AdminTrafficClient.cpp) applied to the tree that ApiClient would decode from the
// same bytes; the tests and the admin fuzz target feed both readers the same bytes and compare what they
// make.
//
// What the tree would have done, and how the events reproduce it:
// - a key met twice in one object keeps its last value (the tree's object overwrites): every field is
//   reset when its key comes again, then read anew;
// - a null is an absent key; a value of another type is read as fromJson reads it (text forms,
//   numbers as 0, flags only for true);
// - the text form of an array or object is its JSON text as the tree dumps it: such a value is built
//   into a small tree (nlohmann's own DOM builder) and dumped; everything else under an unknown key,
//   at whatever depth, is skipped without building anything.
#include "core/json/PlainJsonScanner.h"
#include "core/models/AdminTrafficOverview.h"

#include <QByteArrayView>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace zorvan {

namespace {

QString fromUtf8(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

// The text form of one scalar (AdminTrafficClient::textForm on the tree's value).
QString integerText(qint64 value) {
    return QString::number(value);
}
QString unsignedText(quint64 value) {
    return QString::number(value);
}
QString floatText(double value) {
    return toQString(Json(value).dump());
}
QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// JsonReader::truncate on a float: cut toward zero, clamped to the integer range.
qint64 truncateFloat(double value) {
    const double d = std::trunc(value);
    if (d >= double(std::numeric_limits<qint64>::max()))
        return std::numeric_limits<qint64>::max();
    if (d <= double(std::numeric_limits<qint64>::min()))
        return std::numeric_limits<qint64>::min();
    return qint64(d);
}

// A number as AdminTrafficClient::number reads it: not finite gives 0.
double finiteOrZero(double value) {
    return std::isfinite(value) ? value : 0.0;
}

// The "client_id" of a card: the number for the record, and its text form for the title, made only
// when the title needs it (a client without a name and an address).
struct ClientIdValue {
    enum class Kind : quint8 { None, Integer, Unsigned, Text } kind = Kind::None;
    qint64 integer = 0;
    quint64 unsignedValue = 0;
    QString text;

    std::optional<QString> textForm() const {
        switch (kind) {
        case Kind::None:
            return std::nullopt;
        case Kind::Integer:
            return integerText(integer);
        case Kind::Unsigned:
            return unsignedText(unsignedValue);
        case Kind::Text:
            return text;
        }
        return std::nullopt;
    }
};

// One client object as read so far; made into its card at the end of the object.
struct ClientFields {
    std::optional<qint64> clientId;
    ClientIdValue idText;
    std::optional<QString> fullName;
    std::optional<QString> email;
    bool onlineNow = false;
    double trafficBytes = 0;
    std::optional<QString> lastOnlineAt;
    std::optional<QString> ipCount;
    std::optional<QString> maxDevices;

    AdminTrafficClient card() {
        AdminTrafficClient c;
        c.clientId = clientId;
        if (fullName)
            c.title = std::move(*fullName);
        else if (email)
            c.title = std::move(*email);
        else
            c.title = QStringLiteral("Клиент #") + idText.textForm().value_or(QStringLiteral("—"));
        c.onlineNow = onlineNow;
        c.trafficBytes = trafficBytes;
        c.lastOnlineAt = std::move(lastOnlineAt);
        c.ipCount = ipCount ? std::move(*ipCount) : QStringLiteral("—");
        c.maxDevices = maxDevices ? std::move(*maxDevices) : QStringLiteral("—");
        return c;
    }
};

// Where the next value goes.
enum class Slot : quint8 {
    Ignored,       // an unknown key: the value is skipped
    Summary,       // top "summary"
    GeneratedAt,   // top "generated_at"
    Errors,        // top "errors"
    Clients,       // top "clients"
    SummaryOnline, // "summary"."online_now": text form
    SummaryBytes,  // "summary"."traffic_bytes": number
    ErrorItem,     // an item of "errors": text form, "null" for null
    ClientElement, // an element of "clients": a card
    ClientId,      // number and text form
    FullName,      // text form
    Email,         // text form
    ClientOnline,  // flag
    ClientBytes,   // number
    LastOnlineAt,  // text only
    IpCount,       // text form
    MaxDevices,    // text form
};

// The containers the reader is inside (not counting skipped or captured ones).
enum class Frame : quint8 { Top, Summary, Errors, Clients, Client };

class TrafficSax {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    // `textSize`: the size of the whole answer, for a guess of how many cards it holds.
    TrafficSax(AdminTrafficOverview& out, size_t textSize) : m_out(out), m_textSize(textSize) {}

    bool notAnObject() const { return m_notAnObject; }

    // --- scalars
    bool null() {
        if (forwarded([&](auto& dom) { return dom.null(); }))
            return true;
        scalar(Scalar::Null);
        return true;
    }
    bool boolean(bool value) {
        if (forwarded([&](auto& dom) { return dom.boolean(value); }))
            return true;
        m_bool = value;
        scalar(Scalar::Bool);
        return true;
    }
    bool number_integer(number_integer_t value) {
        if (forwarded([&](auto& dom) { return dom.number_integer(value); }))
            return true;
        m_integer = value;
        scalar(Scalar::Integer);
        return true;
    }
    bool number_unsigned(number_unsigned_t value) {
        if (forwarded([&](auto& dom) { return dom.number_unsigned(value); }))
            return true;
        m_unsigned = value;
        scalar(Scalar::Unsigned);
        return true;
    }
    bool number_float(number_float_t value, const string_t& raw) {
        if (forwarded([&](auto& dom) { return dom.number_float(value, raw); }))
            return true;
        m_float = value;
        scalar(Scalar::Float);
        return true;
    }
    bool string(string_t& value) { // nlohmann's parser
        if (forwarded([&](auto& dom) { return dom.string(value); }))
            return true;
        m_string = value;
        scalar(Scalar::String);
        return true;
    }
    bool string(std::string_view value) { // the plain scanner
        if (forwarded([&](auto& dom) {
                string_t copy(value);
                return dom.string(copy);
            }))
            return true;
        m_string = value;
        scalar(Scalar::String);
        return true;
    }
    bool binary(binary_t&) { return true; } // never produced by the JSON parser

    // --- containers
    bool start_object(std::size_t) { return start(/*object=*/true); }
    bool start_array(std::size_t) { return start(/*object=*/false); }
    bool end_object() { return end(/*object=*/true); }
    bool end_array() { return end(/*object=*/false); }

    bool key(string_t& key) { // nlohmann's parser
        if (m_captureDepth > 0 && m_skipDepth == 0)
            return m_capture->key(key);
        return onKey(key);
    }
    bool key(std::string_view key) { // the plain scanner
        if (m_captureDepth > 0 && m_skipDepth == 0) {
            string_t copy(key);
            return m_capture->key(copy);
        }
        return onKey(key);
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
    enum class Scalar : quint8 { Null, Bool, Integer, Unsigned, Float, String };

    bool onKey(std::string_view key) {
        if (m_skipDepth > 0)
            return true;
        switch (m_frames.back()) {
        case Frame::Top:
            m_slot = key == "summary"        ? Slot::Summary
                     : key == "generated_at" ? Slot::GeneratedAt
                     : key == "errors"       ? Slot::Errors
                     : key == "clients"      ? Slot::Clients
                                             : Slot::Ignored;
            break;
        case Frame::Summary:
            m_slot = key == "online_now"      ? Slot::SummaryOnline
                     : key == "traffic_bytes" ? Slot::SummaryBytes
                                              : Slot::Ignored;
            break;
        case Frame::Client:
            m_slot = clientSlot(key);
            break;
        case Frame::Errors:
        case Frame::Clients:
            break; // arrays have no keys
        }
        return true;
    }

    static Slot clientSlot(std::string_view key) {
        switch (key.size()) {
        case 5:
            return key == "email" ? Slot::Email : Slot::Ignored;
        case 8:
            return key == "ip_count" ? Slot::IpCount : Slot::Ignored;
        case 9:
            return key == "client_id" ? Slot::ClientId : key == "full_name" ? Slot::FullName : Slot::Ignored;
        case 10:
            return key == "online_now" ? Slot::ClientOnline : Slot::Ignored;
        case 11:
            return key == "max_devices" ? Slot::MaxDevices : Slot::Ignored;
        case 13:
            return key == "traffic_bytes" ? Slot::ClientBytes : Slot::Ignored;
        case 14:
            return key == "last_online_at" ? Slot::LastOnlineAt : Slot::Ignored;
        default:
            return Slot::Ignored;
        }
    }

    // Inside a skipped value nothing is kept; inside a captured one every event goes to its tree.
    template <typename F> bool forwarded(F&& event) {
        if (m_skipDepth > 0)
            return true;
        if (m_captureDepth > 0) {
            event(*m_capture);
            return true;
        }
        return false;
    }

    // The slot of the value that comes now: an element's slot inside arrays, else the last key's.
    Slot currentSlot() const {
        switch (m_frames.empty() ? Frame::Top : m_frames.back()) {
        case Frame::Errors:
            return Slot::ErrorItem;
        case Frame::Clients:
            return Slot::ClientElement;
        default:
            return m_slot;
        }
    }

    // The text form of the scalar just met; nothing for null.
    std::optional<QString> scalarText(Scalar kind) const {
        switch (kind) {
        case Scalar::Null:
            return std::nullopt;
        case Scalar::Bool:
            return boolText(m_bool);
        case Scalar::Integer:
            return integerText(m_integer);
        case Scalar::Unsigned:
            return unsignedText(m_unsigned);
        case Scalar::Float:
            return floatText(m_float);
        case Scalar::String:
            return fromUtf8(m_string);
        }
        return std::nullopt;
    }

    double scalarNumber(Scalar kind) const {
        switch (kind) {
        case Scalar::Integer:
            return double(m_integer);
        case Scalar::Unsigned:
            return double(m_unsigned);
        case Scalar::Float:
            return finiteOrZero(m_float);
        default:
            return 0.0;
        }
    }

    void resetSummary() {
        m_out.onlineNow.reset();
        m_out.trafficBytes = 0;
    }

    // A scalar in the current slot.
    void scalar(Scalar kind) {
        if (m_frames.empty()) { // the answer itself is no container
            m_notAnObject = true;
            return;
        }
        switch (currentSlot()) {
        case Slot::Ignored:
            return;
        case Slot::Summary:
            resetSummary();
            return;
        case Slot::GeneratedAt:
            m_out.generatedAt =
                kind == Scalar::String ? std::optional<QString>(fromUtf8(m_string)) : std::nullopt;
            return;
        case Slot::Errors:
            m_out.errors.clear();
            return;
        case Slot::Clients:
            m_out.clients.clear();
            return;
        case Slot::SummaryOnline:
            m_out.onlineNow = scalarText(kind);
            return;
        case Slot::SummaryBytes:
            m_out.trafficBytes = scalarNumber(kind);
            return;
        case Slot::ErrorItem:
            m_out.errors << scalarText(kind).value_or(QStringLiteral("null"));
            return;
        case Slot::ClientElement:
            m_out.clients.append(ClientFields().card());
            return;
        case Slot::ClientId:
            m_client.clientId.reset();
            m_client.idText = {};
            switch (kind) {
            case Scalar::Null:
                break;
            case Scalar::Integer:
                m_client.clientId = m_integer;
                m_client.idText.kind = ClientIdValue::Kind::Integer;
                m_client.idText.integer = m_integer;
                break;
            case Scalar::Unsigned:
                m_client.clientId =
                    qint64(std::min<quint64>(m_unsigned, quint64(std::numeric_limits<qint64>::max())));
                m_client.idText.kind = ClientIdValue::Kind::Unsigned;
                m_client.idText.unsignedValue = m_unsigned;
                break;
            case Scalar::Float:
                m_client.clientId = truncateFloat(m_float);
                m_client.idText.kind = ClientIdValue::Kind::Text;
                m_client.idText.text = floatText(m_float);
                break;
            case Scalar::Bool:
            case Scalar::String:
                m_client.idText.kind = ClientIdValue::Kind::Text;
                m_client.idText.text = *scalarText(kind);
                break;
            }
            return;
        case Slot::FullName:
            m_client.fullName = scalarText(kind);
            return;
        case Slot::Email:
            m_client.email = scalarText(kind);
            return;
        case Slot::ClientOnline:
            m_client.onlineNow = kind == Scalar::Bool && m_bool;
            return;
        case Slot::ClientBytes:
            m_client.trafficBytes = scalarNumber(kind);
            return;
        case Slot::LastOnlineAt:
            m_client.lastOnlineAt =
                kind == Scalar::String ? std::optional<QString>(fromUtf8(m_string)) : std::nullopt;
            return;
        case Slot::IpCount:
            m_client.ipCount = scalarText(kind);
            return;
        case Slot::MaxDevices:
            m_client.maxDevices = scalarText(kind);
            return;
        }
    }

    void skip() { m_skipDepth = 1; }

    // Builds the array or object that starts now into a tree, for its text form in `target`.
    void capture(bool object, std::optional<QString>* target, ClientIdValue* idTarget = nullptr,
                 bool errorItem = false) {
        m_captured = Json();
        m_capture.emplace(m_captured, /*allow_exceptions=*/false);
        m_captureTarget = target;
        m_captureIdTarget = idTarget;
        m_captureErrorItem = errorItem;
        m_captureDepth = 1;
        if (object)
            m_capture->start_object(std::size_t(-1));
        else
            m_capture->start_array(std::size_t(-1));
    }

    void captured() {
        QString text = toQString(m_captured.dump());
        if (m_captureTarget)
            *m_captureTarget = std::move(text);
        else if (m_captureIdTarget) {
            m_captureIdTarget->kind = ClientIdValue::Kind::Text;
            m_captureIdTarget->text = std::move(text);
        } else if (m_captureErrorItem)
            m_out.errors << std::move(text);
        m_capture.reset();
        m_captured = Json();
    }

    bool start(bool object) {
        if (m_skipDepth > 0) {
            ++m_skipDepth;
            return true;
        }
        if (m_captureDepth > 0) {
            ++m_captureDepth;
            return object ? m_capture->start_object(std::size_t(-1))
                          : m_capture->start_array(std::size_t(-1));
        }
        if (m_frames.empty()) {
            if (object) {
                m_frames.push_back(Frame::Top);
                m_slot = Slot::Ignored;
            } else {
                m_notAnObject = true;
                skip();
            }
            return true;
        }
        switch (currentSlot()) {
        case Slot::Ignored:
            skip();
            break;
        case Slot::Summary:
            resetSummary();
            if (object) {
                m_frames.push_back(Frame::Summary);
                m_slot = Slot::Ignored;
            } else {
                skip();
            }
            break;
        case Slot::GeneratedAt:
            m_out.generatedAt.reset();
            skip();
            break;
        case Slot::Errors:
            m_out.errors.clear();
            if (object)
                skip();
            else
                m_frames.push_back(Frame::Errors);
            break;
        case Slot::Clients:
            m_out.clients.clear();
            if (object) {
                skip();
            } else {
                m_frames.push_back(Frame::Clients);
                // The service writes about 190 bytes a client: room for the cards at once saves
                // growing the list (and its pages) many times over.
                m_out.clients.reserve(qsizetype(std::min<size_t>(m_textSize / 160, 1 << 20)));
            }
            break;
        case Slot::SummaryOnline:
            capture(object, &m_out.onlineNow);
            break;
        case Slot::SummaryBytes:
            m_out.trafficBytes = 0;
            skip();
            break;
        case Slot::ErrorItem:
            capture(object, nullptr, nullptr, /*errorItem=*/true);
            break;
        case Slot::ClientElement:
            if (object) {
                m_client = ClientFields();
                m_frames.push_back(Frame::Client);
                m_slot = Slot::Ignored;
            } else {
                m_out.clients.append(ClientFields().card());
                skip();
            }
            break;
        case Slot::ClientId:
            m_client.clientId.reset();
            m_client.idText = {};
            capture(object, nullptr, &m_client.idText);
            break;
        case Slot::FullName:
            capture(object, &m_client.fullName);
            break;
        case Slot::Email:
            capture(object, &m_client.email);
            break;
        case Slot::ClientOnline:
            m_client.onlineNow = false;
            skip();
            break;
        case Slot::ClientBytes:
            m_client.trafficBytes = 0;
            skip();
            break;
        case Slot::LastOnlineAt:
            m_client.lastOnlineAt.reset();
            skip();
            break;
        case Slot::IpCount:
            capture(object, &m_client.ipCount);
            break;
        case Slot::MaxDevices:
            capture(object, &m_client.maxDevices);
            break;
        }
        return true;
    }

    bool end(bool object) {
        if (m_skipDepth > 0) {
            --m_skipDepth;
            return true;
        }
        if (m_captureDepth > 0) {
            if (object)
                m_capture->end_object();
            else
                m_capture->end_array();
            if (--m_captureDepth == 0)
                captured();
            return true;
        }
        const Frame frame = m_frames.back();
        m_frames.pop_back();
        if (frame == Frame::Client)
            m_out.clients.append(m_client.card());
        // Back in an object, the key of the value that just ended is used up.
        m_slot = Slot::Ignored;
        return true;
    }

    AdminTrafficOverview& m_out;
    size_t m_textSize;
    std::vector<Frame> m_frames;
    Slot m_slot = Slot::Ignored;
    bool m_notAnObject = false;
    int m_skipDepth = 0;

    // The scalar just met.
    bool m_bool = false;
    qint64 m_integer = 0;
    quint64 m_unsigned = 0;
    double m_float = 0;
    std::string_view m_string;

    ClientFields m_client;

    // An array or object whose text form is wanted, built as the tree builds it.
    int m_captureDepth = 0;
    Json m_captured;
    std::optional<nlohmann::detail::json_sax_dom_parser<Json>> m_capture;
    std::optional<QString>* m_captureTarget = nullptr;
    ClientIdValue* m_captureIdTarget = nullptr;
    bool m_captureErrorItem = false;
};

} // namespace

AdminTrafficOverview::TextReading
AdminTrafficOverview::fromText(std::string_view text, AdminTrafficOverview& out, TextParser parser) {
    out = AdminTrafficOverview();
    // ApiClient takes a blank body (ASCII white space, as QByteArray::trimmed sees it) for null.
    if (QByteArrayView(text.data(), qsizetype(text.size())).trimmed().isEmpty())
        return TextReading::NotAnObject;
    bool json = false;
    bool notAnObject = false;
    if (parser == TextParser::PlainFirst) {
        TrafficSax sax(out, text.size());
        if (scanPlainJson(text, sax) == PlainScan::Done) {
            json = true;
            notAnObject = sax.notAnObject();
        } else {
            out = AdminTrafficOverview(); // what the scanner read so far counts for nothing
        }
    }
    if (!json) {
        TrafficSax sax(out, text.size());
        if (!Json::sax_parse(text.data(), text.data() + text.size(), &sax)) {
            out = AdminTrafficOverview();
            return TextReading::NotJson;
        }
        notAnObject = sax.notAnObject();
    }
    if (notAnObject) {
        out = AdminTrafficOverview();
        return TextReading::NotAnObject;
    }
    return TextReading::Read;
}

} // namespace zorvan
