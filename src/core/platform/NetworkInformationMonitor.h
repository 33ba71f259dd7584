#pragma once

#include "core/platform/ConnectivityMonitor.h"

#include <QNetworkInformation>

namespace zorvan {

// Connection kinds from QNetworkInformation (the NetworkManager backend on Linux), loaded at the first
// check; changes are announced from then on. Without a backend nothing is known and the list is empty.
class NetworkInformationMonitor : public ConnectivityMonitor {
    Q_OBJECT
public:
    explicit NetworkInformationMonitor(QObject* parent = nullptr);

    QCoro::Task<QList<ConnectionKind>> checkConnectivity() override;

    static QList<ConnectionKind> kindsFor(QNetworkInformation::Reachability reachability,
                                          QNetworkInformation::TransportMedium medium);

private:
    QList<ConnectionKind> current() const;
    void announce();
    void ensureBackend();

    QNetworkInformation* m_info = nullptr;
    bool m_tried = false;
};

} // namespace zorvan
