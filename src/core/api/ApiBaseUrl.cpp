/*
 * Turns the base URL candidates (command line, environment, build default) into one checked origin
 * or an error message. resolve picks a candidate by precedence and validate checks it, then
 * rebuilds the URL from scheme, host and port only.
 */
#include "core/api/ApiBaseUrl.h"

#include "BuildConfig.h"

#include <QHostAddress>

namespace zorvan {

namespace {
ApiBaseUrl::Result failure(const QString& text, const QString& reason) {
    // The message quotes the text as it was given, before trimming.
    return {QUrl(), QStringLiteral("Invalid API base URL \"%1\": %2").arg(text, reason)};
}

bool isLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress address;
    return address.setAddress(host) && address.isLoopback();
}
} // namespace

ApiBaseUrl::Result ApiBaseUrl::validate(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return failure(text, QStringLiteral("empty value"));
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid())
        return failure(text, url.errorString());
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        return failure(text, QStringLiteral("expected an absolute http:// or https:// URL"));
    if (url.host().isEmpty())
        return failure(text, QStringLiteral("no host"));
    if (!url.userInfo().isEmpty())
        return failure(text, QStringLiteral("credentials are not allowed in the URL"));
    if ((!url.path().isEmpty() && url.path() != QLatin1String("/")) || url.hasQuery() || url.hasFragment())
        return failure(text, QStringLiteral("expected an origin without path, query or fragment"));
    if (scheme == QLatin1String("http") && !isLoopbackHost(url.host()))
        return failure(text, QStringLiteral("plain http:// is allowed only for loopback hosts "
                                            "(127.0.0.0/8, ::1, localhost); use https://"));
    QUrl origin;
    origin.setScheme(scheme);
    origin.setHost(url.host());
    origin.setPort(url.port());
    return {origin, QString()};
}

ApiBaseUrl::Result ApiBaseUrl::resolve(const QStringList& arguments,
                                       const std::optional<QString>& environmentValue,
                                       const QString& buildDefault) {
    const QString name = QLatin1String(option);
    const QString prefix = name + QLatin1Char('=');
    std::optional<QString> fromCommandLine;
    // Index 0 is the program name. The last occurrence wins, and the word after the bare option is
    // taken as the URL even if it looks like an option.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == name) {
            if (i + 1 >= arguments.size())
                return {QUrl(), QStringLiteral("%1 needs a URL").arg(name)};
            fromCommandLine = arguments.at(++i);
        } else if (argument.startsWith(prefix)) {
            fromCommandLine = argument.mid(prefix.size());
        }
    }
    // A command-line value, even an empty or invalid one, is returned as validated, without
    // falling back to the environment or the build default.
    if (fromCommandLine)
        return validate(*fromCommandLine);
    if (environmentValue && !environmentValue->isEmpty())
        return validate(*environmentValue);
    return validate(buildDefault);
}

ApiBaseUrl::Result ApiBaseUrl::fromProcess(const QStringList& arguments) {
    std::optional<QString> environmentValue;
    if (qEnvironmentVariableIsSet(environmentVariable))
        environmentValue = qEnvironmentVariable(environmentVariable);
    return resolve(arguments, environmentValue, QString::fromUtf8(build::defaultApiBaseUrl));
}

} // namespace zorvan
