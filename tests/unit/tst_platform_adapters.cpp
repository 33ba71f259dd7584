/*
 * Tests two platform adapters: how QtAppLifecycle turns a series of Qt application states into
 * resumed signals, and how NetworkInformationMonitor::kindsFor maps a reachability and a transport
 * medium to a list of connection kinds. Both tests are data-driven: each _data slot adds typed
 * columns and named rows, and the slot of the same name fetches them by column name and runs once
 * per row.
 */
#include "core/platform/NetworkInformationMonitor.h"
#include "core/platform/QtAppLifecycle.h"

#include <QSignalSpy>
#include <QTest>

using namespace zorvan;

// QTest columns can only hold registered metatypes, so the list of states needs this declaration
// before addColumn can use it.
Q_DECLARE_METATYPE(QList<Qt::ApplicationState>)

class TestPlatformAdapters : public QObject {
    Q_OBJECT
private slots:
    // The rows set the rule: resumed fires only on a return to Active after the app has been
    // active and then left that state. The first activation at start and a repeated Active do not
    // count. In "twice", the path goes Inactive → Active for one signal and Suspended → Active for
    // a second.
    void resumedOnlyWhenActiveAgain_data() {
        QTest::addColumn<QList<Qt::ApplicationState>>("states");
        QTest::addColumn<int>("resumes");
        using S = QList<Qt::ApplicationState>;
        QTest::newRow("first activation at start") << S{Qt::ApplicationInactive, Qt::ApplicationActive} << 0;
        QTest::newRow("back from inactive")
            << S{Qt::ApplicationActive, Qt::ApplicationInactive, Qt::ApplicationActive} << 1;
        QTest::newRow("back from hidden via inactive")
            << S{Qt::ApplicationActive, Qt::ApplicationInactive, Qt::ApplicationHidden, Qt::ApplicationActive}
            << 1;
        QTest::newRow("repeated active") << S{Qt::ApplicationActive, Qt::ApplicationActive} << 0;
        QTest::newRow("twice") << S{Qt::ApplicationActive, Qt::ApplicationInactive, Qt::ApplicationActive,
                                    Qt::ApplicationSuspended, Qt::ApplicationActive}
                               << 2;
    }
    void resumedOnlyWhenActiveAgain() {
        QFETCH(QList<Qt::ApplicationState>, states);
        QFETCH(int, resumes);
        QtAppLifecycle lifecycle;
        // The spy listens to the signal declared on the AppLifecycle base, so it counts whatever
        // the Qt-backed subclass emits.
        QSignalSpy spy(&lifecycle, &AppLifecycle::resumed);
        for (Qt::ApplicationState state : states)
            lifecycle.handleStateChange(state);
        QCOMPARE(spy.count(), resumes);
    }

    // Disconnected gives None whatever the medium is. Local and Site reachability still report the
    // medium. A known medium with unknown reachability is not covered; only the fully unknown row
    // gives an empty list.
    void connectionKinds_data() {
        using R = QNetworkInformation::Reachability;
        using M = QNetworkInformation::TransportMedium;
        QTest::addColumn<R>("reachability");
        QTest::addColumn<M>("medium");
        QTest::addColumn<QList<ConnectionKind>>("kinds");
        QTest::newRow("disconnected") << R::Disconnected << M::WiFi << QList{ConnectionKind::None};
        QTest::newRow("wifi") << R::Online << M::WiFi << QList{ConnectionKind::Wifi};
        QTest::newRow("cellular") << R::Online << M::Cellular << QList{ConnectionKind::Mobile};
        QTest::newRow("ethernet, local only") << R::Local << M::Ethernet << QList{ConnectionKind::Ethernet};
        QTest::newRow("bluetooth") << R::Site << M::Bluetooth << QList{ConnectionKind::Bluetooth};
        QTest::newRow("online, medium unknown") << R::Online << M::Unknown << QList{ConnectionKind::Other};
        QTest::newRow("nothing known") << R::Unknown << M::Unknown << QList<ConnectionKind>{};
    }
    void connectionKinds() {
        QFETCH(QNetworkInformation::Reachability, reachability);
        QFETCH(QNetworkInformation::TransportMedium, medium);
        QFETCH(QList<ConnectionKind>, kinds);
        // kindsFor is called on the class, so no monitor or QNetworkInformation backend has to
        // exist.
        QCOMPARE(NetworkInformationMonitor::kindsFor(reachability, medium), kinds);
    }
};

#include "TestMain.h"
ZORVAN_TEST_GUILESS_MAIN(TestPlatformAdapters)
#include "tst_platform_adapters.moc"
