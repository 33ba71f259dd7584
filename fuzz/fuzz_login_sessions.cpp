// The answer of "/me/devices": the account's login sessions.
#include "FuzzInput.h"

#include "core/models/DevicesResponse.h"

using namespace zorvan;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::onAnswer(
        data, size, [](const Json& json) { fuzz::readsOrRejects([&] { DevicesResponse::fromJson(json); }); });
}
