/*
 * Builds one location from the service's JSON and derives a code from its manual link when the
 * service sends none. The link is parsed once in QUrl's tolerant mode, and that one parse feeds
 * both the derived code and the display name taken from the link fragment.
 */
#include "core/models/AccessServerInfo.h"

#include "core/json/JsonReader.h"

#include <QUrl>
#include <QUrlQuery>

namespace zorvan {

namespace {

int effectivePort(const QUrl& uri) {
    const int explicitPort = uri.port();
    if (explicitPort >= 0)
        return explicitPort;
    const QString scheme = uri.scheme().toLower();
    if (scheme == QLatin1String("http"))
        return 80;
    if (scheme == QLatin1String("https"))
        return 443;
    return 0;
}

} // namespace

AccessServerInfo AccessServerInfo::fromJson(const Json& json) {
    const JsonReader r(json, "server");
    AccessServerInfo s;
    const std::optional<QString> code = r.optText("code");
    s.name = r.optText("name");
    s.displayName = r.optText("display_name");
    s.countryCode = r.optText("country_code");
    s.domain = r.optText("domain");
    s.manualUrl = r.optText("manual_url");
    s.enabled = r.flag("enabled");

    // The empty text is an empty reference (no host, no port, no query); a text QUrl rejects is no URI.
    const QString link = s.manualUrl.value_or(QString());
    std::optional<QUrl> uri;
    // An empty QUrl still counts as a URI here, so an absent link derives the code ":0:tcp".
    if (link.isEmpty()) {
        uri = QUrl();
    } else {
        QUrl parsed(link, QUrl::TolerantMode);
        if (parsed.isValid())
            uri = parsed;
    }

    // A "code" sent by the service wins, even an empty one, and the link is then not used for the
    // code.
    if (code) {
        s.code = *code;
    } else if (uri) {
        const QUrlQuery query(*uri);
        const QString transport = query.hasQueryItem(QStringLiteral("type"))
                                      ? query.queryItemValue(QStringLiteral("type"), QUrl::FullyDecoded)
                                      : QStringLiteral("tcp");
        s.code = uri->host(QUrl::FullyDecoded).toLower() + QLatin1Char(':') +
                 QString::number(effectivePort(*uri)) + QLatin1Char(':') + transport;
    } else {
        // Only a link QUrl rejects reaches this fixed code, so all such locations share it.
        s.code = QStringLiteral("node:0:tcp");
    }

    if (uri) {
        const QString fragment = uri->fragment(QUrl::FullyDecoded);
        // A non-empty fragment replaces any "display_name" the service sent: "#Paris" gives
        // "Paris".
        if (!fragment.isEmpty())
            s.displayName = fragment;
    }
    return s;
}

} // namespace zorvan
