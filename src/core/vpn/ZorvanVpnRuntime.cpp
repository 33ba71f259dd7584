/*
 * Desktop runtime with no tunnel: initialising sets a flag shared by all instances, start fails
 * with a StateError after initialising, and stop only initialises.
 */
#include "core/vpn/ZorvanVpnRuntime.h"

#include "core/api/ApiError.h"

namespace zorvan {

namespace {
bool s_processInitialized = false;
}

ZorvanVpnRuntime::ZorvanVpnRuntime(QObject* parent) : QObject(parent) {}

QCoro::Task<> ZorvanVpnRuntime::initialize() {
    co_await ensureInitialized();
}

QCoro::Task<> ZorvanVpnRuntime::ensureInitialized() {
    s_processInitialized = true;
    co_return;
}

bool ZorvanVpnRuntime::isProcessInitialized() {
    return s_processInitialized;
}

QCoro::Task<> ZorvanVpnRuntime::start(QString vlessUrl, int port) {
    Q_UNUSED(vlessUrl);
    Q_UNUSED(port);
    co_await initialize();
    throw StateError(
        QStringLiteral("Встроенный VPN доступен на Android. Используйте Happ или Hiddify на этой системе."));
}

QCoro::Task<> ZorvanVpnRuntime::stop() {
    co_await initialize();
}

void ZorvanVpnRuntime::publish(const ZorvanVpnRuntimeSnapshot& snapshot) {
    // Stored before the signal, so a listener that calls snapshot() reads the same value.
    m_snapshot = snapshot;
    emit snapshotReported(m_snapshot);
}

} // namespace zorvan
