#pragma once

#include "core/api/ApiError.h"
#include "core/json/Json.h"

#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

// Shared by the fuzz targets: the input as the client receives it, and the failures a reader may
// raise. Any other exception escapes the target and libFuzzer reports it as a crash.
namespace zorvan::fuzz {

inline QByteArray bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The answer body decoded the way ApiClient decodes it: nothing for a body that is not JSON, null for
// an empty one.
inline std::optional<Json> answer(const QByteArray& body) {
    if (body.trimmed().isEmpty())
        return Json();
    Json json = Json::parse(body.begin(), body.end(), nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded())
        return std::nullopt;
    return json;
}

// Calls `check` with the decoded answer when the input is JSON at all (anything else is refused by
// the client before any reader sees it).
template <typename F> int onAnswer(const uint8_t* data, size_t size, F&& check) {
    if (const auto json = answer(bytes(data, size)))
        check(*json);
    return 0;
}

// Several answers in one input, separated by a line "--" (the seeds are written that way).
inline QList<QByteArray> parts(const QByteArray& input, int count) {
    QList<QByteArray> result = input.split('\n');
    QList<QByteArray> out(count);
    int index = 0;
    for (const QByteArray& line : result) {
        if (line == "--" && index + 1 < count) {
            ++index;
            continue;
        }
        out[index] += line;
        out[index] += '\n';
    }
    return out;
}

// Runs a reader; the failures of the record conventions are expected outcomes.
template <typename F> bool readsOrRejects(F&& reader) {
    try {
        reader();
        return true;
    } catch (const ParseError&) {
    } catch (const StateError&) {
    } catch (const HttpError&) {
    }
    return false;
}

// A broken property: stop here so that libFuzzer keeps the input.
[[noreturn]] inline void violated(const char* what) {
    fprintf(stderr, "property violated: %s\n", what);
    abort();
}

} // namespace zorvan::fuzz
