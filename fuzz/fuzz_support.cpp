// The support answers: the ticket list, one ticket with its messages, and the device-limit notice.
#include "FuzzInput.h"

#include "core/api/SupportApi.h"

using namespace zorvan;

namespace {

// The element count of the array under `key` of an object; nothing when there is no such array.
std::optional<qsizetype> arraySize(const Json& json, const char* key) {
    if (!json.is_object())
        return std::nullopt;
    const auto found = json.find(key);
    if (found == json.end() || !found->is_array())
        return std::nullopt;
    return qsizetype(found->size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::onAnswer(data, size, [](const Json& json) {
        // The list is read only when every element is an object, and then one ticket per element.
        std::optional<qsizetype> tickets;
        fuzz::readsOrRejects([&] { tickets = SupportApi::ticketsFromAnswer(json).size(); });
        bool allObjects = arraySize(json, "tickets").has_value();
        if (allObjects) {
            for (const Json& element : json.at("tickets"))
                allObjects = allObjects && element.is_object();
        }
        if (tickets.has_value() != allObjects)
            fuzz::violated("a ticket list is read exactly when it is an array of objects");
        if (tickets && *tickets != *arraySize(json, "tickets"))
            fuzz::violated("one ticket per element");

        // The conversation of any object is read, one message per element (odd ones show empty).
        std::optional<qsizetype> messages;
        fuzz::readsOrRejects([&] { messages = SupportApi::detailsFromAnswer(json).messages.size(); });
        if (messages.has_value() != json.is_object())
            fuzz::violated("the details of an object are read, anything else is refused");
        if (messages && *messages != arraySize(json, "messages").value_or(0))
            fuzz::violated("one message per element of \"messages\"");

        fuzz::readsOrRejects([&] { SupportApi::noticeFromAnswer(json); });
    });
}
