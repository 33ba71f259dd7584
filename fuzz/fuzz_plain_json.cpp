// The plain JSON scanner (core/json/PlainJsonScanner.h): whatever text it takes, nlohmann's parser
// takes too, with exactly the same events; everything else it hands over.
#include "FuzzInput.h"

#include "core/json/PlainJsonScanner.h"

#include <optional>
#include <string>
#include <vector>

using namespace zorvan;

namespace {

using Events = std::vector<std::string>;

// Turns each parser event into one line of text, so the scanner's and nlohmann's event sequences
// can be compared as string vectors; string and key each take both forms a caller may pass.
struct Recorder {
    Events events;

    bool null() { return add("null"); }
    bool boolean(bool value) { return add(value ? "true" : "false"); }
    bool number_integer(Json::number_integer_t value) { return add("integer " + std::to_string(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return add("unsigned " + std::to_string(value)); }
    // The raw text is recorded, not the parsed value, so two spellings of the same number stay
    // different events.
    bool number_float(Json::number_float_t, const Json::string_t& raw) { return add("float " + raw); }
    bool string(Json::string_t& value) { return add("string " + value); }
    bool string(std::string_view value) { return add("string " + std::string(value)); }
    bool binary(Json::binary_t&) { return add("binary"); }
    bool key(Json::string_t& value) { return add("key " + value); }
    bool key(std::string_view value) { return add("key " + std::string(value)); }
    // The size is part of the event, so the scanner has to pass the same count that nlohmann's
    // parser passes.
    bool start_object(std::size_t size) { return add("{ " + std::to_string(size)); }
    bool end_object() { return add("}"); }
    bool start_array(std::size_t size) { return add("[ " + std::to_string(size)); }
    bool end_array() { return add("]"); }
    // Returning false stops sax_parse, which then reports failure to the check below.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

    // Returning true tells the parser to go on.
    bool add(std::string event) {
        events.push_back(std::move(event));
        return true;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Recorder plain;
    // Input the scanner does not finish is handed over, so nothing is checked for it.
    if (scanPlainJson(text, plain) != PlainScan::Done)
        return 0;
    Recorder library;
    if (!Json::sax_parse(text.data(), text.data() + text.size(), &library))
        fuzz::violated("the plain scanner takes only what nlohmann's parser takes");
    // The sequences must match event by event and in order, not only in count.
    if (plain.events != library.events)
        fuzz::violated("the plain scanner delivers nlohmann's events");
    return 0;
}
