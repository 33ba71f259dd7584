/*
 * Turns a captured failure into user text by rethrowing it and choosing by type; userApiError adds
 * StateError messages on top of the HttpError "detail" rule.
 */
#include "core/api/ErrorMessages.h"

#include "core/api/ApiError.h"

namespace zorvan {

QString detailOrFallback(const std::exception_ptr& failure, const QString& fallback) {
    if (!failure)
        return fallback;
    try {
        std::rethrow_exception(failure);
    } catch (const HttpError& e) {
        const Json& body = e.body();
        // Any other body, e.g. {"detail": ["x"]} or a non-JSON error decoded as null, falls
        // through to the fallback.
        if (body.is_object()) {
            auto it = body.find("detail");
            if (it != body.end() && it->is_string())
                return toQString(it->get_ref<const std::string&>());
        }
    } catch (...) {
    }
    return fallback;
}

QString userApiError(const std::exception_ptr& failure, const QString& fallback) {
    // A null failure pointer gives the fallback without rethrowing.
    if (!failure)
        return fallback;
    try {
        std::rethrow_exception(failure);
    } catch (const HttpError&) {
        return detailOrFallback(failure, fallback);
    } catch (const StateError& e) {
        return e.message();
    } catch (...) {
    }
    return fallback;
}

QString extractApiErrorMessage(const std::exception_ptr& failure, const QString& fallback) {
    return detailOrFallback(failure, fallback);
}

} // namespace zorvan
