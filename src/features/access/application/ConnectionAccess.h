#pragma once

#include "core/models/AccessInfo.h"
#include "core/models/AccessServerInfo.h"
#include "core/models/ConnectionTypes.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace zorvan {

class PreferencesStore;

// The account's access with its locations, the chosen location and mode, and the three connection
// switches, with the preferences that keep them. The only writer of the connection preferences.
//
// It neither logs nor notifies: the controller waits for its own initialisation before every change
// here, and logs and notifies once the change (with its write) has finished.
class ConnectionAccess : public QObject {
    Q_OBJECT
public:
    enum class Switch { AutoSwitchOnNetworkChange, Fallback, DetailedLogs };

    explicit ConnectionAccess(QObject* parent = nullptr);

    const std::optional<AccessInfo>& access() const { return m_access; }
    void setAccess(std::optional<AccessInfo> access) { m_access = std::move(access); }
    ConnectionMode mode() const { return m_mode; }
    const std::optional<QString>& selectedServerCode() const { return m_selectedServerCode; }
    bool autoSwitchOnNetworkChange() const { return m_autoSwitchOnNetworkChange; }
    bool fallbackEnabled() const { return m_fallbackEnabled; }
    bool showDetailedLogs() const { return m_showDetailedLogs; }

    QList<AccessServerInfo> allServers() const;
    QList<AccessServerInfo> availableServers() const;
    // The chosen location in manual mode when it is available, else the first available one.
    std::optional<AccessServerInfo> currentServer() const;
    QString currentLocationTitle() const;
    QString currentLocationSubtitle() const;
    // The title of the available location with this code, or the code itself.
    QString titleOfCode(const QString& code) const;
    // The first VLESS link of the current location, the access, then its list (trimmed, "vless://" only).
    std::optional<QString> _selectedVlessUrl() const;
    // The display name when not blank, else the name when not blank, else the code in upper case.
    static QString _serverTitle(const AccessServerInfo& server);

    // Holds the store and reads the mode, the chosen code and the three switches from it.
    QCoro::Task<> readPreferences(PreferencesStore& preferences);
    // Keeps a loaded access and moves the choice to the first enabled location when it is not one.
    void acceptLoadedAccess(AccessInfo access);

    // Each changes the state first and then writes it; a failed write leaves the change in memory.
    QCoro::Task<> selectServer(QString code);
    QCoro::Task<> setManualMode();
    QCoro::Task<> setSmartMode();
    QCoro::Task<> setSwitch(Switch which, bool value);

private:
    friend class ConnectionControllerProbe;

    void _normalizeSelectedServerAfterAccessLoad();
    bool _hasServerCode(const QString& code) const;
    QCoro::Task<> _saveSelectedServer(QString code);
    void _saveSelectedServerInBackground(QString code);

    PreferencesStore* _preferences = nullptr;
    std::optional<AccessInfo> m_access;
    ConnectionMode m_mode = ConnectionMode::Smart;
    std::optional<QString> m_selectedServerCode;
    bool m_autoSwitchOnNetworkChange = true;
    bool m_fallbackEnabled = true;
    bool m_showDetailedLogs = true;
};

} // namespace zorvan
