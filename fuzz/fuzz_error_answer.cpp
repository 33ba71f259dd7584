// An error answer's body turned into the user's message.
#include "FuzzInput.h"

#include "core/api/ErrorMessages.h"

using namespace zorvan;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A body that is not JSON still yields a failure: value_or gives the error a null body in that
    // case.
    const auto body = fuzz::answer(fuzz::bytes(data, size));
    const QString fallback = QStringLiteral("Не удалось");
    const auto failure = std::make_exception_ptr(HttpError(HttpError::Kind::Status, QStringLiteral("GET"),
                                                           QStringLiteral("/me"), 500, body.value_or(Json()),
                                                           QStringLiteral("HTTP 500")));
    const QString message = userApiError(failure, fallback);
    // Only an object with a string "detail" counts. Other shapes, such as {"detail": 5} or an
    // array, must produce exactly the fallback.
    const bool hasDetail =
        body && body->is_object() && body->contains("detail") && (*body)["detail"].is_string();
    if (!hasDetail && message != fallback)
        fuzz::violated("without a text detail the message is the fallback");
    if (hasDetail && message != toQString((*body)["detail"].get<std::string>()))
        fuzz::violated("the detail text is shown unchanged");
    // detailOrFallback and extractApiErrorMessage must return the same text as userApiError for
    // this status-500 failure.
    if (detailOrFallback(failure, fallback) != message ||
        extractApiErrorMessage(failure, fallback) != message)
        fuzz::violated("the forms of the message rule agree on a failed request");
    return 0;
}
