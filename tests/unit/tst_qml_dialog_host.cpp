// The window's dialog host without its view: what press and dismiss answer, buttons that act in
// place, and dialogs asked meanwhile.
#include "AsyncTest.h"

#include "shared/bridges/QmlDialogHost.h"

#include <QCoroSignal>
#include <QTest>

using namespace zorvan;
using namespace zorvan::test;

namespace {

// An action the test finishes by hand.
class Gate : public QObject {
    Q_OBJECT
public:
    // Counts each start in runs, then suspends until the next opened signal. It returns the
    // verdict that open stored just before emitting.
    QCoro::Task<DialogVerdict> wait() {
        ++runs;
        co_await qCoro(this, &Gate::opened);
        co_return verdict;
    }
    // The verdict is stored before the signal is emitted, so the resumed wait returns the new
    // value.
    void open(DialogVerdict v) {
        verdict = std::move(v);
        emit opened();
    }
    DialogVerdict verdict;
    int runs = 0;
signals:
    void opened();
};

// answer stays empty until the host answers, so QTRY_VERIFY on it polls for the end of the
// request.
struct Asked {
    std::optional<DialogAnswer> answer;
};

// Called without being awaited, this runs until host.ask suspends and writes the answer later. out
// must live until then, and the tests keep it as a local of the same slot.
QCoro::Task<> ask(QmlDialogHost& host, DialogRequest request, Asked& out) {
    out.answer = co_await host.ask(std::move(request));
}

// The one field is keyed "name", and the tests read and edit it as row 0 and as
// values.value("name").
DialogRequest form(const QString& title, QList<DialogButton> buttons) {
    DialogRequest request;
    request.title = title;
    request.fields = {DialogField{"name", "Название", {}, "Первое"}};
    request.buttons = std::move(buttons);
    return request;
}

// Reads the error text that a stayOpen verdict leaves on the given field row.
QString errorOf(QmlDialogHost& host, int row = 0) {
    return host.fields()->data(host.fields()->index(row), DialogFieldModel::ErrorRole).toString();
}

} // namespace

class TestQmlDialogHost : public QObject {
    Q_OBJECT
private slots:
    // The second ask arrives while the first dialog is open, so it must wait until the first is
    // answered.
    void plainButtonsCloseAndLaterQuestionsWait() {
        QmlDialogHost host;
        Asked first, second;
        ask(host, form("Первый", {DialogButton{"ok", "OK"}}), first);
        ask(host, form("Второй", {DialogButton{"ok", "OK"}}), second);
        QCOMPARE(host.title(), QString("Первый"));
        host.fields()->setText(0, "Изменено");
        // "ok" has no action, so pressing it answers with the button and the edited values at
        // once.
        host.press("ok");
        QTRY_VERIFY(first.answer);
        QCOMPARE(first.answer->button, std::optional<QString>("ok"));
        QCOMPARE(first.answer->values.value("name"), QString("Изменено"));
        QCOMPARE(host.title(), QString("Второй"));
        host.dismiss();
        QTRY_VERIFY(second.answer);
        QVERIFY(second.answer->dismissed());
        QVERIFY(!host.isOpen());
    }

    // An acting button runs its action, ignores presses while it runs, and answers only when the
    // verdict says close.
    void actingButtonKeepsTheDialogUntilItSaysClose() {
        QmlDialogHost host;
        Gate gate;
        DialogButton save{"save", "Сохранить"};
        QMap<QString, QString> seen;
        save.action = [&](DialogAnswer answer) -> QCoro::Task<DialogVerdict> {
            seen = answer.values;
            co_return co_await gate.wait();
        };
        Asked asked;
        ask(host, form("Форма", {DialogButton{"cancel", "Отмена"}, save}), asked);

        // A text of only spaces reaches the action as typed, not trimmed.
        host.fields()->setText(0, "  ");
        host.press("save");
        // The action is still suspended in gate.wait, so the host reports acting right after press
        // returns.
        QVERIFY(host.isActing());
        QCOMPARE(seen.value("name"), QString("  "));
        host.press("save");   // ignored while the action runs
        host.press("cancel"); // likewise
        // A single run proves that both presses during the action were dropped, not queued.
        QCOMPARE(gate.runs, 1);
        // stayOpen with a field-to-message map ends the action and puts the message on that
        // field's row.
        gate.open(DialogVerdict::stayOpen({{"name", "Укажите название"}}));
        QTRY_VERIFY(!host.isActing());
        QVERIFY(host.isOpen());
        QVERIFY(!asked.answer);
        QCOMPARE(errorOf(host), QString("Укажите название"));

        host.fields()->setText(0, "Ноутбук");
        host.press("save");
        gate.open(DialogVerdict::closeDialog());
        QTRY_VERIFY(asked.answer);
        QCOMPARE(asked.answer->button, std::optional<QString>("save"));
        QCOMPARE(asked.answer->values.value("name"), QString("Ноутбук"));
        QVERIFY(!host.isOpen());
    }

