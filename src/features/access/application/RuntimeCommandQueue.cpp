/*
 * Makes commands to the VPN runtime run one at a time by chaining each onto a future that stands
 * for the end of the command queued before it. run swaps in a fresh tail completion and starts a
 * coroutine that waits for the old tail, runs the command, settles that command's own outcome and
 * then completes the tail. stop keeps one pending completion, so repeated calls get the same
 * future until it is cleared.
 */
#include "features/access/application/RuntimeCommandQueue.h"

#include "core/vpn/ZorvanVpnRuntime.h"

#include <QCoroFuture>
#include <QPointer>

namespace zorvan {

RuntimeCommandQueue::RuntimeCommandQueue(ZorvanVpnRuntime& runtime, QObject* parent)
    : QObject(parent), m_runtime(runtime), _runtimeQueue(SharedCompletion::completed()) {}

QFuture<void> RuntimeCommandQueue::stop() {
    // A stop that is still pending is shared instead of queueing a second one.
    if (_pendingStop)
        return _pendingStop->future();
    SharedCompletion completion = SharedCompletion::create();
    _pendingStop = completion;
    ZorvanVpnRuntime* runtime = &m_runtime;
    QFuture<void> command = run([runtime] { return runtime->stop(); });
    settlePending(
        completion, [](QFuture<void> command) -> QCoro::Task<> { co_await command; }(command), this,
        _pendingStop);
    return completion.future();
}

QFuture<void> RuntimeCommandQueue::run(Command command) {
    // The new command waits on the old tail, and the new tail becomes what the next run waits on.
    // Example: A then B, where B waits on A's tail, which completes even if A throws.
    const QFuture<void> previous = _runtimeQueue;
    SharedCompletion outcome = SharedCompletion::create();
    SharedCompletion queue = SharedCompletion::create();
    _runtimeQueue = queue.future();
    _runQueued(previous, std::move(command), outcome, queue);
    return outcome.future();
}

QCoro::Task<> RuntimeCommandQueue::_runQueued(QFuture<void> previous, Command command,
                                              SharedCompletion outcome, SharedCompletion queue) {
    QPointer<RuntimeCommandQueue> self(this);
    try {
        // Any failure of the earlier command is dropped here, so one failed command does not keep
        // the later ones from running.
        co_await previous;
    } catch (...) {
    }
    std::exception_ptr failure;
    // If the queue has been destroyed the command is skipped, but both completions are still
    // settled, so no one waiting is left hanging.
    if (self) {
        try {
            co_await command();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure)
        outcome.fail(failure);
    else
        outcome.complete();
    // The tail completes only after the outcome is settled, and it never carries the failure.
    queue.complete();
}

} // namespace zorvan
