#pragma once

#include "features/split_tunnel/application/InstalledApp.h"
#include "features/split_tunnel/application/SplitTunnelMode.h"

#include "core/utils/SharedCompletion.h"

#include <QCoroTask>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>

namespace zorvan {

class PreferencesStore;

// The stored split-tunnel settings ("zorvan.split_tunnel.mode", "zorvan.split_tunnel.packages"). This
// edition only reads them; choosing applications exists on Android.
class SplitTunnelController : public QObject {
    Q_OBJECT
    Q_PROPERTY(zorvan::SplitTunnelTypes::SplitTunnelMode mode READ mode NOTIFY changed)
    Q_PROPERTY(QStringList selectedPackages READ selectedPackageList NOTIFY changed)
    Q_PROPERTY(QVariantList installedApps READ installedAppList NOTIFY changed)
    Q_PROPERTY(bool isInitialized READ isInitialized NOTIFY changed)
public:
    // Gives the preferences store; may throw StorageError.
    using PreferencesProvider = std::function<PreferencesStore&()>;

    static constexpr const char* modeKey = "zorvan.split_tunnel.mode";
    static constexpr const char* packagesKey = "zorvan.split_tunnel.packages";

    explicit SplitTunnelController(PreferencesProvider preferences, QObject* parent = nullptr);

    // Reads the preferences once; later calls share the pending read or complete at once. A failed
    // read is forgotten, so the next call tries again.
    Q_INVOKABLE QFuture<void> ensureInitialized();
    // Lists the installed applications: completes at once and changes nothing on this edition.
    Q_INVOKABLE QFuture<void> refreshInstalledApps();

    SplitTunnelMode mode() const { return m_mode; }
    const QSet<QString>& selectedPackages() const { return m_selectedPackages; }
    QStringList selectedPackageList() const;
    const QList<InstalledApp>& installedApps() const { return m_installedApps; }
    QVariantList installedAppList() const;
    bool isInitialized() const { return m_initialized; }

    // "includeOnly" and "excludeOnly" name their modes; anything else is All.
    static SplitTunnelMode parseMode(const std::optional<QString>& text);
    // The string elements of a JSON array text; an empty set for anything else.
    static QSet<QString> parsePackages(const QString& text);

signals:
    void changed();

private:
    QCoro::Task<> _initialize();

    PreferencesProvider m_preferencesProvider;
    PreferencesStore* m_preferences = nullptr;
    SplitTunnelMode m_mode = SplitTunnelMode::All;
    QSet<QString> m_selectedPackages;
    QList<InstalledApp> m_installedApps;
    bool m_initialized = false;
    std::optional<SharedCompletion> m_pendingInitialization;
};

} // namespace zorvan
