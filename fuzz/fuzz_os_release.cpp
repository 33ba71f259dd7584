// The os-release file, read for the device name and OS version sent at sign-in.
#include "FuzzInput.h"

#include "core/device/DeviceIdentityService.h"
#include "core/device/OsRelease.h"

using namespace zorvan;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QVariantMap description = OsRelease::describe(fuzz::bytes(data, size));
    const auto details = DeviceIdentityService::_linuxDetails(description);
    if (details.deviceName.isEmpty() || details.osVersion.isEmpty())
        fuzz::violated("the device name and OS version are never empty");
    if (details.osVersion != details.osVersion.trimmed())
        fuzz::violated("the OS version is trimmed");
    return 0;
}
