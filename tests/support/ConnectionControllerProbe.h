/*
 * Static functions that let tests set and read a ConnectionController's private state: the access
 * info, mode and selected server through its `_access` member, the tunnel flags through `_tunnel`,
 * the generation counter in `m_state`, and its logging steps. Each one forwards straight to the
 * member, so a test sees exactly what the controller holds.
 */
#pragma once

#include "features/access/application/ConnectionController.h"

namespace zorvan {

// Reaches the controller's internal steps and fields from tests.
class ConnectionControllerProbe {
public:
    static void setAccess(ConnectionController& c, std::optional<AccessInfo> access) {
        c._access.setAccess(std::move(access));
    }
    // Assigns the field directly, unlike setAccess, which goes through `_access.setAccess`.
    static void setMode(ConnectionController& c, ConnectionMode mode) { c._access.m_mode = mode; }
    static void setSelectedServerCode(ConnectionController& c, std::optional<QString> code) {
        c._access.m_selectedServerCode = std::move(code);
    }
    static std::optional<QString> selectedVlessUrl(const ConnectionController& c) {
        return c._access._selectedVlessUrl();
    }
    static bool connectionRequested(const ConnectionController& c) { return c._tunnel.connectionRequested(); }
    static bool runtimeActive(const ConnectionController& c) { return c._tunnel.runtimeActive(); }
    static int generation(const ConnectionController& c) { return c.m_state.generation; }
    static bool healthMonitorRunning(const ConnectionController& c) {
        return c._tunnel.healthMonitorRunning();
    }
    static bool networkReconnectScheduled(const ConnectionController& c) {
        return c._tunnel.networkReconnectScheduled();
    }
    static void logInfo(ConnectionController& c, const QString& m) { c._logInfo(m); }
    static void logWarning(ConnectionController& c, const QString& m) { c._logWarning(m); }
    static void logError(ConnectionController& c, const QString& m) { c._logError(m); }
};

} // namespace zorvan
