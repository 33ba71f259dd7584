// The support answers: the ticket list, one ticket with its messages, and the device-limit notice.
#include "FuzzInput.h"

#include "core/api/SupportApi.h"

using namespace zorvan;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::onAnswer(data, size, [](const Json& json) {
        fuzz::readsOrRejects([&] {
            for (const Json& ticket : SupportApi::ticketsFromAnswer(json)) {
                if (!ticket.is_object())
                    fuzz::violated("every ticket is an object");
            }
        });
        fuzz::readsOrRejects([&] { SupportApi::detailsFromAnswer(json); });
        fuzz::readsOrRejects([&] { SupportApi::noticeFromAnswer(json); });
    });
}
