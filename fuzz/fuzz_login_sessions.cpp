// The answer of "/me/devices": the account's login sessions.
#include "FuzzInput.h"

#include "core/models/DevicesResponse.h"

using namespace zorvan;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto json = fuzz::answer(fuzz::bytes(data, size));
    if (!json)
        return 0;
    fuzz::readsOrRejects([&] { DevicesResponse::fromJson(*json); });
    return 0;
}
