/*
 * Tests the connection log page, loaded alone in a PageHarness over a real connection controller.
 * init builds a new ConnectionRig with a signed-in controller for each test, and cleanup destroys
 * the page before the rig. write pins the log model's clock to a chosen microsecond for one entry
 * and logs through ConnectionControllerProbe, so the times shown are exact. Cards are sorted by
 * their position on screen so index 0 is the top one, and child and childText look inside a single
 * card.
 */
#include "PageHarness.h"

#include "AsyncTest.h"
#include "ConnectionControllerProbe.h"
#include "ConnectionRig.h"

#include "features/logs/presentation/ConnectionLogScreenState.h"
#include "shared/widgets/Theme.h"

#include <QAccessible>
#include <QtTest>

using namespace zorvan;
using namespace zorvan::test;
using namespace zorvan::uitest;

namespace {
const QString logPage = QStringLiteral("qrc:/qt/qml/Zorvan/Logs/ConnectionLogScreen.qml");

// Microseconds since the epoch of a local moment, plus extra microseconds.
qint64 localMicros(const QDateTime& local, int extraMicros = 0) {
    // Milliseconds are scaled to microseconds before the extra is added. For example, a local
    // 09:05:07.120 plus 450 is shown as 09:05:07.120450.
    return local.toMSecsSinceEpoch() * 1000 + extraMicros;
}
} // namespace

// The connection log page over a real connection controller and its log model.
class TestConnectionLogScreen : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ConnectionRig> rig;
    std::unique_ptr<PageHarness> ui;

    ConnectionController& controller() { return rig->controller(); }

    QQuickItem* openLog() {
        // The page gets the rig's controller as its connectionController property.
        QQuickItem* page =
            ui->load(logPage, {{"connectionController", QVariant::fromValue<QObject*>(&rig->controller())}});
        // When the load fails the null page is returned without the wait.
        if (page)
            QTest::qWait(20); // the list lays out its rows
        return page;
    }
    QQuickItem* button(const char* name) const { return ui->find(QString::fromLatin1(name)); }
    // The entry cards on screen, top to bottom.
    QList<QQuickItem*> entryCards() const {
        QList<QQuickItem*> cards = ui->findVisible(QStringLiteral("logEntry"));
        // Sorted by each card's top edge in scene coordinates, so the first card is the highest on
        // screen.
        std::sort(cards.begin(), cards.end(), [](QQuickItem* a, QQuickItem* b) {
            return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
        });
        return cards;
    }
    static QQuickItem* child(QQuickItem* card, const char* name) {
        QList<QQuickItem*> found;
        PageHarness::collect(card, QString::fromLatin1(name), found);
        // Returns the first match inside the card, or null if there is none.
        return found.isEmpty() ? nullptr : found.first();
    }
    static QString childText(QQuickItem* card, const char* name) {
        return PageHarness::text(child(card, name));
    }
    // Writes entries at fixed moments.
    void write(ConnectionLogLevel level, const QString& message, qint64 micros) {
        // The pinned clock gives this one entry its timestamp; it is cleared again after the
        // write, so each write sets its own moment.
        controller().logModel()->setClock([micros] { return micros; });
        switch (level) {
        case ConnectionLogLevel::Info:
            ConnectionControllerProbe::logInfo(controller(), message);
            break;
        case ConnectionLogLevel::Warning:
            ConnectionControllerProbe::logWarning(controller(), message);
            break;
        case ConnectionLogLevel::Error:
            ConnectionControllerProbe::logError(controller(), message);
            break;
        }
        controller().logModel()->setClock({});
    }

