// The service's date-time texts (paid until, last seen, ticket times) as the pages show them.
#include "FuzzInput.h"

#include "core/utils/AppFormatters.h"

using namespace zorvan;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    const QString shown = AppFormatters::dateTime(text);
    if (shown.isEmpty())
        fuzz::violated("a date-time is shown as something");
    AppFormatters::parseIsoDateTime(text);
    return 0;
}
