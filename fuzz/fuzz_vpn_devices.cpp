// The answers about VPN devices: the list, an added device and a device's connection data.
#include "FuzzInput.h"

#include "core/api/VpnDevicesApi.h"
#include "core/models/VpnDeviceLinks.h"
#include "core/models/VpnDevicesSnapshot.h"

using namespace zorvan;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::onAnswer(data, size, [](const Json& json) {
        fuzz::readsOrRejects([&] {
            const VpnDevicesSnapshot snapshot = VpnDevicesSnapshot::fromJson(json);
            for (const VpnDeviceInfo& device : snapshot.devices) {
                if (device.isReady() && (device.isRevoked || device.status != QLatin1String("ready")))
                    fuzz::violated("ready means not revoked and status exactly \"ready\"");
            }
        });
        fuzz::readsOrRejects([&] { VpnDevicesApi::addedDeviceFromAnswer(json); });
        fuzz::readsOrRejects([&] { VpnDevicesApi::connectionDataFromAnswer(json); });
        // Any object gives the links; each is absent or a trimmed text that is not empty.
        const bool linksRead = fuzz::readsOrRejects([&] {
            const VpnDeviceLinks links = VpnDeviceLinks::fromJson(json);
            for (const auto& link : {links.subscriptionUrl, links.happImportUrl, links.happConnectUrl,
                                     links.hiddifyImportUrl, links.hiddifyConnectUrl}) {
                if (link && (link->isEmpty() || *link != link->trimmed()))
                    fuzz::violated("a link is trimmed and not empty");
            }
        });
        if (linksRead != json.is_object())
            fuzz::violated("the links are read exactly from an object");
    });
}
