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
// with the number online now and the traffic of all of them. (The tree's way; trafficAnswerText
// gets the same order its own way.)
struct SeenClients {
    std::vector<const Account*> accounts;
    qint64 online = 0;
    qint64 bytes = 0;
};

SeenClients seenClients(DemoStore& store) {
    // Sorted by keys taken out of the accounts once: the comparisons then stay in one small array.
    struct Entry {
        qint64 bytes;
        const Account* account;
        bool online;
    };
    std::vector<Entry> entries;
    SeenClients seen;
    for (const auto& [id, a] : store.accounts()) {
        if (a.traffic.bytes <= 0 && !a.traffic.lastOnlineAt.isValid())
            continue;
        entries.push_back({a.traffic.bytes, &a, a.traffic.onlineNow});
        seen.online += a.traffic.onlineNow ? 1 : 0;
        seen.bytes += a.traffic.bytes;
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& x, const Entry& y) {
        if (x.online != y.online)
            return x.online;
        return x.bytes > y.bytes;
    });
    seen.accounts.reserve(entries.size());
    for (const Entry& e : entries)
        seen.accounts.push_back(e.account);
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
    // Each client's object is written in the order of the store, where its account is at hand; the
    // objects are then put in the answer's order. Written in the answer's order straight away, every
    // client would be a jump to a far-away account.
    struct Piece {
        qint64 bytes;
        size_t offset;
        quint32 length;
        bool online;
    };
    std::vector<Piece> pieces;
    // Kept from one answer to the next: a new buffer of megabytes costs a page fault every 4 KiB.
    thread_local std::string objects;
    objects.clear();
    objects.reserve(store.accounts().size() * 200); // about 190 bytes a client with a name and an address
    qint64 online = 0, bytes = 0;
    for (const auto& [id, a] : store.accounts()) {
        if (a.traffic.bytes <= 0 && !a.traffic.lastOnlineAt.isValid())
            continue;
        online += a.traffic.onlineNow ? 1 : 0;
        bytes += a.traffic.bytes;
        const size_t offset = objects.size();
        objects += R"({"client_id":)";
        appendInt(objects, a.id);
        objects += R"(,"full_name":)";
        appendTextOrNull(objects, a.fullName);
        objects += R"(,"email":)";
        appendTextOrNull(objects, a.email);
        objects += R"(,"online_now":)";
        appendBool(objects, a.traffic.onlineNow);
        objects += R"(,"traffic_bytes":)";
        appendInt(objects, a.traffic.bytes);
        objects += R"(,"last_online_at":)";
        appendMoment(objects, a.traffic.lastOnlineAt);
        objects += R"(,"ip_count":)";
        appendInt(objects, a.traffic.ipCount);
        objects += R"(,"max_devices":)";
        appendInt(objects, a.subscription.maxDevices);
        objects += '}';
        pieces.push_back({a.traffic.bytes, offset, quint32(objects.size() - offset), a.traffic.onlineNow});
    }
    // The order of seenClients: online ones first, then by traffic, the store's order among equals.
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& x, const Piece& y) {
        if (x.online != y.online)
            return x.online;
        return x.bytes > y.bytes;
    });

    std::string head;
    head += R"({"summary":{"online_now":)";
    appendInt(head, online);
    head += R"(,"traffic_bytes":)";
    appendInt(head, bytes);
    head += R"(},"generated_at":)";
    appendMoment(head, now);
    head += R"(,"errors":[)";
    appendJsonString(head, kUnreachableNode);
    head += R"(],"clients":[)";
    QByteArray out;
    out.reserve(qsizetype(head.size() + objects.size() + pieces.size() + 2));
    out.append(head.data(), qsizetype(head.size()));
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            out.append(',');
        out.append(objects.data() + pieces[i].offset, qsizetype(pieces[i].length));
    }
    out.append("]}");
    return out;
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
