#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace zorvan {

// The API base URL setting: the build-time default, overridden by the environment variable
// ZORVAN_API_BASE_URL, overridden by the command-line option --api-base-url URL (or =URL).
// A valid value is an absolute http(s) origin without path, query or credentials (a trailing "/" is
// tolerated); plain http is accepted only for loopback hosts.
class ApiBaseUrl {
public:
    static constexpr const char* environmentVariable = "ZORVAN_API_BASE_URL";
    static constexpr const char* option = "--api-base-url";

    struct Result {
        QUrl url;      // the origin, without a trailing "/"; empty on error
        QString error; // a message for stderr; empty on success
        bool isValid() const { return error.isEmpty(); }
    };

    // Checks one candidate.
    static Result validate(const QString& text);

    // Picks the candidate by precedence and validates it. `arguments` is the full command line
    // (the program name first); other arguments are ignored. An empty environment value counts as unset.
    static Result resolve(const QStringList& arguments, const std::optional<QString>& environmentValue,
                          const QString& buildDefault);

    // resolve() with the process environment and the build-time default.
    static Result fromProcess(const QStringList& arguments);
};

} // namespace zorvan
