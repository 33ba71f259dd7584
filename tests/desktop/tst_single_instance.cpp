#include "DesktopTestEnvironment.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QTest>

#include <memory>

// Two starts of the program in one private session: the second brings the first forward and ends;
// without a session bus both run.
class TestSingleInstance : public QObject {
    Q_OBJECT

    std::unique_ptr<DesktopTestEnvironment> env;
    QString bus;

    // A start of the program that logs what it does about other instances.
    std::unique_ptr<QProcess> start(const QString& busAddress, const QStringList& extra = {}) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment e = env->environment(busAddress);
        e.insert("QT_LOGGING_RULES", "qt.qpa.*=false;zorvan.instance.debug=true");
        process->setProcessEnvironment(e);
        process->start(ZORVAN_APP_PATH, QStringList{"--api-base-url", "http://127.0.0.1:9"} + extra);
        process->waitForStarted(10000);
        return process;
    }

    // Waits until the program's stderr holds `text`; what it printed so far goes to `log`.
    static bool waitForLog(QProcess& process, QByteArray& log, const QByteArray& text) {
        QDeadlineTimer deadline(std::chrono::seconds(30));
        while (!log.contains(text) && !deadline.hasExpired() && process.state() == QProcess::Running) {
            process.waitForReadyRead(100);
            log += process.readAllStandardError();
        }
        log += process.readAllStandardError();
        return log.contains(text);
    }

    static void stop(QProcess& process) {
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    bool nameOwned() {
        QDBusConnection connection = QDBusConnection::connectToBus(bus, "probe");
        const bool owned =
            connection.interface() && connection.interface()->isServiceRegistered(ZORVAN_APP_ID);
        QDBusConnection::disconnectFromBus("probe");
        return owned;
    }

private slots:
    void initTestCase() {
        env = std::make_unique<DesktopTestEnvironment>();
        QVERIFY(env->isValid());
        bus = env->startBus();
        QVERIFY2(!bus.isEmpty(), "dbus-daemon did not start");
    }
    void cleanupTestCase() { env.reset(); }

    void secondStartActivatesTheFirst() {
        auto first = start(bus);
        QByteArray firstLog;
        QVERIFY2(waitForLog(*first, firstLog, "owns " ZORVAN_APP_ID), firstLog.constData());
        QVERIFY(nameOwned());

        // Generous: a sanitizer build beside other tests takes seconds to get as far as the bus.
        auto second = start(bus);
        const bool secondEnded = second->waitForFinished(30000);
        const QByteArray secondLog = second->readAllStandardError();
        QVERIFY2(secondEnded, secondLog.constData());
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QVERIFY2(second->exitCode() == 0, secondLog.constData());
        QVERIFY2(secondLog.contains("asked the running instance to come forward"), secondLog.constData());

        QVERIFY2(waitForLog(*first, firstLog, "activated by another start"), firstLog.constData());
        QCOMPARE(first->state(), QProcess::Running);

        // A measuring run (--exit-on-route) neither defers to the running one nor activates it.
        auto probe = start(bus, {"--exit-on-route", "/login"});
        QVERIFY(probe->waitForFinished(30000));
        QCOMPARE(probe->exitCode(), 0);
        QVERIFY(probe->readAllStandardOutput().contains("route /login shown"));
        QTest::qWait(200);
        firstLog += first->readAllStandardError();
        QCOMPARE(firstLog.count("activated by another start"), 1);

        // Once the first has ended, the next start owns the name again.
        stop(*first);
        QTRY_VERIFY(!nameOwned());
        auto next = start(bus);
        QByteArray nextLog;
        QVERIFY2(waitForLog(*next, nextLog, "owns " ZORVAN_APP_ID), nextLog.constData());
        stop(*next);
    }

    void withoutABusEveryStartRuns() {
        auto first = start(QString());
        auto second = start(QString());
        QByteArray firstLog, secondLog;
        QVERIFY2(waitForLog(*first, firstLog, "no session bus"), firstLog.constData());
        QVERIFY2(waitForLog(*second, secondLog, "no session bus"), secondLog.constData());
        QTest::qWait(500);
        QCOMPARE(first->state(), QProcess::Running);
        QCOMPARE(second->state(), QProcess::Running);
        stop(*first);
        stop(*second);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
