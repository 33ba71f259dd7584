/*
 * Counts each check and answers with the scripted kinds; report() stores the new kinds before
 * emitting them.
 */
#include "FakeConnectivityMonitor.h"

namespace zorvan::test {

QCoro::Task<QList<ConnectionKind>> FakeConnectivityMonitor::checkConnectivity() {
    ++m_checks;
    co_return m_kinds;
}

void FakeConnectivityMonitor::report(QList<ConnectionKind> kinds) {
    m_kinds = std::move(kinds);
    emit connectivityChanged(m_kinds);
}

} // namespace zorvan::test
