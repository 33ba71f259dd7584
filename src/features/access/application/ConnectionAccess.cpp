/*
 * Holds the loaded access data and the user's connection choices, and answers which location to
 * use and how to name it. readPreferences loads the mode, the selected server and three switches
 * from a PreferencesStore and keeps that store for later writes, so it has to run before
 * selectServer, setManualMode, setSmartMode or setSwitch. acceptLoadedAccess installs new access
 * data and repairs a selection that no longer names an enabled server. Each setter changes memory
 * first and then writes the preference, so readers see the new value while the write is pending.
 */
#include "features/access/application/ConnectionAccess.h"

#include "core/storage/PreferencesStore.h"

#include <QPointer>

#include <algorithm>

namespace zorvan {

namespace {

const char* const kModeKey = "zorvan.connection.mode";
const char* const kServerKey = "zorvan.connection.server";
const char* const kAutoSwitchKey = "zorvan.connection.auto_switch";
const char* const kFallbackKey = "zorvan.connection.fallback";
const char* const kDetailedLogsKey = "zorvan.connection.detailed_logs";

bool isBlank(const std::optional<QString>& text) {
    return !text || text->trimmed().isEmpty();
}

} // namespace

ConnectionAccess::ConnectionAccess(QObject* parent) : QObject(parent) {}

// ---------------------------------------------------------------------------------------------
// Locations

QList<AccessServerInfo> ConnectionAccess::allServers() const {
    return m_access ? m_access->servers : QList<AccessServerInfo>();
}

QList<AccessServerInfo> ConnectionAccess::availableServers() const {
    QList<AccessServerInfo> available;
    if (!m_access)
        return available;
    // Disabled servers are dropped, so every lookup built on this sees only enabled ones.
    for (const AccessServerInfo& s : m_access->servers) {
        if (s.enabled)
            available.append(s);
    }
    return available;
}

std::optional<AccessServerInfo> ConnectionAccess::currentServer() const {
    const QList<AccessServerInfo> available = availableServers();
    if (available.isEmpty())
        return std::nullopt;
    // In Smart mode the stored choice is ignored; in Manual mode a code that is not among the
    // enabled servers also falls back to the first enabled one.
    if (m_mode == ConnectionMode::Manual && m_selectedServerCode) {
        for (const AccessServerInfo& s : available) {
            if (s.code == *m_selectedServerCode)
                return s;
        }
    }
    return available.first();
}

QString ConnectionAccess::_serverTitle(const AccessServerInfo& server) {
    if (!isBlank(server.displayName))
        return *server.displayName;
    if (!isBlank(server.name))
        return *server.name;
    // With both names blank the code is shown in capitals, e.g. "de" becomes "DE".
    return server.code.toUpper();
}

QString ConnectionAccess::currentLocationTitle() const {
    const auto server = currentServer();
    return server ? _serverTitle(*server) : QStringLiteral("Локация не выбрана");
}

QString ConnectionAccess::currentLocationSubtitle() const {
    const auto server = currentServer();
    if (!server)
        return QStringLiteral("Откройте список локаций и выберите подходящий маршрут.");
    // The country code, then " • " and the domain when it is not blank; a blank country code gives
    // the word "Локация".
    QString subtitle = isBlank(server->countryCode) ? QStringLiteral("Локация") : *server->countryCode;
    if (!isBlank(server->domain))
        subtitle += QStringLiteral(" • ") + *server->domain;
    return subtitle;
}

QString ConnectionAccess::titleOfCode(const QString& code) const {
    for (const AccessServerInfo& s : availableServers()) {
        if (s.code == code)
            return _serverTitle(s);
    }
    // An unknown or disabled code is returned as it is.
    return code;
}

std::optional<QString> ConnectionAccess::_selectedVlessUrl() const {
    const auto candidate = [](const std::optional<QString>& text) -> std::optional<QString> {
        if (!text)
            return std::nullopt;
        const QString trimmed = text->trimmed();
        if (trimmed.startsWith(QLatin1String("vless://"), Qt::CaseSensitive))
            return trimmed;
        return std::nullopt;
    };
    if (const auto server = currentServer()) {
        if (auto link = candidate(server->manualUrl))
            return link;
    }
    if (!m_access)
        return std::nullopt;
    if (auto link = candidate(m_access->manualUrl))
        return link;
    for (const QString& url : m_access->manualUrls) {
        if (auto link = candidate(url))
            return link;
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// Loading

QCoro::Task<> ConnectionAccess::readPreferences(PreferencesStore& preferences) {
    // The object can be destroyed while a read is suspended, so each step below checks self before
    // touching members.
    QPointer<ConnectionAccess> self(this);
    _preferences = &preferences;

    const std::optional<QString> modeText = co_await preferences.getString(QString::fromLatin1(kModeKey));
    if (!self)
        co_return;
    // Only the exact text "manual" selects Manual; a missing or any other value gives Smart.
    m_mode = modeText == QLatin1String("manual") ? ConnectionMode::Manual : ConnectionMode::Smart;

    const std::optional<QString> server = co_await preferences.getString(QString::fromLatin1(kServerKey));
    if (!self)
        co_return;
    // A blank stored code leaves the current selection as it was.
    if (!isBlank(server))
        m_selectedServerCode = server;

    const std::optional<bool> autoSwitch = co_await preferences.getBool(QString::fromLatin1(kAutoSwitchKey));
    if (!self)
        co_return;
    // Each switch is on when its value is missing or does not read as a flag.
    m_autoSwitchOnNetworkChange = autoSwitch.value_or(true);

    const std::optional<bool> fallback = co_await preferences.getBool(QString::fromLatin1(kFallbackKey));
    if (!self)
        co_return;
    m_fallbackEnabled = fallback.value_or(true);

    const std::optional<bool> detailed = co_await preferences.getBool(QString::fromLatin1(kDetailedLogsKey));
    if (!self)
        co_return;
    m_showDetailedLogs = detailed.value_or(true);
}

void ConnectionAccess::acceptLoadedAccess(AccessInfo access) {
    m_access = std::move(access);
    _normalizeSelectedServerAfterAccessLoad();
}

bool ConnectionAccess::_hasServerCode(const QString& code) const {
    const QList<AccessServerInfo> available = availableServers();
    return std::any_of(available.cbegin(), available.cend(),
                       [&](const AccessServerInfo& s) { return s.code == code; });
}

void ConnectionAccess::_normalizeSelectedServerAfterAccessLoad() {
    const QList<AccessServerInfo> available = availableServers();
    // With no enabled server the selection is kept, even a stale one, since there is nothing to
    // replace it with.
    if (available.isEmpty())
        return;
    if (m_selectedServerCode && _hasServerCode(*m_selectedServerCode))
        return;
    // Otherwise the first enabled server replaces a missing or unknown selection and is saved
    // without waiting.
    m_selectedServerCode = available.first().code;
    _saveSelectedServerInBackground(*m_selectedServerCode);
}

QCoro::Task<> ConnectionAccess::_saveSelectedServer(QString code) {
    // Without a store, which readPreferences sets, nothing is written.
    if (_preferences)
        co_await _preferences->setString(QString::fromLatin1(kServerKey), code);
}

void ConnectionAccess::_saveSelectedServerInBackground(QString code) {
    // Not waited for; a failed write leaves the choice in memory for this run.
    [](QCoro::Task<> save) -> QCoro::Task<> {
        try {
            co_await std::move(save);
        } catch (...) {
        }
    }(_saveSelectedServer(std::move(code)));
}

// ---------------------------------------------------------------------------------------------
// Selection, mode and the switches

QCoro::Task<> ConnectionAccess::selectServer(QString code) {
    QPointer<ConnectionAccess> self(this);
    m_selectedServerCode = code;
    m_mode = ConnectionMode::Manual;
    // The mode is written before the server code, and the second write is skipped if the object
    // went away in between.
    co_await _preferences->setString(QString::fromLatin1(kModeKey), QStringLiteral("manual"));
    if (!self)
        co_return;
    co_await _saveSelectedServer(code);
}

QCoro::Task<> ConnectionAccess::setManualMode() {
    QPointer<ConnectionAccess> self(this);
    m_mode = ConnectionMode::Manual;
    const QList<AccessServerInfo> available = availableServers();
    // An existing selection is kept as it is, even one that is not enabled now; only a missing one
    // is filled with the first enabled server.
    if (!m_selectedServerCode && !available.isEmpty()) {
        m_selectedServerCode = available.first().code;
        co_await _saveSelectedServer(*m_selectedServerCode);
        if (!self)
            co_return;
    }
    co_await _preferences->setString(QString::fromLatin1(kModeKey), QStringLiteral("manual"));
}

QCoro::Task<> ConnectionAccess::setSmartMode() {
    m_mode = ConnectionMode::Smart;
    co_await _preferences->setString(QString::fromLatin1(kModeKey), QStringLiteral("smart"));
}

QCoro::Task<> ConnectionAccess::setSwitch(Switch which, bool value) {
    // The key starts as the detailed-logs key, so the DetailedLogs case only has to set the
    // member.
    const char* key = kDetailedLogsKey;
    switch (which) {
    case Switch::AutoSwitchOnNetworkChange:
        m_autoSwitchOnNetworkChange = value;
        key = kAutoSwitchKey;
        break;
    case Switch::Fallback:
        m_fallbackEnabled = value;
        key = kFallbackKey;
        break;
    case Switch::DetailedLogs:
        m_showDetailedLogs = value;
        break;
    }
    co_await _preferences->setBool(QString::fromLatin1(key), value);
}

} // namespace zorvan
