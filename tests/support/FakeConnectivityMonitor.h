#pragma once

#include "core/platform/ConnectivityMonitor.h"

namespace zorvan::test {

// Connectivity under the test's control: `kinds` answers checkConnectivity, report() announces a change.
class FakeConnectivityMonitor : public ConnectivityMonitor {
    Q_OBJECT
public:
    explicit FakeConnectivityMonitor(QList<ConnectionKind> kinds = {}, QObject* parent = nullptr)
        : ConnectivityMonitor(parent), m_kinds(std::move(kinds)) {}

    QCoro::Task<QList<ConnectionKind>> checkConnectivity() override;

    void setKinds(QList<ConnectionKind> kinds) { m_kinds = std::move(kinds); }
    // Sets the kinds and emits connectivityChanged with them.
    void report(QList<ConnectionKind> kinds);
    int checks() const { return m_checks; }

private:
    QList<ConnectionKind> m_kinds;
    int m_checks = 0;
};

} // namespace zorvan::test
