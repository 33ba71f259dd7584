#pragma once

#include "core/json/Json.h"
#include "core/models/AdminTrafficClient.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <string_view>

namespace zorvan {

// The answer of "/admin/traffic", read leniently like its client cards: the service is expected to
// send every key, and one that is missing or of another type shows "—" (or 0.00 ГБ) instead of failing.
struct AdminTrafficOverview {
    std::optional<QString> onlineNow;   // "summary"."online_now" in its text form
    double trafficBytes = 0;            // "summary"."traffic_bytes"; not a finite number: 0
    std::optional<QString> generatedAt; // "generated_at" when it is a text
    QStringList errors;                 // "errors" when it is an array: each item in its text form
    QList<AdminTrafficClient> clients;  // "clients" when it is an array: one card per element

    // Throws ParseError when `answer` is not an object. One pass over the answer's keys; the client
    // cards are read straight from the array's elements.
    static AdminTrafficOverview fromJson(const Json& answer);

    // How the bytes of an answer read (fromText).
    enum class TextReading {
        Read,        // an object: `out` holds the record
        NotAnObject, // JSON, but no object (a blank text counts as null): fromJson would throw
        NotJson,     // not JSON at all
    };
    // Which parser fromText reads with: the plain scanner, handing over to nlohmann's SAX parser any
    // text it does not take (escapes, fractions, a byte order mark, anything that is no JSON), or
    // nlohmann's SAX parser alone (the reference that the tests compare with).
    enum class TextParser { PlainFirst, LibraryOnly };
    // The answer read straight from its bytes, without a JSON tree: the record that fromJson makes of
    // the tree ApiClient would decode from the same bytes (a blank text is null). The one pass of a
    // long answer (20,000 clients) costs the scan and the records, not a tree besides. `out` is reset
    // first and left empty unless Read.
    static TextReading fromText(std::string_view text, AdminTrafficOverview& out,
                                TextParser parser = TextParser::PlainFirst);
    bool operator==(const AdminTrafficOverview&) const = default;
};

} // namespace zorvan
