// The answers of "/me" and "/me/profile": the client record and the administrator flag.
#include "FuzzInput.h"

#include "core/api/ProfileApi.h"

using namespace zorvan;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto json = fuzz::answer(fuzz::bytes(data, size));
    if (!json)
        return 0;
    fuzz::readsOrRejects([&] {
        const MeSnapshot me = ProfileApi::meFromAnswer(*json);
        const auto admin = json->find("is_admin");
        if (me.isAdmin != (admin != json->end() && *admin == Json(true)))
            fuzz::violated("the administrator flag is true only for JSON true");
    });
    fuzz::readsOrRejects([&] { ProfileApi::profileFromAnswer(*json); });
    return 0;
}
