/*
 * Maps Qt's reachability and transport medium to connection kinds. The first checkConnectivity
 * loads the backend and connects both change signals to announce. From then on, every change emits
 * the kinds that current() computes. Before that check, or without a backend, the list is empty.
 */
#include "core/platform/NetworkInformationMonitor.h"

namespace zorvan {

NetworkInformationMonitor::NetworkInformationMonitor(QObject* parent) : ConnectivityMonitor(parent) {}

// The backend (a plugin that asks NetworkManager over D-Bus) loads on the first question, not during
// start-up.
void NetworkInformationMonitor::ensureBackend() {
    // The load is attempted only once. If it fails, it is not retried, and every later check gives
    // an empty list.
    if (m_tried)
        return;
    m_tried = true;
    if (QNetworkInformation::instance() || QNetworkInformation::loadDefaultBackend())
        m_info = QNetworkInformation::instance();
    if (!m_info)
        return;
    connect(m_info, &QNetworkInformation::reachabilityChanged, this, &NetworkInformationMonitor::announce);
    connect(m_info, &QNetworkInformation::transportMediumChanged, this, &NetworkInformationMonitor::announce);
}

QList<ConnectionKind> NetworkInformationMonitor::kindsFor(QNetworkInformation::Reachability reachability,
                                                          QNetworkInformation::TransportMedium medium) {
    using R = QNetworkInformation::Reachability;
    using M = QNetworkInformation::TransportMedium;
    // Disconnected wins over any medium. An unknown reachability with a known medium still reports
    // that medium: Unknown with WiFi gives Wifi, and Online with an unknown medium gives Other.
    if (reachability == R::Disconnected)
        return {ConnectionKind::None};
    if (reachability == R::Unknown && medium == M::Unknown)
        return {};
    switch (medium) {
    case M::WiFi:
        return {ConnectionKind::Wifi};
    case M::Cellular:
        return {ConnectionKind::Mobile};
    case M::Ethernet:
        return {ConnectionKind::Ethernet};
    case M::Bluetooth:
        return {ConnectionKind::Bluetooth};
    case M::Unknown:
        break;
    }
    return {ConnectionKind::Other};
}

QList<ConnectionKind> NetworkInformationMonitor::current() const {
    if (!m_info)
        return {};
    return kindsFor(m_info->reachability(), m_info->transportMedium());
}

void NetworkInformationMonitor::announce() {
    emit connectivityChanged(current());
}

QCoro::Task<QList<ConnectionKind>> NetworkInformationMonitor::checkConnectivity() {
    ensureBackend();
    co_return current();
}

} // namespace zorvan
