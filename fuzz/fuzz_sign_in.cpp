// The sign-in answers: the e-mail code request, the token pair of a sign-in, and the renewal.
#include "FuzzInput.h"

#include "core/api/ApiClient.h"
#include "core/api/AuthApi.h"

using namespace zorvan;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::onAnswer(data, size, [](const Json& json) {
        AuthApi::cooldownFromAnswer(json); // never fails: anything unusable is "no cooldown"
        fuzz::readsOrRejects([&] { AuthApi::tokensFromLoginAnswer(json); });
        fuzz::readsOrRejects([&] {
            const auto pair = ApiClient::renewedTokensFromAnswer(json);
            if (pair && (pair->first.isEmpty() || pair->second.isEmpty()))
                fuzz::violated("a renewal never stores an empty token");
        });
    });
}
