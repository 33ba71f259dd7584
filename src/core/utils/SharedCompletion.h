#pragma once

#include <QCoroFuture>
#include <QCoroTask>
#include <QFuture>
#include <QPointer>
#include <QPromise>

#include <exception>
#include <memory>
#include <optional>

namespace zorvan {

// One outcome shared by every waiter: a QPromise<void> behind a shared handle. Waiters co_await
// future() (QCoro); equality tells whether a recorded pending completion is still the same one.
// When the last handle goes away unfinished, the future is cancelled and finished, so no waiter hangs.
class SharedCompletion {
public:
    // A new, pending completion.
    static SharedCompletion create();
    // A future that has already completed successfully.
    static QFuture<void> completed();

    QFuture<void> future() const { return m_promise->future(); }
    bool isFinished() const { return m_promise->future().isFinished(); }

    void complete();
    void fail(std::exception_ptr failure);

    bool operator==(const SharedCompletion& other) const { return m_promise == other.m_promise; }

private:
    std::shared_ptr<QPromise<void>> m_promise;
};

// Runs `task` to its end and reports its outcome (success or its exception) into `completion`.
// Started and not awaited: the coroutine frame keeps itself alive until the task has ended.
QCoro::Task<> completeWith(SharedCompletion completion, QCoro::Task<> task);

// Runs `work`, then forgets `pending` if `owner` still lives and `pending` still records `completion`
// (a newer run may have replaced it), and only then reports the outcome into `completion`, so that a
// waiter that starts new work at once records a new completion.
QCoro::Task<> settlePending(SharedCompletion completion, QCoro::Task<> work, QPointer<QObject> owner,
                            std::optional<SharedCompletion>& pending);

// The outcome of `task` as a future, for callers that may wait (C++) or ignore it (QML).
QFuture<void> toFuture(QCoro::Task<> task);

} // namespace zorvan
