#pragma once

#include "core/json/Json.h"

#include <QMetaType>
#include <QString>

#include <optional>

namespace zorvan {

// One location of the access. Without a "code" the identity is derived from the location's own link
// (host:port:transport); a link fragment, when present, is the human title.
struct AccessServerInfo {
    Q_GADGET
    Q_PROPERTY(QString code MEMBER code)
    Q_PROPERTY(QString name READ nameText)
    Q_PROPERTY(QString displayName READ displayNameText)
    Q_PROPERTY(QString countryCode READ countryCodeText)
    Q_PROPERTY(QString domain READ domainText)
    Q_PROPERTY(QString manualUrl READ manualUrlText)
    Q_PROPERTY(bool enabled MEMBER enabled)
public:
    QString code;
    std::optional<QString> name;
    std::optional<QString> displayName;
    std::optional<QString> countryCode;
    std::optional<QString> domain;
    std::optional<QString> manualUrl;
    bool enabled = false;

    // Throws ParseError on a value of the wrong JSON type.
    static AccessServerInfo fromJson(const Json& json);

    QString nameText() const { return name.value_or(QString()); }
    QString displayNameText() const { return displayName.value_or(QString()); }
    QString countryCodeText() const { return countryCode.value_or(QString()); }
    QString domainText() const { return domain.value_or(QString()); }
    QString manualUrlText() const { return manualUrl.value_or(QString()); }
    bool operator==(const AccessServerInfo&) const = default;
};

} // namespace zorvan
