/*
 * Declares the access record that fromJson fills and that Qt's meta-object system exposes as a
 * gadget. Optional fields stay nullopt when the service leaves them out. Each optional field has a
 * Text reader that turns nullopt into an empty QString for its property, and the has readers let
 * the interface tell an absent value from an empty one. The servers property is a QVariantList
 * rebuilt by serversList on every read.
 */
#pragma once

#include "core/json/Json.h"
#include "core/models/AccessServerInfo.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace zorvan {

// The account's VPN access through the VPN device used here: the access flag, the links for the
// outside apps, the manual VLESS links and the locations.
struct AccessInfo {
    // Q_GADGET gives the struct properties without being a QObject; MEMBER properties read a field
    // directly, READ properties go through the accessors below.
    Q_GADGET
    Q_PROPERTY(bool access MEMBER access)
    Q_PROPERTY(bool subscriptionActive MEMBER subscriptionActive)
    Q_PROPERTY(QString expiresAt READ expiresAtText)
    Q_PROPERTY(QString type READ typeText)
    Q_PROPERTY(QString subscriptionUrl READ subscriptionUrlText)
    Q_PROPERTY(QString happImportUrl READ happImportUrlText)
    Q_PROPERTY(QString happConnectUrl READ happConnectUrlText)
    Q_PROPERTY(QString hiddifyImportUrl READ hiddifyImportUrlText)
    Q_PROPERTY(bool hasHiddifyImportUrl READ hasHiddifyImportUrl)
    Q_PROPERTY(QString hiddifyConnectUrl READ hiddifyConnectUrlText)
    Q_PROPERTY(bool hasDeviceId READ hasDeviceId)
    Q_PROPERTY(qint64 deviceId READ deviceIdValue)
    Q_PROPERTY(QString manualUrl READ manualUrlText)
    Q_PROPERTY(QStringList manualUrls MEMBER manualUrls)
    Q_PROPERTY(QStringList supports MEMBER supports)
    Q_PROPERTY(QVariantList servers READ serversList)
    Q_PROPERTY(QString preferredHappUrl READ preferredHappUrlText)
    Q_PROPERTY(bool hasPreferredHappUrl READ hasPreferredHappUrl)
public:
    // Both flags are false until fromJson sets them from "access" and "subscription_active".
    bool access = false;
    bool subscriptionActive = false;
    std::optional<QString> expiresAt;
    std::optional<QString> type;
    std::optional<QString> subscriptionUrl;
    std::optional<QString> happImportUrl;
    std::optional<QString> happConnectUrl;
    std::optional<QString> hiddifyImportUrl;
    std::optional<QString> hiddifyConnectUrl;
    // deviceId keeps an absent ID apart from 0, but deviceIdValue reports an absent one as 0, so
    // hasDeviceId must be read first.
    std::optional<qint64> deviceId;
    std::optional<QString> manualUrl;
    // manualUrls holds only non-blank links while supports keeps all entries; both store a
    // non-string entry as its JSON text.
    QStringList manualUrls;
    QStringList supports;
    QList<AccessServerInfo> servers;

    // Built from {"access", "subscription_active", "expires_at", "vpn"}; throws ParseError on a value
    // of the wrong JSON type anywhere in it.
    static AccessInfo fromJson(const Json& json);

    // The link handed to Happ: the trimmed import link, else the trimmed subscription link.
    std::optional<QString> preferredHappUrl() const;

    QString expiresAtText() const { return expiresAt.value_or(QString()); }
    QString typeText() const { return type.value_or(QString()); }
    QString subscriptionUrlText() const { return subscriptionUrl.value_or(QString()); }
    QString happImportUrlText() const { return happImportUrl.value_or(QString()); }
    QString happConnectUrlText() const { return happConnectUrl.value_or(QString()); }
    QString hiddifyImportUrlText() const { return hiddifyImportUrl.value_or(QString()); }
    bool hasHiddifyImportUrl() const { return hiddifyImportUrl.has_value(); }
    QString hiddifyConnectUrlText() const { return hiddifyConnectUrl.value_or(QString()); }
    bool hasDeviceId() const { return deviceId.has_value(); }
    qint64 deviceIdValue() const { return deviceId.value_or(0); }
    QString manualUrlText() const { return manualUrl.value_or(QString()); }
    QVariantList serversList() const;
    // preferredHappUrl is recomputed on every read of either property, so the two properties
    // always agree with the current link fields.
    QString preferredHappUrlText() const { return preferredHappUrl().value_or(QString()); }
    bool hasPreferredHappUrl() const { return preferredHappUrl().has_value(); }
    // The defaulted comparison checks every field, servers included, through AccessServerInfo's
    // own operator==.
    bool operator==(const AccessInfo&) const = default;
};

} // namespace zorvan
