// The answers of "/me" and "/me/profile": the client record and the administrator flag.
#include "FuzzInput.h"

#include "core/api/ProfileApi.h"

using namespace zorvan;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::onAnswer(data, size, [](const Json& json) {
        fuzz::readsOrRejects([&] {
            const MeSnapshot me = ProfileApi::meFromAnswer(json);
            const auto admin = json.find("is_admin");
            if (me.isAdmin != (admin != json.end() && *admin == Json(true)))
                fuzz::violated("the administrator flag is true only for JSON true");
        });
        fuzz::readsOrRejects([&] { ProfileApi::profileFromAnswer(json); });
    });
}
