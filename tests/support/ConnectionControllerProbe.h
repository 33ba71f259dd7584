#pragma once

#include "features/access/application/ConnectionController.h"

namespace zorvan {

// Reaches the controller's internal steps and fields from tests.
class ConnectionControllerProbe {
public:
    static void setAccess(ConnectionController& c, std::optional<AccessInfo> access) {
        c.m_access = std::move(access);
    }
    static void setMode(ConnectionController& c, ConnectionMode mode) { c.m_mode = mode; }
    static void setSelectedServerCode(ConnectionController& c, std::optional<QString> code) {
        c.m_selectedServerCode = std::move(code);
    }
    static std::optional<QString> selectedVlessUrl(const ConnectionController& c) {
        return c._selectedVlessUrl();
    }
    static bool connectionRequested(const ConnectionController& c) { return c._connectionRequested; }
    static bool runtimeActive(const ConnectionController& c) { return c._runtimeActive; }
    static int generation(const ConnectionController& c) { return c._generation; }
    static bool healthMonitorRunning(const ConnectionController& c) { return c._healthTimer != nullptr; }
    static bool networkReconnectScheduled(const ConnectionController& c) {
        return c._networkReconnectTimer != nullptr;
    }
    static void logInfo(ConnectionController& c, const QString& m) { c._logInfo(m); }
    static void logWarning(ConnectionController& c, const QString& m) { c._logWarning(m); }
    static void logError(ConnectionController& c, const QString& m) { c._logError(m); }
};

} // namespace zorvan
