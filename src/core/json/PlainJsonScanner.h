#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace zorvan {

// How scanPlainJson ended.
enum class PlainScan {
    Done,        // the whole text was plain JSON: every event has been delivered
    Unsupported, // the text is outside plain JSON (or no JSON at all): the events delivered so far
                 // mean nothing, and the text must be read again by nlohmann's parser
};

// A fast scanner for the plain JSON that services write, delivering the events of nlohmann's SAX
// interface (number_float aside). Plain JSON is JSON without string escapes, without numbers that
// have a fraction or an exponent or more than 18 digits, and without a byte order mark. On such a
// text it delivers exactly the events that nlohmann::json::sax_parse delivers (strings and keys as
// views of the text, valid UTF-8 as nlohmann checks it); everything else — including every text that
// is no JSON — ends in Unsupported, so that nlohmann's parser decides, with its own rules and
// messages. The long answers (20,000 clients) spent most of their reading time in nlohmann's lexer.
//
// `Sax` provides: null(), boolean(bool), number_integer(int64), number_unsigned(uint64),
// string(std::string_view), key(std::string_view), start_object(size_t), end_object(),
// start_array(size_t), end_array(); their results are ignored.
template <class Sax> PlainScan scanPlainJson(std::string_view text, Sax& sax) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* const end = p + text.size();

    const auto skipSpace = [&] {
        while (p < end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t'))
            ++p;
    };
    const auto inRange = [&](const unsigned char* at, unsigned char low, unsigned char high) {
        return at < end && *at >= low && *at <= high;
    };
    // A string from after its opening quote; p ends after the closing quote. No escapes, no control
    // characters; UTF-8 well formed as nlohmann's lexer checks it (RFC 3629).
    const auto scanString = [&](std::string_view& out) {
        const unsigned char* const start = p;
        while (p < end) {
            const unsigned char c = *p;
            if (c == '"') {
                out = std::string_view(reinterpret_cast<const char*>(start), size_t(p - start));
                ++p;
                return true;
            }
            if (c < 0x80) {
                if (c < 0x20 || c == '\\')
                    return false;
                ++p;
                continue;
            }
            if (c >= 0xC2 && c <= 0xDF) {
                if (!inRange(p + 1, 0x80, 0xBF))
                    return false;
                p += 2;
            } else if (c >= 0xE0 && c <= 0xEF) {
                const unsigned char low = c == 0xE0 ? 0xA0 : 0x80;
                const unsigned char high = c == 0xED ? 0x9F : 0xBF;
                if (!inRange(p + 1, low, high) || !inRange(p + 2, 0x80, 0xBF))
                    return false;
                p += 3;
            } else if (c >= 0xF0 && c <= 0xF4) {
                const unsigned char low = c == 0xF0 ? 0x90 : 0x80;
                const unsigned char high = c == 0xF4 ? 0x8F : 0xBF;
                if (!inRange(p + 1, low, high) || !inRange(p + 2, 0x80, 0xBF) || !inRange(p + 3, 0x80, 0xBF))
                    return false;
                p += 4;
            } else {
                return false;
            }
        }
        return false; // no closing quote
    };
    const auto isDigit = [](unsigned char c) { return c >= '0' && c <= '9'; };
    // A number: "-"? then "0" or up to 18 digits not starting with "0", not followed by a fraction,
    // an exponent or another digit (those go to nlohmann's lexer, which knows overflow and floats).
    const auto scanNumber = [&] {
        const bool negative = *p == '-';
        if (negative)
            ++p;
        if (p == end || !isDigit(*p))
            return false;
        std::uint64_t value = 0;
        int digits = 0;
        if (*p == '0') {
            ++p;
            digits = 1;
        } else {
            while (p < end && isDigit(*p) && digits < 19) {
                value = value * 10 + std::uint64_t(*p - '0');
                ++p;
                ++digits;
            }
        }
        if (digits > 18 || (p < end && (isDigit(*p) || *p == '.' || *p == 'e' || *p == 'E')))
            return false;
        if (negative)
            sax.number_integer(-std::int64_t(value));
        else
            sax.number_unsigned(value);
        return true;
    };
    const auto literal = [&](std::string_view word) {
        if (size_t(end - p) < word.size() ||
            std::string_view(reinterpret_cast<const char*>(p), word.size()) != word)
            return false;
        p += word.size();
        return true;
    };

    // The containers open, innermost last: true for an object.
    std::vector<bool> open;
    open.reserve(16);
    skipSpace();
    // A value is expected; then either the end of a container, a comma, or the end of the text.
    for (;;) {
        if (p == end)
            return PlainScan::Unsupported;
        const unsigned char c = *p;
        bool opened = false;
        if (c == '{') {
            ++p;
            sax.start_object(std::size_t(-1));
            skipSpace();
            if (p < end && *p == '}') {
                ++p;
                sax.end_object();
            } else {
                open.push_back(true);
                opened = true;
            }
        } else if (c == '[') {
            ++p;
            sax.start_array(std::size_t(-1));
            skipSpace();
            if (p < end && *p == ']') {
                ++p;
                sax.end_array();
            } else {
                open.push_back(false);
                skipSpace();
                continue; // the array's first value
            }
        } else if (c == '"') {
            ++p;
            std::string_view s;
            if (!scanString(s))
                return PlainScan::Unsupported;
            sax.string(s);
        } else if (c == '-' || isDigit(c)) {
            if (!scanNumber())
                return PlainScan::Unsupported;
        } else if (c == 't') {
            if (!literal("true"))
                return PlainScan::Unsupported;
            sax.boolean(true);
        } else if (c == 'f') {
            if (!literal("false"))
                return PlainScan::Unsupported;
            sax.boolean(false);
        } else if (c == 'n') {
            if (!literal("null"))
                return PlainScan::Unsupported;
            sax.null();
        } else {
            return PlainScan::Unsupported;
        }

        // After a value (or an object just opened, which wants its first key).
        for (bool wantKey = opened;;) {
            skipSpace();
            if (wantKey) {
                std::string_view k;
                if (p == end || *p != '"')
                    return PlainScan::Unsupported;
                ++p;
                if (!scanString(k))
                    return PlainScan::Unsupported;
                skipSpace();
                if (p == end || *p != ':')
                    return PlainScan::Unsupported;
                ++p;
                sax.key(k);
                skipSpace();
                break; // the key's value
            }
            if (open.empty()) {
                // The top value is complete: only white space may follow.
                return p == end ? PlainScan::Done : PlainScan::Unsupported;
            }
            if (p == end)
                return PlainScan::Unsupported;
            if (*p == ',') {
                ++p;
                if (open.back()) {
                    wantKey = true;
                    continue;
                }
                skipSpace();
                break; // the array's next value
            }
            if (*p == (open.back() ? '}' : ']')) {
                ++p;
                if (open.back())
                    sax.end_object();
                else
                    sax.end_array();
                open.pop_back();
                continue;
            }
            return PlainScan::Unsupported;
        }
    }
}

} // namespace zorvan
