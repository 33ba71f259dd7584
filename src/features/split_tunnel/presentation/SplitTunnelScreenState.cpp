/*
 * Holds the two controllers, keeps the lower-cased search query and runs the page load. The load
 * waits for the split-tunnel settings under a load ticket. If the ticket still counts afterwards,
 * it emits changed and asks for the installed apps.
 */
#include "SplitTunnelScreenState.h"

#include <QCoroFuture>

namespace zorvan {

SplitTunnelScreenState::SplitTunnelScreenState(QObject* parent) : PageState(false, parent) {}

void SplitTunnelScreenState::setSplitTunnelController(SplitTunnelController* controller) {
    _hold(m_splitTunnel, controller);
}

void SplitTunnelScreenState::setConnectionController(ConnectionController* controller) {
    _hold(m_connection, controller);
}

// Comparing after lower-casing means that typing "Chrome" and then "chrome" emits only once.
void SplitTunnelScreenState::setSearchText(const QString& text) {
    const QString query = text.toLower();
    if (query == m_searchQuery)
        return;
    m_searchQuery = query;
    emit searchQueryChanged();
}

QCoro::Task<> SplitTunnelScreenState::_load() {
    // Copied into a guard, so a controller destroyed during an await reads as null below.
    QPointer<SplitTunnelController> controller = m_splitTunnel;
    if (!controller)
        co_return;
    LoadTicket load = _beginLoad();
    std::exception_ptr failure;
    try {
        co_await controller->ensureInitialized();
    } catch (...) {
        failure = std::current_exception();
    }
    // Unreadable settings leave the page as it is: it shows only the explanation.
    if (!load.finish(failure, {}))
        co_return;
    emit changed();
    if (!controller)
        co_return;
    try {
        // Failures of the app refresh are swallowed, because the load has already finished by
        // then.
        co_await controller->refreshInstalledApps();
    } catch (...) {
    }
}

} // namespace zorvan
