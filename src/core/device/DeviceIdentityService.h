#pragma once

#include "core/device/DeviceIdentity.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>

namespace zorvan {

class PreferencesStore;
class SecretStore;

// The program's package information.
struct PackageInfo {
    QString version;
    QString buildNumber; // empty when the build has none

    // The values fixed at configure time.
    static PackageInfo fromBuild();
};

// Describes this installation and machine for the sign-in requests. The device id lives in the
// secret store under "zorvan_device_uid" and is never deleted by the program. The id is no secret:
// while the secret store is only in memory (no Secret Service), it is kept under the same name in the
// preferences store instead, so that it stays the same from run to run; once a Secret Service is
// there, the id moves into it and the preference goes.
class DeviceIdentityService {
public:
    // Gives the Linux system description ("prettyName", "name", "version"); throws when it cannot.
    using SystemDescriptionSource = std::function<QVariantMap()>;

    static SystemDescriptionSource osReleaseSource();

    // Without a preferences store the id stays in the secret store, whatever that store is.
    explicit DeviceIdentityService(SecretStore& store, PreferencesStore* preferences,
                                   SystemDescriptionSource systemDescription = osReleaseSource(),
                                   PackageInfo package = PackageInfo::fromBuild());

    // Throws StorageError when the store that keeps the id fails.
    QCoro::Task<DeviceIdentity> getIdentity();

    // The device name and OS version.
    struct DeviceDetails {
        QString deviceName;
        QString osVersion;
        bool operator==(const DeviceDetails&) const = default;
    };

    // The pure steps, open to tests.
    static QString _generateDeviceUid();
    static QString _formatAppVersion(const PackageInfo& package);
    static DeviceDetails _resolveDeviceDetails(const SystemDescriptionSource& systemDescription);
    static DeviceDetails _linuxDetails(const QVariantMap& description);
    static DeviceDetails _fallbackDetails();
    static QString _text(const QVariant& value);
    static QString _joinUnique(const QStringList& texts, const QString& fallback);
    static QString _title(const QString& text);

private:
    // Static so that nothing of this object is touched after the store's await: the sign-in page
    // that owns the service may be gone by then.
    static QCoro::Task<QString> _getOrCreateDeviceUid(SecretStore& store, PreferencesStore* preferences);

    SecretStore& m_store;
    PreferencesStore* m_preferences;
    SystemDescriptionSource m_systemDescription;
    PackageInfo m_package;
};

} // namespace zorvan
