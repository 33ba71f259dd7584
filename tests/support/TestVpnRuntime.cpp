/*
 * Fakes the runtime's tunnel commands. start() and stop() each wait for initialize(), record the
 * call, then run _command. _command logs a begin event and a done event, tracks how many commands
 * overlap, and throws while its failure counter is above zero.
 */
#include "TestVpnRuntime.h"

#include <QCoroTimer>
#include <QPointer>

#include <stdexcept>

namespace zorvan::test {

QCoro::Task<> TestVpnRuntime::_command(const char* name, std::chrono::milliseconds delay, int& failures) {
    // The guard lets a command end quietly, without its done event, when the runtime is destroyed
    // during the sleep.
    QPointer<TestVpnRuntime> self(this);
    m_events.append(QString::fromLatin1(name));
    m_maxConcurrent = std::max(m_maxConcurrent, ++m_inFlight);
    if (delay.count() > 0)
        co_await QCoro::sleepFor(delay);
    if (!self)
        co_return;
    --m_inFlight;
    m_events.append(QString::fromLatin1(name) + QStringLiteral(" done"));
    if (failures > 0) {
        --failures;
        throw std::runtime_error(std::string(name) + " failed");
    }
}

QCoro::Task<> TestVpnRuntime::start(QString vlessUrl, int port) {
    co_await initialize();
    m_starts.append({vlessUrl, port});
    co_await _command("start", m_startDelay, m_failStarts);
}

QCoro::Task<> TestVpnRuntime::stop() {
    co_await initialize();
    ++m_stops;
    co_await _command("stop", m_stopDelay, m_failStops);
}

void TestVpnRuntime::report(ZorvanVpnRuntimeState state, std::optional<QString> message) {
    ZorvanVpnRuntimeSnapshot snapshot;
    snapshot.state = state;
    snapshot.message = std::move(message);
    publish(snapshot);
}

} // namespace zorvan::test