private slots:
    void init() {
        rig = std::make_unique<ConnectionRig>();
        // Console output is turned off, then the rig signs in before the controller is made.
        rig->service().setConsoleOutput(false);
        rig->signIn();
        rig->makeController();
        ui = std::make_unique<PageHarness>();
    }

    void cleanup() {
        // The page goes first because it holds a pointer to the rig's controller.
        ui.reset();
        rig.reset();
    }

    void emptyLog() {
        QVERIFY(openLog());
        QCOMPARE(ui->page->property("title").toString(), QStringLiteral("Журнал подключения"));
        // On an empty log, copy and clear are disabled while both test buttons stay enabled.
        QVERIFY(!button("copyButton")->isEnabled());
        QVERIFY(!button("clearButton")->isEnabled());
        // An assistive tool hears them as unavailable too.
        QVERIFY(QAccessible::queryAccessibleInterface(button("copyButton"))->state().disabled);
        QVERIFY(QAccessible::queryAccessibleInterface(button("clearButton"))->state().disabled);
        QVERIFY(button("testFailureButton")->isEnabled());
        QVERIFY(button("testRecoveryButton")->isEnabled());
        QCOMPARE(PageHarness::text(button("testFailureButton")), QStringLiteral("Тест сбоя"));
        QCOMPARE(PageHarness::text(button("testRecoveryButton")), QStringLiteral("Тест восстановления"));
        QVERIFY(ui->find(QStringLiteral("emptyLogCard"))->isVisible());
        QVERIFY(entryCards().isEmpty());

        // A line appears: the card goes and the two buttons come alive.
        write(ConnectionLogLevel::Info, QStringLiteral("Сеть: wifi"),
              localMicros(QDateTime::currentDateTime()));
        QTRY_VERIFY(button("copyButton")->isEnabled());
        QVERIFY(button("clearButton")->isEnabled());
        QVERIFY(!ui->find(QStringLiteral("emptyLogCard"))->isVisible());
        QTRY_COMPARE(entryCards().size(), 1);

        // Clearing empties the controller's log at once; the page then shows the empty card again.
        QVERIFY(ui->click(button("clearButton")));
        QCOMPARE(controller().logCount(), 0);
        QTRY_VERIFY(ui->find(QStringLiteral("emptyLogCard"))->isVisible());
        QVERIFY(!button("copyButton")->isEnabled());
        QTRY_VERIFY(entryCards().isEmpty());
    }

    void entriesNewestFirstWithLevelAndMoment() {
        // All three times derive from 09:05:07.120. Error: +1 s +1 µs gives .120001. Warning: +450
        // µs gives .120450. Info has no extra microseconds, so only milliseconds are shown.
        const QDateTime moment(QDate(2026, 3, 1), QTime(9, 5, 7, 120), Qt::LocalTime);
        write(ConnectionLogLevel::Info, QStringLiteral("Конфигурация доступа обновлена"),
              localMicros(moment));
        write(ConnectionLogLevel::Warning, QStringLiteral("Основной канал: сбой (1/2)"),
              localMicros(moment, 450));
        write(ConnectionLogLevel::Error, QStringLiteral("Не удалось запустить подключение"),
              localMicros(moment.addSecs(1), 1));
        QVERIFY(openLog());

        const QList<QQuickItem*> cards = entryCards();
        QCOMPARE(cards.size(), 3);
        QCOMPARE(childText(cards[0], "logEntryLine"),
                 QStringLiteral("[ERR] Не удалось запустить подключение"));
        QCOMPARE(childText(cards[0], "logEntryTime"), QStringLiteral("2026-03-01 09:05:08.120001"));
        QCOMPARE(childText(cards[1], "logEntryLine"), QStringLiteral("[WRN] Основной канал: сбой (1/2)"));
        QCOMPARE(childText(cards[1], "logEntryTime"), QStringLiteral("2026-03-01 09:05:07.120450"));
        QCOMPARE(childText(cards[2], "logEntryLine"), QStringLiteral("[INF] Конфигурация доступа обновлена"));
        QCOMPARE(childText(cards[2], "logEntryTime"), QStringLiteral("2026-03-01 09:05:07.120"));

        const auto icon = [](QQuickItem* card) { return child(card, "logEntryIcon"); };
        QCOMPARE(PageHarness::text(icon(cards[0])), QStringLiteral("error_outline"));
        // Errors take the theme's error color, warnings a fixed RGB color, and info the theme's
        // primary color.
        QCOMPARE(icon(cards[0])->property("color").value<QColor>(), Theme::instance()->error());
        QCOMPARE(PageHarness::text(icon(cards[1])), QStringLiteral("warning_amber"));
        QCOMPARE(icon(cards[1])->property("color").value<QColor>(), QColor(0xFF, 0x98, 0x00));
        QCOMPARE(PageHarness::text(icon(cards[2])), QStringLiteral("info_outline"));
        QCOMPARE(icon(cards[2])->property("color").value<QColor>(), Theme::instance()->primary());

        // A new line goes to the top of the shown list.
        write(ConnectionLogLevel::Info, QStringLiteral("Включён ручной режим"),
              localMicros(moment.addSecs(2)));
        QTRY_COMPARE(childText(entryCards().first(), "logEntryLine"),
                     QStringLiteral("[INF] Включён ручной режим"));
    }

    void copyTakesTheWholeExport() {
        const QDateTime moment(QDate(2026, 3, 1), QTime(9, 5, 7), Qt::LocalTime);
        write(ConnectionLogLevel::Info, QStringLiteral("Сеть: wifi"), localMicros(moment));
        write(ConnectionLogLevel::Warning, QStringLiteral("Основной канал: сбой (1/2)"),
              localMicros(moment.addSecs(3), 7));
        QVERIFY(openLog());

        QVERIFY(ui->click(button("copyButton")));
        // The export lists newest first, with seconds-only times and one line per entry, and has
        // no trailing newline; the clipboard must match exportLogs exactly.
        QCOMPARE(ui->clipboard.text(), QStringLiteral("[09:05:10] [WRN] Основной канал: сбой (1/2)\n"
                                                      "[09:05:07] [INF] Сеть: wifi"));
        QCOMPARE(ui->clipboard.text(), controller().exportLogs());
        QCOMPARE(ui->messages.texts(), QStringList{QStringLiteral("Журнал скопирован")});
    }

    // The button is locked on an empty log; the action itself still copies nothing and says so.
    void copyOfAnEmptyLogTellsItIsEmpty() {
        // The state is built without any page, with recording message and clipboard hosts, so the
        // action can be called directly even though the button is locked.
        auto* state = new ConnectionLogScreenState(this);
        PlatformServices platform(nullptr);
        RecordingMessageHost messages;
        RecordingClipboard clipboard;
        platform.setMessages(&messages);
        platform.setClipboard(&clipboard);
        state->setPlatform(&platform);
        state->setConnectionController(&controller());

        state->_copyLogs();
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Журнал пока пуст")});
        // No clipboard write happens at all, not even an empty one.
        QCOMPARE(clipboard.writes(), 0);
        delete state;
    }

    // On this edition the runtime never starts a tunnel, so the health monitor has nothing to act on.
    void testButtonsChangeNothingOnTheDesktop() {
        // Access is loaded to completion before the counts below are taken.
        runFuture(controller().loadAccess());
        QVERIFY(openLog());
        const int lines = controller().logCount();
        const ConnectionStatus status = controller().status();

        QVERIFY(ui->click(button("testFailureButton")));
        QVERIFY(ui->click(button("testFailureButton")));
        QVERIFY(ui->click(button("testRecoveryButton")));
        // Events run for 50 ms times slowdown, so any queued reaction to the buttons would show up
        // before the checks.
        processEventsFor(std::chrono::milliseconds(50 * slowdown));

        QCOMPARE(controller().logCount(), lines);
        QCOMPARE(controller().status(), status);
        QCOMPARE(controller().healthFailures(), 0);
        QCOMPARE(controller().connectionPort(), ConnectionController::primaryPort);
    }

    // The page lists the controller's model itself and builds rows only for what is on screen.
    void longLogIsVirtualised() {
        const qint64 start = localMicros(QDateTime(QDate(2026, 3, 1), QTime(8, 0), Qt::LocalTime));
        // Entries are 1 ms apart, and the level cycles through three values; entry 99999 (99999 %
        // 3 = 0) is shown as [INF].
        for (int i = 0; i < 100000; ++i)
            write(ConnectionLogLevel(i % 3), QStringLiteral("Строка %1").arg(i), start + i * 1000);
        QVERIFY(openLog());

        auto* list = ui->find(QStringLiteral("logList"));
        QVERIFY(list);
        QCOMPARE(list->property("count").toInt(), 100000);
        // The list uses the controller's own model object, not a copy.
        QCOMPARE(list->property("model").value<QObject*>(), static_cast<QObject*>(controller().logModel()));
        const int built = ui->findAll(QStringLiteral("logEntry")).size();
        // Fewer than 200 delegates out of 100000 rows; the number is printed if the check fails.
        QVERIFY2(built > 0 && built < 200, qPrintable(QString::number(built)));
        QCOMPARE(childText(entryCards().first(), "logEntryLine"), QStringLiteral("[INF] Строка 99999"));

        // Writing more keeps the rows built on screen few.
        write(ConnectionLogLevel::Error, QStringLiteral("Новая строка"), start + 100000 * 1000LL);
        QTRY_COMPARE(list->property("count").toInt(), 100001);
        QVERIFY(ui->findAll(QStringLiteral("logEntry")).size() < 200);
    }
};

#include "TestMain.h"
ZORVAN_TEST_MAIN(TestConnectionLogScreen)
#include "tst_connection_log_screen.moc"
