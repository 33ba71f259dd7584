/*
 * Assembles the DeviceIdentity sent with sign-in: a lasting device id, the package version, and a
 * name and OS version from the system description. getIdentity copies its members into the
 * coroutine frame and awaits the id lookup. It then formats the version and resolves the details
 * without waiting. The id moves between the secret store and the preferences store depending on
 * whether the secret store persists, so one installation keeps one id. The static helpers turn raw
 * os-release values into display text with fallbacks.
 */
#include "core/device/DeviceIdentityService.h"

#include "BuildConfig.h"
#include "core/device/OsRelease.h"
#include "core/storage/PreferencesStore.h"
#include "core/storage/SecretStore.h"

#include <QLoggingCategory>

#include <QRandomGenerator>
#include <QRegularExpression>

#include <chrono>

namespace zorvan {

namespace {

const QString kDeviceUidEntry = QStringLiteral("zorvan_device_uid");
const QString kPlatform = QStringLiteral("linux");

Q_LOGGING_CATEGORY(lcDevice, "zorvan.device")

// A leftover preference is only tidied up: the id is safe in the secret store already.
QCoro::Task<> dropPreference(PreferencesStore& preferences) {
    // Failures are logged at debug level and swallowed, so a failed cleanup never fails
    // getIdentity.
    try {
        co_await preferences.remove(kDeviceUidEntry);
    } catch (const std::exception& e) {
        qCDebug(lcDevice) << "could not remove the device id preference:" << e.what();
    }
}

} // namespace

// Build-time constants from BuildConfig, read as UTF-8.
PackageInfo PackageInfo::fromBuild() {
    return {QString::fromUtf8(build::appVersion), QString::fromUtf8(build::buildNumber)};
}

DeviceIdentityService::SystemDescriptionSource DeviceIdentityService::osReleaseSource() {
    // Builds a fresh OsRelease with the default paths on each call, so the file is read again each
    // time the identity is asked for.
    return [] { return OsRelease().read(); };
}

DeviceIdentityService::DeviceIdentityService(SecretStore& store, PreferencesStore* preferences,
                                             SystemDescriptionSource systemDescription, PackageInfo package)
    : m_store(store), m_preferences(preferences), m_systemDescription(std::move(systemDescription)),
      m_package(std::move(package)) {}

QCoro::Task<DeviceIdentity> DeviceIdentityService::getIdentity() {
    // Copies first: the frame must not depend on this object once it has waited.
    SecretStore& store = m_store;
    PreferencesStore* preferences = m_preferences;
    const SystemDescriptionSource systemDescription = m_systemDescription;
    const PackageInfo package = m_package;

    // This is the only step that waits; the version and details below use the copies taken above.
    const QString deviceUid = co_await _getOrCreateDeviceUid(store, preferences);
    const QString appVersion = _formatAppVersion(package);
    const DeviceDetails details = _resolveDeviceDetails(systemDescription);
    co_return DeviceIdentity{deviceUid, kPlatform, details.deviceName, appVersion, details.osVersion};
}

QCoro::Task<QString> DeviceIdentityService::_getOrCreateDeviceUid(SecretStore& store,
                                                                  PreferencesStore* preferences) {
    // The first read also tells whether a Secret Service is there at all.
    const std::optional<QString> stored = co_await store.read(kDeviceUidEntry);
    // An empty stored value counts as none, so it gets replaced rather than sent.
    const bool hasStored = stored && !stored->isEmpty();
    // With no preferences store, the secret store alone holds the id, whether or not it persists.
    if (!preferences) {
        if (hasStored)
            co_return *stored;
        const QString created = _generateDeviceUid();
        co_await store.write(kDeviceUidEntry, created);
        co_return created;
    }

    const std::optional<QString> kept = co_await preferences->getString(kDeviceUidEntry);
    const bool hasKept = kept && !kept->isEmpty();
    // For an in-memory secret store, an id kept in the preferences is returned unchanged and the
    // secret store is not written.
    if (!store.isPersistent()) {
        // Tokens stay in memory only; the id goes where the next run finds it.
        if (hasKept)
            co_return *kept;
        const QString created = _generateDeviceUid();
        co_await preferences->setString(kDeviceUidEntry, created);
        co_return created;
    }

    // A persistent store's id wins; any leftover preference, even an empty one, is removed.
    if (hasStored) {
        if (kept)
            co_await dropPreference(*preferences);
        co_return *stored;
    }
    // A run without a Secret Service kept the id: the service knows this installation by it.
    const QString uid = hasKept ? *kept : _generateDeviceUid();
    co_await store.write(kDeviceUidEntry, uid);
    if (kept)
        co_await dropPreference(*preferences);
    co_return uid;
}

QString DeviceIdentityService::_generateDeviceUid() {
    using namespace std::chrono;
    // The id is "zorvan-linux-", then the microseconds since the epoch, then 12 hex digits from
    // the system random generator.
    const qint64 micros = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    QString digits;
    digits.reserve(12);
    QRandomGenerator* secure = QRandomGenerator::system();
    for (int i = 0; i < 12; ++i)
        digits += QLatin1Char("0123456789abcdef"[secure->bounded(16)]);
    return QStringLiteral("zorvan-") + kPlatform + QLatin1Char('-') + QString::number(micros) +
           QLatin1Char('-') + digits;
}

QString DeviceIdentityService::_formatAppVersion(const PackageInfo& package) {
    // Version "1.2.0" with build "37" gives "1.2.0+37"; with no build number it is just "1.2.0".
    if (package.buildNumber.isEmpty())
        return package.version;
    return package.version + QLatin1Char('+') + package.buildNumber;
}

DeviceIdentityService::DeviceDetails
DeviceIdentityService::_resolveDeviceDetails(const SystemDescriptionSource& systemDescription) {
    // Any exception from the source, such as StorageError when no os-release file can be read,
    // falls back to generic details, as does an empty source.
    try {
        if (systemDescription)
            return _linuxDetails(systemDescription());
    } catch (...) {
    }
    return _fallbackDetails();
}

DeviceIdentityService::DeviceDetails DeviceIdentityService::_linuxDetails(const QVariantMap& description) {
    const QString prettyName = _text(description.value(QStringLiteral("prettyName")));
    const QString name = _text(description.value(QStringLiteral("name")));
    const QString version = _text(description.value(QStringLiteral("version")));
    // A missing PRETTY_NAME gives "Linux Desktop"; NAME "Demo" and VERSION "2" give OS version
    // "Demo 2", and with neither it is "Linux".
    return {prettyName.isEmpty() ? QStringLiteral("Linux Desktop") : prettyName,
            _joinUnique({name, version}, QStringLiteral("Linux"))};
}

DeviceIdentityService::DeviceDetails DeviceIdentityService::_fallbackDetails() {
    // With kPlatform "linux" this gives the name "Linux Device" and the OS version "linux".
    return {_title(kPlatform) + QStringLiteral(" Device"), kPlatform};
}

QString DeviceIdentityService::_text(const QVariant& value) {
    // Absent keys give empty text through the null check; other values are converted and trimmed.
    if (value.isNull())
        return {};
    return value.toString().trimmed();
}

QString DeviceIdentityService::_joinUnique(const QStringList& texts, const QString& fallback) {
    QStringList taken;
    for (const QString& text : texts) {
        const QString trimmed = text.trimmed();
        // Duplicates are found without regard to case, so NAME "Demo" and VERSION "demo" give just
        // "Demo".
        if (trimmed.isEmpty() || taken.contains(trimmed, Qt::CaseInsensitive))
            continue;
        taken << trimmed;
    }
    return taken.isEmpty() ? fallback : taken.join(QLatin1Char(' '));
}

QString DeviceIdentityService::_title(const QString& text) {
    // Splits on runs of whitespace, underscores or hyphens; "my_linux-box" becomes "My Linux Box".
    static const QRegularExpression separators(QStringLiteral("[\\s_-]+"));
    QStringList pieces;
    for (const QString& piece : text.split(separators, Qt::SkipEmptyParts))
        pieces << piece.left(1).toUpper() + piece.mid(1).toLower();
    return pieces.join(QLatin1Char(' '));
}

} // namespace zorvan
