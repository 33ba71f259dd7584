// The access record: built from a device's connection data and the subscription answer (the form the
// app uses; input "connection data\n--\nsubscription answer"), and the answer of "/vpn/access".
#include "FuzzInput.h"

#include "core/api/AccessApi.h"

using namespace zorvan;

// parts(input, 2) splits at the first "--" line only, so any later "--" lines stay inside the
// subscription half. Both halves must decode as JSON before the combined reading runs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzz::bytes(data, size);
    const QList<QByteArray> halves = fuzz::parts(input, 2);
    const auto connection = fuzz::answer(halves[0]);
    const auto subscription = fuzz::answer(halves[1]);
    if (connection && subscription) {
        fuzz::readsOrRejects([&] {
            const Json checked = VpnDevicesApi::connectionDataFromAnswer(*connection);
            const AccessInfo access = AccessApi::accessFromAnswers(checked, *subscription);
            // These checks run only when both readers returned. A ParseError, StateError or
            // HttpError from either one counts as a refusal and skips them.
            if (access.access != access.subscriptionActive)
                fuzz::violated("access and subscription_active are the same flag");
            if (access.access && access.manualUrls.isEmpty())
                fuzz::violated("access without a connection link");
            for (const QString& url : access.manualUrls) {
                if (url.trimmed().isEmpty())
                    fuzz::violated("a blank connection link was kept");
            }
            // The preferred link is optional; when present, it must be non-empty and equal to its
            // trimmed form.
            const auto preferred = access.preferredHappUrl();
            if (preferred && (preferred->isEmpty() || *preferred != preferred->trimmed()))
                fuzz::violated("the preferred Happ link is trimmed and not empty");
        });
    }
    // The whole input, including any "--" lines, is also read as a "/vpn/access" answer. Only
    // whether that reader refuses or crashes is checked here.
    if (const auto whole = fuzz::answer(input))
        fuzz::readsOrRejects([&] { AccessApi::legacyAccessFromAnswer(*whole); });
    return 0;
}
