/*
 * Provides a shared one-shot outcome and the coroutines that feed it: create starts a promise,
 * complete or fail finishes it once, and completeWith, settlePending and toFuture run a task and
 * report its result there.
 */
#include "core/utils/SharedCompletion.h"

namespace zorvan {

SharedCompletion SharedCompletion::create() {
    SharedCompletion c;
    c.m_promise = std::make_shared<QPromise<void>>();
    c.m_promise->start();
    return c;
}

QFuture<void> SharedCompletion::completed() {
    QPromise<void> promise;
    promise.start();
    promise.finish();
    return promise.future();
}

// A call after the outcome is set does nothing, so the first report wins.
void SharedCompletion::complete() {
    if (!isFinished())
        m_promise->finish();
}

void SharedCompletion::fail(std::exception_ptr failure) {
    if (isFinished())
        return;
    m_promise->setException(failure);
    m_promise->finish();
}

QCoro::Task<> completeWith(SharedCompletion completion, QCoro::Task<> task) {
    std::exception_ptr failure;
    try {
        co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        completion.fail(failure);
    else
        completion.complete();
}

QCoro::Task<> settlePending(SharedCompletion completion, QCoro::Task<> work, QPointer<QObject> owner,
                            std::optional<SharedCompletion>& pending) {
    std::exception_ptr failure;
    try {
        co_await std::move(work);
    } catch (...) {
        failure = std::current_exception();
    }
    // pending is touched only while owner is alive; if owner is gone, nothing is reset and the
    // outcome is still reported.
    if (owner && pending == completion)
        pending.reset();
    if (failure)
        completion.fail(failure);
    else
        completion.complete();
}

QFuture<void> toFuture(QCoro::Task<> task) {
    SharedCompletion completion = SharedCompletion::create();
    // The returned task is dropped unawaited; tasks start eagerly, so the work is already running.
    completeWith(completion, std::move(task));
    return completion.future();
}

} // namespace zorvan
