#pragma once

#include "core/utils/SharedCompletion.h"

#include <QCoroTask>
#include <QFuture>
#include <QObject>

#include <functional>
#include <optional>

namespace zorvan {

class ZorvanVpnRuntime;

// Runs commands to the VPN runtime strictly one after another: each starts when the one queued before
// it has finished, whether that one succeeded or failed. One stop is shared by everyone who asks for
// it while it is under way.
class RuntimeCommandQueue : public QObject {
    Q_OBJECT
public:
    using Command = std::function<QCoro::Task<>()>;

    explicit RuntimeCommandQueue(ZorvanVpnRuntime& runtime, QObject* parent = nullptr);

    // Queues the command; the future gives its own outcome, failure included.
    QFuture<void> run(Command command);
    // Queues a stop of the runtime, or gives the stop already under way.
    QFuture<void> stop();

private:
    QCoro::Task<> _runQueued(QFuture<void> previous, Command command, SharedCompletion outcome,
                             SharedCompletion queue);

    ZorvanVpnRuntime& m_runtime;
    std::optional<SharedCompletion> _pendingStop;
    // The last command queued, with its failure swallowed so that a failed command never blocks the
    // ones after it.
    QFuture<void> _runtimeQueue;
};

} // namespace zorvan
