#pragma once

#include "core/json/Json.h"

#include <QByteArray>
#include <QString>

#include <exception>

namespace zorvan {

// Root of the failures that service and storage operations raise. Thrown by value, caught by reference.
class ApiError : public std::exception {
public:
    explicit ApiError(QString message);
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
};

// A failed request of the HTTP client: a transport error, a time-out or a status outside 200..299.
class HttpError : public ApiError {
public:
    enum class Kind { Status, Timeout, Network };

    HttpError(Kind kind, QString method, QString path, int status, Json body, QString message);

    Kind kind() const { return m_kind; }
    bool hasResponse() const { return m_kind == Kind::Status; }
    int status() const { return m_status; } // 0 without an answer
    // The decoded answer body; null when there was none or it was not JSON.
    const Json& body() const { return m_body; }
    const QString& method() const { return m_method; }
    const QString& path() const { return m_path; }

    // A passing failure says nothing about the stored sign-in: no answer (no network, refused or reset
    // connection, DNS failure, time-out) or a 5xx answer.
    bool isPassing() const { return m_kind != Kind::Status || m_status >= 500; }

private:
    Kind m_kind;
    QString m_method;
    QString m_path;
    int m_status;
    Json m_body;
};

// Whether the failure is a passing one (see HttpError::isPassing); every other failure is not.
bool isPassingFailure(const std::exception_ptr& failure);

// A failure the program raises itself, carrying a ready Russian message for the user.
class StateError : public ApiError {
public:
    using ApiError::ApiError;
};

// An answer that does not have the shape a record expects (wrong JSON type, missing required key).
class ParseError : public ApiError {
public:
    using ApiError::ApiError;
};

// The secret store or the preferences store failed.
class StorageError : public ApiError {
public:
    using ApiError::ApiError;
};

} // namespace zorvan
