// The API base URL check (command line, environment).
#include "FuzzInput.h"

#include "core/api/ApiBaseUrl.h"

using namespace zorvan;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Bytes that are not valid UTF-8 still become some text, so validate sees every input the
    // fuzzer makes.
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    const ApiBaseUrl::Result result = ApiBaseUrl::validate(text);
    if (result.isValid()) {
        const QUrl& url = result.url;
        const QString scheme = url.scheme();
        if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
            fuzz::violated("only http and https origins pass");
        if (url.host().isEmpty() || !url.userInfo().isEmpty() || !url.path().isEmpty() || url.hasQuery() ||
            url.hasFragment())
            fuzz::violated("a bare origin with a host");
        // Validating url.toString() again must succeed and give an equal QUrl, so an accepted
        // origin survives a round trip through its own text.
        if (!ApiBaseUrl::validate(url.toString()).isValid() ||
            ApiBaseUrl::validate(url.toString()).url != url)
            fuzz::violated("an accepted origin is accepted again unchanged");
    }
    // The same text is passed as the --api-base-url value, with nullopt as the second argument and
    // a valid default. resolve must accept exactly when validate does, so the option is checked
    // neither more loosely nor more strictly.
    const QStringList arguments{QStringLiteral("zorvan"), QStringLiteral("--api-base-url"), text};
    if (ApiBaseUrl::resolve(arguments, std::nullopt, QStringLiteral("https://api.zorvan.example"))
            .isValid() != result.isValid())
        fuzz::violated("the option is checked like any other value");
    return 0;
}
