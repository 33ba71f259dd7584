/*
 * Builds the failure objects and decides whether a captured failure is passing, by rethrowing it
 * and catching only HttpError.
 */
#include "core/api/ApiError.h"

namespace zorvan {

// what() returns the UTF-8 bytes kept in m_what, built from m_message, which is declared and
// therefore initialized first.
ApiError::ApiError(QString message) : m_message(std::move(message)), m_what(m_message.toUtf8()) {}

HttpError::HttpError(Kind kind, QString method, QString path, int status, Json body, QString message)
    : ApiError(std::move(message)), m_kind(kind), m_method(std::move(method)), m_path(std::move(path)),
      m_status(status), m_body(std::move(body)) {}

bool isPassingFailure(const std::exception_ptr& failure) {
    if (!failure)
        return false;
    try {
        std::rethrow_exception(failure);
    } catch (const HttpError& e) {
        return e.isPassing();
    } catch (...) {
    }
    return false;
}

} // namespace zorvan
