#pragma once

#include <QString>

#include <exception>

namespace zorvan {

// The message rule for a failed request: the "detail" text of the service's JSON error object
// (unchanged, an empty one included), else the fallback.
QString detailOrFallback(const std::exception_ptr& failure, const QString& fallback);

// As detailOrFallback, and a StateError also gives its own message. Used by the account screens,
// the connection controller and the admin traffic page.
QString userApiError(const std::exception_ptr& failure, const QString& fallback);

// The admin screens' form of the rule (same as detailOrFallback).
QString extractApiErrorMessage(const std::exception_ptr& failure, const QString& fallback);

} // namespace zorvan