    // A dialog asked from inside a running action is shown above the current dialog, not queued
    // behind it.
    void dialogAskedByAnActionGoesOnTop() {
        QmlDialogHost host;
        Asked inner, waiting;
        DialogButton happ{"happ", "Happ"};
        happ.action = [&](DialogAnswer) -> QCoro::Task<DialogVerdict> {
            DialogRequest failed = form(QStringLiteral("Не удалось открыть Happ"),
                                        {DialogButton{QStringLiteral("cancel"), QStringLiteral("Отмена")}});
            inner.answer = co_await host.ask(std::move(failed));
            co_return DialogVerdict::stayOpen();
        };
        Asked links;
        ask(host, form("Ссылки", {happ, DialogButton{"close", "Закрыть"}}), links);
        host.fields()->setText(0, "Правка");
        host.press("happ");
        // The nested dialog replaces the visible one as soon as the button is pressed, with only
        // its own single button.
        QCOMPARE(host.title(), QString("Не удалось открыть Happ"));
        QCOMPARE(host.buttons()->buttons().size(), 1);

        host.press("cancel");
        QTRY_VERIFY(inner.answer);
        // After the nested answer, the action returns stayOpen with no errors, and the outer
        // dialog comes back with its edit.
        QTRY_VERIFY(!host.isActing());
        QCOMPARE(host.title(), QString("Ссылки"));
        QCOMPARE(host.fields()->values().value("name"), QString("Правка")); // the edit survived
        QVERIFY(!links.answer);

        // A question from elsewhere waits behind the open dialog.
        ask(host, form("Потом", {DialogButton{"ok", "OK"}}), waiting);
        QCOMPARE(host.title(), QString("Ссылки"));
        host.press("close");
        QTRY_VERIFY(links.answer);
        QCOMPARE(links.answer->button, std::optional<QString>("close"));
        QCOMPARE(host.title(), QString("Потом"));
        host.dismiss();
        QTRY_VERIFY(waiting.answer);
    }

    // Dismissing while an action runs answers dismissed at once, and the verdict that comes later
    // has no effect.
    void dismissedWhileActing() {
        QmlDialogHost host;
        Gate gate;
        DialogButton copy{"copy", "Копировать"};
        copy.action = [&](DialogAnswer) -> QCoro::Task<DialogVerdict> { co_return co_await gate.wait(); };
        Asked asked;
        ask(host, form("Ссылки", {copy}), asked);
        host.press("copy");
        host.dismiss();
        QTRY_VERIFY(asked.answer);
        QVERIFY(asked.answer->dismissed());
        gate.open(DialogVerdict::closeDialog()); // too late: nothing more happens
        // Lets events run for 20 ms, so any late effect of the verdict would have time to show.
        processEventsFor(std::chrono::milliseconds(20));
        QVERIFY(!host.isOpen());
    }

    void failingActionKeepsTheDialogOpen() {
        QmlDialogHost host;
        DialogButton broken{"broken", "Сломано"};
        broken.action = [](DialogAnswer) -> QCoro::Task<DialogVerdict> {
            throw std::runtime_error("broken");
            // This co_return makes the lambda a coroutine, so the throw is caught inside its task
            // instead of escaping the call. The host must then end acting with the dialog still
            // open and unanswered.
            co_return DialogVerdict::closeDialog();
        };
        Asked asked;
        ask(host, form("Форма", {broken}), asked);
        host.press("broken");
        QTRY_VERIFY(!host.isActing());
        QVERIFY(host.isOpen());
        QVERIFY(!asked.answer);
        host.dismiss();
        QTRY_VERIFY(asked.answer);
    }
};

#include "TestMain.h"
ZORVAN_TEST_GUILESS_MAIN(TestQmlDialogHost)
#include "tst_qml_dialog_host.moc"
