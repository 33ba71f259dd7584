#pragma once

#include <QCoroFuture>
#include <QCoroTask>
#include <QEventLoop>
#include <QFuture>
#include <QTimer>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

// Running coroutines to completion from a test function, with a time limit.
namespace zorvan::test {

#ifndef ZORVAN_TEST_SLOWDOWN
#define ZORVAN_TEST_SLOWDOWN 1
#endif
// How much longer a wait may take in this build (the sanitizer build runs several times slower).
inline constexpr int slowdown = ZORVAN_TEST_SLOWDOWN;

inline constexpr std::chrono::milliseconds defaultTaskTimeout{10000 * slowdown};

struct TaskTimeout : std::runtime_error {
    TaskTimeout() : std::runtime_error("the task did not finish in time") {}
};

namespace detail {
template <typename T> struct RunState {
    QEventLoop loop;
    bool done = false;
    std::optional<T> value;
    std::exception_ptr failure;
};
template <> struct RunState<void> {
    QEventLoop loop;
    bool done = false;
    std::exception_ptr failure;
};

// The state is shared so that a task that outlives a time-out does not write into a dead frame.
template <typename T> QCoro::Task<> drive(QCoro::Task<T> task, std::shared_ptr<RunState<T>> state) {
    try {
        if constexpr (std::is_void_v<T>)
            co_await task;
        else
            state->value.emplace(co_await task);
    } catch (...) {
        state->failure = std::current_exception();
    }
    state->done = true;
    state->loop.quit();
}

template <typename T>
std::shared_ptr<RunState<T>> run(QCoro::Task<T> task, std::chrono::milliseconds timeout) {
    auto state = std::make_shared<RunState<T>>();
    drive(std::move(task), state);
    if (!state->done) {
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &state->loop, &QEventLoop::quit);
        timer.start(timeout);
        state->loop.exec();
    }
    if (!state->done)
        throw TaskTimeout();
    return state;
}

template <typename T> QCoro::Task<T> fromFuture(QFuture<T> future) {
    co_return co_await future;
}
} // namespace detail

// Runs the task in a local event loop until it ends and gives its result or rethrows its failure.
// Throws TaskTimeout when it has not ended within `timeout`.
template <typename T> T runTask(QCoro::Task<T> task, std::chrono::milliseconds timeout = defaultTaskTimeout) {
    auto state = detail::run(std::move(task), timeout);
    if (state->failure)
        std::rethrow_exception(state->failure);
    if constexpr (!std::is_void_v<T>)
        return std::move(*state->value);
}

template <typename T> T runFuture(QFuture<T> future, std::chrono::milliseconds timeout = defaultTaskTimeout) {
    return runTask(detail::fromFuture(std::move(future)), timeout);
}

// Runs the task and gives its failure, or nullptr when it succeeded.
template <typename T>
std::exception_ptr failureOf(QCoro::Task<T> task, std::chrono::milliseconds timeout = defaultTaskTimeout) {
    return detail::run(std::move(task), timeout)->failure;
}

template <typename T>
std::exception_ptr failureOf(QFuture<T> future, std::chrono::milliseconds timeout = defaultTaskTimeout) {
    return failureOf(detail::fromFuture(std::move(future)), timeout);
}

// The failure as E (a copy), or nothing when it is of another type or absent.
template <typename E> std::optional<E> errorAs(const std::exception_ptr& failure) {
    if (!failure)
        return std::nullopt;
    try {
        std::rethrow_exception(failure);
    } catch (const E& e) {
        return e;
    } catch (...) {
    }
    return std::nullopt;
}

// Lets queued events run (for example the delivery of finished futures) for a short while.
inline void processEventsFor(std::chrono::milliseconds duration) {
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace zorvan::test
