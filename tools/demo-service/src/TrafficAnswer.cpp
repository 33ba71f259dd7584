#include "TrafficAnswer.h"

#include "DemoStore.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace zorvan::demo {

namespace {

const char* const kUnreachableNode =
    "Узел tr-ist (Стамбул): панель не ответила за 10 с, данные узла не учтены";

// The clients the panels have seen (traffic used or ever online), online ones first, then by traffic;
// with the number online now and the traffic of all of them.
struct SeenClients {
    std::vector<const Account*> accounts;
    qint64 online = 0;
    qint64 bytes = 0;
};

SeenClients seenClients(DemoStore& store) {
    SeenClients seen;
    for (const auto& [id, a] : store.accounts()) {
        if (a.traffic.bytes <= 0 && !a.traffic.lastOnlineAt.isValid())
            continue;
        seen.accounts.push_back(&a);
        seen.online += a.traffic.onlineNow ? 1 : 0;
        seen.bytes += a.traffic.bytes;
    }
    std::stable_sort(seen.accounts.begin(), seen.accounts.end(), [](const Account* x, const Account* y) {
        if (x->traffic.onlineNow != y->traffic.onlineNow)
            return x->traffic.onlineNow;
        return x->traffic.bytes > y->traffic.bytes;
    });
    return seen;
}

void appendInt(std::string& out, qint64 value) {
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    out.append(text, size_t(end - text));
}

void appendBool(std::string& out, bool value) {
    out += value ? "true" : "false";
}

// A text that is null when empty, as the tree writes names and addresses.
void appendTextOrNull(std::string& out, const QString& text) {
    if (text.isEmpty()) {
        out += "null";
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    appendJsonString(out, std::string_view(utf8.constData(), size_t(utf8.size())));
}

void appendMoment(std::string& out, const QDateTime& t) {
    char text[32];
    const int n = isoUtcText(t, text);
    if (n == 0) {
        out += "null";
        return;
    }
    // The moment's characters never need escaping.
    out += '"';
    out.append(text, size_t(n));
    out += '"';
}

} // namespace

void appendJsonString(std::string& out, std::string_view utf8) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    size_t plain = 0; // start of the run of characters copied as they are
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(utf8.data() + plain, i - plain);
        plain = i + 1;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default: {
            const char escape[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
            out.append(escape, sizeof escape);
        }
        }
    }
    out.append(utf8.data() + plain, utf8.size() - plain);
    out += '"';
}

QByteArray trafficAnswerText(DemoStore& store, const QDateTime& now) {
    const SeenClients seen = seenClients(store);
    std::string out;
    // About 190 bytes a client with a name and an address.
    out.reserve(512 + seen.accounts.size() * 200);
    out += R"({"summary":{"online_now":)";
    appendInt(out, seen.online);
    out += R"(,"traffic_bytes":)";
    appendInt(out, seen.bytes);
    out += R"(},"generated_at":)";
    appendMoment(out, now);
    out += R"(,"errors":[)";
    appendJsonString(out, kUnreachableNode);
    out += R"(],"clients":[)";
    bool first = true;
    for (const Account* a : seen.accounts) {
        if (!first)
            out += ',';
        first = false;
        out += R"({"client_id":)";
        appendInt(out, a->id);
        out += R"(,"full_name":)";
        appendTextOrNull(out, a->fullName);
        out += R"(,"email":)";
        appendTextOrNull(out, a->email);
        out += R"(,"online_now":)";
        appendBool(out, a->traffic.onlineNow);
        out += R"(,"traffic_bytes":)";
        appendInt(out, a->traffic.bytes);
        out += R"(,"last_online_at":)";
        appendMoment(out, a->traffic.lastOnlineAt);
        out += R"(,"ip_count":)";
        appendInt(out, a->traffic.ipCount);
        out += R"(,"max_devices":)";
        appendInt(out, a->subscription.maxDevices);
        out += '}';
    }
    out += "]}";
    return QByteArray(out.data(), qsizetype(out.size()));
}

Json trafficAnswerJson(DemoStore& store, const QDateTime& now) {
    const SeenClients seen = seenClients(store);
    Json clients = Json::array();
    for (const Account* a : seen.accounts) {
        clients.push_back(
            Json{{"client_id", a->id},
                 {"full_name", a->fullName.isEmpty() ? Json(nullptr) : Json(toStd(a->fullName))},
                 {"email", a->email.isEmpty() ? Json(nullptr) : Json(toStd(a->email))},
                 {"online_now", a->traffic.onlineNow},
                 {"traffic_bytes", a->traffic.bytes},
                 {"last_online_at", isoUtc(a->traffic.lastOnlineAt)},
                 {"ip_count", a->traffic.ipCount},
                 {"max_devices", a->subscription.maxDevices}});
    }
    return Json{{"summary", {{"online_now", seen.online}, {"traffic_bytes", seen.bytes}}},
                {"generated_at", isoUtc(now)},
                {"errors", Json::array({kUnreachableNode})},
                {"clients", std::move(clients)}};
}

} // namespace zorvan::demo
