/*
 * Loads the split-tunnel mode and the chosen package names from the preferences store once,
 * sharing one pending completion among callers that arrive during the load. ensureInitialized
 * starts _initialize and ties the outcome to that completion. _initialize reads the mode key and
 * then the packages key. Only after both reads does it mark the controller initialized and emit
 * changed. The parsing helpers turn the stored texts into the mode and a set of names. Nothing in
 * this file adds entries to the installed-app list.
 */
#include "features/split_tunnel/application/SplitTunnelController.h"

#include "core/json/Json.h"
#include "core/storage/PreferencesStore.h"

#include <QPointer>
#include <QVariant>

#include <algorithm>

namespace zorvan {

SplitTunnelController::SplitTunnelController(PreferencesProvider preferences, QObject* parent)
    : QObject(parent), m_preferencesProvider(std::move(preferences)) {}

QFuture<void> SplitTunnelController::ensureInitialized() {
    if (m_initialized)
        return SharedCompletion::completed();
    if (m_pendingInitialization)
        return m_pendingInitialization->future();
    // The completion is stored before _initialize starts, so a call made while the read is
    // suspended gets the same future.
    SharedCompletion completion = SharedCompletion::create();
    m_pendingInitialization = completion;
    completeWith(completion, _initialize());
    return completion.future();
}

QCoro::Task<> SplitTunnelController::_initialize() {
    QPointer<SplitTunnelController> self(this);
    try {
        // The provider may throw. That exception reaches the catch below, which clears the pending
        // completion.
        PreferencesStore& preferences = m_preferencesProvider();
        m_preferences = &preferences;
        const std::optional<QString> modeText = co_await preferences.getString(QString::fromLatin1(modeKey));
        // The controller may be destroyed while the read is awaited. After that, no member may be
        // touched.
        if (!self)
            co_return;
        m_mode = parseMode(modeText);
        const std::optional<QString> packages =
            co_await preferences.getString(QString::fromLatin1(packagesKey));
        if (!self)
            co_return;
        // A missing packages value keeps the current set, which starts empty.
        if (packages)
            m_selectedPackages = parsePackages(*packages);
        m_initialized = true;
        m_pendingInitialization.reset();
        emit changed();
    } catch (...) {
        // Clearing the pending completion lets the next ensureInitialized start a fresh read. The
        // exception is then rethrown, so the task ends with it.
        if (self)
            m_pendingInitialization.reset();
        throw;
    }
}

QFuture<void> SplitTunnelController::refreshInstalledApps() {
    return SharedCompletion::completed();
}

SplitTunnelMode SplitTunnelController::parseMode(const std::optional<QString>& text) {
    if (text == QLatin1String("includeOnly"))
        return SplitTunnelMode::IncludeOnly;
    if (text == QLatin1String("excludeOnly"))
        return SplitTunnelMode::ExcludeOnly;
    return SplitTunnelMode::All;
}

QSet<QString> SplitTunnelController::parsePackages(const QString& text) {
    QSet<QString> packages;
    // Parsed without exceptions, so malformed text gives a discarded value, which is not an array,
    // and the result is an empty set. Example: ["a", 3, "b"] yields {a, b}.
    const Json decoded = Json::parse(toStd(text), nullptr, /*allow_exceptions=*/false);
    if (!decoded.is_array())
        return packages;
    for (const Json& element : decoded) {
        if (element.is_string())
            packages.insert(toQString(element.get_ref<const std::string&>()));
    }
    return packages;
}

QStringList SplitTunnelController::selectedPackageList() const {
    // A QSet has no order, so the list is sorted to give QML a stable sequence.
    QStringList list(m_selectedPackages.cbegin(), m_selectedPackages.cend());
    std::sort(list.begin(), list.end());
    return list;
}

QVariantList SplitTunnelController::installedAppList() const {
    QVariantList list;
    for (const InstalledApp& app : m_installedApps)
        list.append(QVariant::fromValue(app));
    return list;
}

} // namespace zorvan
