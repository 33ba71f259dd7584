/*
 * Checks that the runtime command queue runs start and stop commands on a test runtime one at a
 * time, in the order they were queued. A failing command fails only its own future, and stops
 * requested while one is running share that one run. Destroying the queue lets the running command
 * finish, drops the commands behind it, and still finishes every future.
 */
#include "AsyncTest.h"
#include "TestVpnRuntime.h"

#include "features/access/application/RuntimeCommandQueue.h"

#include <QTest>

#include <memory>

using namespace zorvan;
using namespace zorvan::test;
using namespace std::chrono_literals;

namespace {

// The command captures the runtime by reference, so the runtime must outlive any queue that runs
// the command. The port lets a test tell the starts apart.
RuntimeCommandQueue::Command startOf(TestVpnRuntime& runtime, int port) {
    return [&runtime, port] { return runtime.start(QStringLiteral("vless://a@a.example:443"), port); };
}

} // namespace

class TestRuntimeCommandQueue : public QObject {
    Q_OBJECT
private slots:
    void commandsRunOneAfterAnother() {
        TestVpnRuntime runtime;
        // The delays keep each command running long enough for the next ones to be queued behind
        // it.
        runtime.setStartDelay(30ms);
        runtime.setStopDelay(30ms);
        RuntimeCommandQueue queue(runtime);
        const QFuture<void> first = queue.run(startOf(runtime, 1));
        const QFuture<void> stop = queue.stop();
        const QFuture<void> second = queue.run(startOf(runtime, 2));
        // Waiting on the last future is enough here. The event order and a maxConcurrent of 1 show
        // that the earlier commands finished before it started.
        runFuture(second);
        QVERIFY(first.isFinished());
        QVERIFY(stop.isFinished());
        QCOMPARE(runtime.events(),
                 (QStringList{"start", "start done", "stop", "stop done", "start", "start done"}));
        QCOMPARE(runtime.maxConcurrent(), 1);
        QCOMPARE(runtime.starts()[1].port, 2);
    }

    void aFailedCommandDoesNotBlockTheNext() {
        TestVpnRuntime runtime;
        runtime.setStartDelay(20ms);
        // Only the first start fails.
        runtime.setFailStarts(1);
        RuntimeCommandQueue queue(runtime);
        const QFuture<void> failing = queue.run(startOf(runtime, 1));
        const QFuture<void> stop = queue.stop();
        // The caller of the failed command receives its failure; the stop after it still runs.
        QVERIFY(errorAs<std::runtime_error>(failureOf(failing)));
        runFuture(stop);
        QCOMPARE(runtime.events(), (QStringList{"start", "start done", "stop", "stop done"}));
    }

    void stopsShareOneWhileUnderWay() {
        TestVpnRuntime runtime;
        runtime.setStopDelay(30ms);
        runtime.setFailStops(1);
        RuntimeCommandQueue queue(runtime);
        const QFuture<void> a = queue.stop();
        // This second stop arrives while the first is under way, and it receives the same outcome.
        const QFuture<void> b = queue.stop();
        // One stop, and its failure reaches every waiter.
        QVERIFY(errorAs<std::runtime_error>(failureOf(a)));
        QVERIFY(errorAs<std::runtime_error>(failureOf(b)));
        QCOMPARE(runtime.stops(), 1);

        runFuture(queue.stop()); // the earlier one has ended: a new stop
        QCOMPARE(runtime.stops(), 2);
    }

    void queuedCommandsDropWithTheQueue() {
        TestVpnRuntime runtime;
        runtime.setStartDelay(30ms);
        auto queue = std::make_unique<RuntimeCommandQueue>(runtime);
        const QFuture<void> started = queue->run(startOf(runtime, 1));
        const QFuture<void> stop = queue->stop();
        // The queue is destroyed while the first start is still running and the stop is waiting
        // behind it.
        queue.reset();
        // Nobody waits for ever, and the command queued behind the running one never reaches the runtime.
        runFuture(started);
        runFuture(stop);
        QCOMPARE(runtime.stops(), 0);
        QCOMPARE(runtime.events(), (QStringList{"start", "start done"}));
    }
};

#include "TestMain.h"
ZORVAN_TEST_GUILESS_MAIN(TestRuntimeCommandQueue)
#include "tst_runtime_command_queue.moc"
