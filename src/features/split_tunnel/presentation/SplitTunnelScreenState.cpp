#include "SplitTunnelScreenState.h"

#include <QCoroFuture>

namespace zorvan {

SplitTunnelScreenState::SplitTunnelScreenState(QObject* parent) : QObject(parent) {}

void SplitTunnelScreenState::setSplitTunnelController(SplitTunnelController* controller) {
    if (m_splitTunnel == controller)
        return;
    m_splitTunnel = controller;
    emit dependenciesChanged();
}

void SplitTunnelScreenState::setConnectionController(ConnectionController* controller) {
    if (m_connection == controller)
        return;
    m_connection = controller;
    emit dependenciesChanged();
}

void SplitTunnelScreenState::setSearchText(const QString& text) {
    const QString query = text.toLower();
    if (query == m_searchQuery)
        return;
    m_searchQuery = query;
    emit searchQueryChanged();
}

QCoro::Task<> SplitTunnelScreenState::start() {
    QPointer<SplitTunnelScreenState> self(this);
    QPointer<SplitTunnelController> controller = m_splitTunnel;
    if (!controller)
        co_return;
    try {
        co_await controller->ensureInitialized();
        if (!self || !controller)
            co_return;
        co_await controller->refreshInstalledApps();
    } catch (...) {
        // Unreadable settings leave the page as it is: it shows only the explanation.
    }
}

} // namespace zorvan
