#pragma once

#include "core/vpn/ZorvanVpnRuntime.h"

#include <QList>
#include <QStringList>

#include <chrono>

namespace zorvan::test {

// A runtime that can start a tunnel, for exercising what the controller does with a live tunnel:
// start/stop record their calls (with optional delay and failure), report() feeds snapshots.
class TestVpnRuntime : public ZorvanVpnRuntime {
    Q_OBJECT
public:
    struct Start {
        QString url;
        int port = 0;
    };

    using ZorvanVpnRuntime::ZorvanVpnRuntime;

    bool canStartTunnel() const override { return true; }
    QCoro::Task<> start(QString vlessUrl, int port) override;
    QCoro::Task<> stop() override;

    void report(ZorvanVpnRuntimeState state, std::optional<QString> message = std::nullopt);

    // "start" / "stop" / "start done" / "stop done" in the order they happened.
    const QStringList& events() const { return m_events; }
    const QList<Start>& starts() const { return m_starts; }
    int stops() const { return m_stops; }
    int maxConcurrent() const { return m_maxConcurrent; }

    void setStopDelay(std::chrono::milliseconds delay) { m_stopDelay = delay; }
    void setStartDelay(std::chrono::milliseconds delay) { m_startDelay = delay; }
    void setFailStops(int count) { m_failStops = count; }
    void setFailStarts(int count) { m_failStarts = count; }

private:
    QCoro::Task<> _command(const char* name, std::chrono::milliseconds delay, int& failures);

    QStringList m_events;
    QList<Start> m_starts;
    int m_stops = 0;
    int m_inFlight = 0;
    int m_maxConcurrent = 0;
    std::chrono::milliseconds m_stopDelay{0};
    std::chrono::milliseconds m_startDelay{0};
    int m_failStops = 0;
    int m_failStarts = 0;
};

} // namespace zorvan::test
