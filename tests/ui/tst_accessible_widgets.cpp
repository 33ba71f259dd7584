// The shared elements as an assistive tool sees them: the accessible interface that AT-SPI reads of
// each element (states, name, actions), and what its actions do.
#include "PageHarness.h"

#include "shared/bridges/QmlDialogHost.h"
#include "shared/widgets/Theme.h"

#include <QAccessible>

using namespace zorvan;
using namespace zorvan::uitest;

namespace {
// Returns null for a null item instead of querying, so a failed `find` or `findChild` reaches the
// test's `QVERIFY(iface)` rather than a Qt call.
QAccessibleInterface* accessible(QQuickItem* item) {
    return item ? QAccessible::queryAccessibleInterface(item) : nullptr;
}

// Holds the dialog's answer; `answer` stays empty until the coroutine below resumes with one,
// which is what the test polls for.
struct Asked {
    std::optional<DialogAnswer> answer;
};

// Awaits the host's question and stores the result in `out`, so the test body can check the answer
// later without awaiting.
QCoro::Task<> ask(QmlDialogHost& host, DialogRequest request, Asked& out) {
    out.answer = co_await host.ask(std::move(request));
}

// The text item drawn in `item` that shows `text`.
QQuickItem* drawnText(QQuickItem* item, const QString& text) {
    // Depth-first search in child order that returns the first text item whose `text` equals
    // `text` exactly.
    for (QQuickItem* child : item->childItems()) {
        // Only `QQuickText` items count, so an input field holding the same string is never
        // matched.
        if (child->inherits("QQuickText") && child->property("text").toString() == text)
            return child;
        if (QQuickItem* found = drawnText(child, text))
            return found;
    }
    // Null when no descendant draws the string; the busy-button test treats that as a failure.
    return nullptr;
}
} // namespace

// Each test gets a fresh `PageHarness` from `init` and drops it in `cleanup`, so no element,
// window state or click count carries over between tests.
class TestAccessibleWidgets : public QObject {
    Q_OBJECT

    std::unique_ptr<PageHarness> h;

    // An element of the widgets module (or of the admin pages) from a line of QML; `presses` counts
    // its clicks, `dialogHost` is what `initial` gives it.
    QQuickItem* load(const QByteArray& element, const QVariantMap& initial = {}) {
        // Drops the previous page first, so the harness only ever searches the element built here.
        h->unload();
        QQmlComponent component(&h->engine);
        // Wraps the element in a 400×400 `Item` that owns the `presses` counter the elements'
        // handlers increment. Every element string must declare `id: el`, or the `element`
        // property stays null and `load` returns null.
        component.setData(
            "import QtQuick\nimport QtQuick.Layouts\nimport Zorvan.Widgets\nimport Zorvan.Admin\n"
            "Item {\n    width: 400; height: 400\n"
            "    property int presses: 0\n    property Item element: el\n"
            "    property QtObject dialogHost\n" +
                element + "\n}\n",
            QUrl("qrc:/fixture/Element.qml"));
        // Initial properties are applied before bindings run, so `dialogHost` is already set when
        // `DialogView` binds `host` to it. On a QML error the message is printed and null
        // returned, and each test's `QVERIFY` on the result then fails.
        QObject* root = component.createWithInitialProperties(initial);
        if (!root) {
            qWarning().noquote() << component.errorString();
            return nullptr;
        }
        // Stored as the harness page so `h->find` and `h->unload` act on it. Parenting it into the
        // window's content item puts it into the scene and into the window's accessibility tree.
        h->page = qobject_cast<QQuickItem*>(root);
        h->page->setParentItem(h->window.contentItem());
        return h->page->property("element").value<QQuickItem*>();
    }
    // Reads the counter from the wrapper root, not the element, because the `presses++` handlers
    // write to the root's property.
    int presses() const { return h->page->property("presses").toInt(); }

private slots:
    void init() { h = std::make_unique<PageHarness>(); }
    void cleanup() { h.reset(); }

    // Each row pairs an element with the action AT-SPI is expected to list. Chip and segment are
    // choice controls and expose toggle; the rest expose press.
    void buttons_data() {
        QTest::addColumn<QByteArray>("element");
        QTest::addColumn<QString>("action");
        const QString press = QAccessibleActionInterface::pressAction();
        const QString toggle = QAccessibleActionInterface::toggleAction();
        QTest::newRow("filled") << QByteArray(
                                       "ZorvanButton { id: el; text: \"Выбрать\"; onClicked: presses++ }")
                                << press;
        QTest::newRow("outlined")
            << QByteArray("ZorvanOutlinedButton { id: el; text: \"Выбрать\"; onClicked: presses++ }")
            << press;
        QTest::newRow("text") << QByteArray(
                                     "ZorvanTextButton { id: el; text: \"Очистить\"; onClicked: presses++ }")
                              << press;
        QTest::newRow("icon")
            << QByteArray("ZorvanIconButton { id: el; tooltip: \"Копировать\"; iconName: \"content_copy\"; "
                          "onClicked: presses++ }")
            << press;
        QTest::newRow("action card")
            << QByteArray("ZorvanActionCard { id: el; title: \"Подписка\"; onClicked: presses++ }") << press;
        QTest::newRow("chip") << QByteArray("ChoiceChip { id: el; text: \"Умный\"; onClicked: presses++ }")
                              << toggle;
        QTest::newRow("segment") << QByteArray(
                                        "ZorvanSegment { id: el; text: \"Email\"; onClicked: presses++ }")
                                 << toggle;
    }

    // Enabled: sensitive, every action listed once, the action clicks. Disabled: neither enabled nor
    // sensitive for AT-SPI (the disabled state), and its actions do nothing.
    void buttons() {
        QFETCH(QByteArray, element);
        QFETCH(QString, action);
        QQuickItem* item = load(element);
        QVERIFY(item);
        QAccessibleInterface* iface = accessible(item);
        QVERIFY(iface && iface->actionInterface());

        // Checked while enabled, before anything is changed.
        QVERIFY(!iface->state().disabled);
        QStringList names = iface->actionInterface()->actionNames();
        QVERIFY2(names.contains(action), qPrintable(names.join(',')));
        // `removeDuplicates` returns how many entries it dropped, so 0 proves each action name
        // appears once.
        QCOMPARE(names.removeDuplicates(), 0);
        // The listed action has to reach `onClicked` exactly once; a second call path would make
        // `presses` 2.
        iface->actionInterface()->doAction(action);
        QCOMPARE(presses(), 1);

        // Disables the element itself; the effect of a disabled parent is covered by
        // `disabledContainer`.
        item->setEnabled(false);
        QVERIFY(iface->state().disabled);
        QVERIFY(!iface->state().focusable);
        // Both press and toggle are tried, so neither action path may reach `onClicked` while
        // disabled; `presses` must stay at the 1 from before.
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(presses(), 1);
    }

    // A disabled parent makes its buttons insensitive too.
    void disabledContainer() {
        // `enabled: false` on the `Column` propagates to its children in Qt Quick, so the inner
        // button's effective enabled state is false without being set on the button.
        QQuickItem* column = load("Column { id: el; enabled: false\n"
                                  "    ZorvanButton { objectName: \"inner\"; text: \"Копировать\" } }");
        QVERIFY(column);
        QAccessibleInterface* iface = accessible(column->findChild<QQuickItem*>("inner"));
        QVERIFY(iface);
        QVERIFY(iface->state().disabled);
        // Re-enabling only the parent must be enough to clear the child's disabled state.
        column->setEnabled(true);
        QVERIFY(!iface->state().disabled);
    }

    // A control of a hidden container (the page under a pushed page) stays in the tree that assistive
    // tools read, but its actions do nothing until it is shown again.
    void hiddenContainer() {
        // The button itself is never hidden; only its parent is, which makes it effectively
        // invisible.
        QQuickItem* column = load("Column { id: el; visible: false\n"
                                  "    ZorvanButton { objectName: \"inner\"; text: \"Отключить доступ\"; "
                                  "onClicked: presses++ } }");
        QVERIFY(column);
        QAccessibleInterface* iface = accessible(column->findChild<QQuickItem*>("inner"));
        // The interface still exists for a hidden control, which is the "stays in the tree" half
        // of this test.
        QVERIFY(iface);
        QVERIFY(iface->state().invisible);
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // The press reached no handler while hidden: 0, not 1.
        QCOMPARE(presses(), 0);
        column->setVisible(true);
        // After the parent is shown again, the same interface's press action does click.
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(presses(), 1);
    }

    // The chip's own `onClicked` sets `selected`; the toggle action is expected to click, and the
    // accessible checked state has to follow `selected`.
    void chipToggleSelects() {
        QQuickItem* chip = load("ChoiceChip { id: el; text: \"Вручную\"; onClicked: selected = true }");
        QVERIFY(chip);
        QAccessibleInterface* iface = accessible(chip);
        // Role `RadioButton`, matching the toggle action listed for chips in `buttons_data`.
        QCOMPARE(iface->role(), QAccessible::RadioButton);
        QVERIFY(!iface->state().checked);
        iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(chip->property("selected").toBool());
        QVERIFY(iface->state().checked);
    }

    // A switch row as a screen reader meets it once accessibility is on: one check box named by the
    // title, described by the subtitle, checked as drawn; its toggle only asks, the owner decides.
    void switchRowIsOneCheckBox() {
        // Turned on before loading, so the switch row is built and bound with accessibility
        // active, as a screen reader user meets it.
        QAccessible::setActive(true);
        QQuickItem* row =
            load("ZorvanSwitchRow { id: el; width: 360; title: \"Подробный журнал\"; "
                 "subtitle: \"Больше событий\"; onToggled: value => { presses++; checked = value } }");
        QVERIFY(row);
        QList<QQuickItem*> found;
        // Takes the first item `collect` returns for the name `switch` under the row; `value(0)`
        // gives null when nothing matched, and `accessible` passes that null on to the `QVERIFY`.
        PageHarness::collect(row, QStringLiteral("switch"), found);
        QAccessibleInterface* iface = accessible(found.value(0));
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::CheckBox);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Подробный журнал"));
        QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("Больше событий"));
        QVERIFY(!iface->state().checked);
        iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        // One toggle leads to exactly one `onToggled` call.
        QCOMPARE(presses(), 1);
        QVERIFY(iface->state().checked);
        // The texts beside the switch are not read a second time.
        QStringList names;
        // `std::function` lets the lambda call itself. It walks the window's whole accessibility
        // tree depth-first and gathers every node's name, the switch's included.
        const std::function<void(QAccessibleInterface*)> collect = [&](QAccessibleInterface* face) {
            for (int i = 0; i < face->childCount(); ++i) {
                names << face->child(i)->text(QAccessible::Name);
                collect(face->child(i));
            }
        };
        collect(QAccessible::queryAccessibleInterface(&h->window));
        // The whole window must yield exactly one name, the title. A second entry, such as the
        // subtitle or a repeat of the title read from its text item, fails the comparison.
        QCOMPARE(names, QStringList{QStringLiteral("Подробный журнал")});
        // Switched back off so the tests that follow run with accessibility inactive.
        QAccessible::setActive(false);
    }

    // An entry of an open dropdown is chosen through its press action, as a click chooses it.
    void dropdownEntryIsChosenByPress() {
        // `onActivated` receives the chosen index, counts the call and moves `currentIndex` to it,
        // so a chosen entry is visible both in `presses` and in `currentIndex`.
        QQuickItem* box = load("ZorvanDropdown { id: el; width: 300; label: \"Срок подписки\"; "
                               "model: [\"1 месяц\", \"3 месяца\", \"12 месяцев\"]; "
                               "onActivated: index => { presses++; currentIndex = index } }");
        QVERIFY(box);
        QAccessibleInterface* iface = accessible(box);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Срок подписки"));
        // Pressing the closed box opens its list of entries.
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // The entries live in the window's overlay, outside the page.
        const auto entriesShown = [&] {
            // Searches from the window's content item rather than `h->page`, because the page
            // alone does not hold the entries.
            QList<QQuickItem*> all;
            PageHarness::collect(h->window.contentItem(), QStringLiteral("dropdownEntry"), all);
            return all;
        };
        // Polls, because the list does not exist the moment the press returns; three entries, one
        // per model string.
        QTRY_COMPARE(entriesShown().size(), 3);
        const QList<QQuickItem*> entries = entriesShown();
        QAccessibleInterface* entry = accessible(entries.at(1));
        QCOMPARE(entry->text(QAccessible::Name), QStringLiteral("3 месяца"));
        // Before anything is chosen, the entry at `currentIndex` 0 is the one reported as
        // selected.
        QVERIFY(accessible(entries.at(0))->state().selected);
        QVERIFY(entry->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        entry->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // Exactly one activation, with index 1, the same path a click on that entry takes.
        QCOMPARE(presses(), 1);
        QCOMPARE(box->property("currentIndex").toInt(), 1);
    }

    // `labelDrawn` says whether the label text stays visible while busy. Filled buttons and
    // `busyReplacesText` hide it behind the circle; a plain outlined button keeps it drawn.
    void busyButtonKeepsItsName_data() {
        QTest::addColumn<QByteArray>("element");
        QTest::addColumn<bool>("labelDrawn");
        QTest::newRow("filled") << QByteArray("ZorvanButton { id: el; text: \"Получить код\"; busy: true }")
                                << false;
        QTest::newRow("outlined, circle for the icon")
            << QByteArray("ZorvanOutlinedButton { id: el; text: \"Войти через Google\"; busy: true }")
            << true;
        QTest::newRow("outlined, circle for the label")
            << QByteArray("ZorvanOutlinedButton { id: el; text: \"Отключить устройство\"; busy: true; "
                          "busyReplacesText: true }")
            << false;
    }

    // The name stays the label; the label is drawn or gives way to the circle as the button says.
    void busyButtonKeepsItsName() {
        QFETCH(QByteArray, element);
        QFETCH(bool, labelDrawn);
        QQuickItem* button = load(element);
        QVERIFY(button);
        QAccessibleInterface* iface = accessible(button);
        // While busy, the accessible name is still the button's `text` and not a loading word.
        QCOMPARE(iface->text(QAccessible::Name), button->property("text").toString());
        QVERIFY(iface->state().busy);
        // Looks up the drawn text item by the same string, so the test checks the label that is
        // shown, not merely a property.
        QQuickItem* label = drawnText(button, button->property("text").toString());
        QVERIFY(label);
        QCOMPARE(label->isVisible(), labelDrawn);
        // Ending the busy state must clear the busy flag, keep the name, and show the label in all
        // three rows.
        button->setProperty("busy", false);
        QVERIFY(!iface->state().busy);
        QCOMPARE(iface->text(QAccessible::Name), button->property("text").toString());
        QVERIFY(label->isVisible());
    }

    // The section's `onToggled` flips `expanded` itself; the header is what assistive tools read
    // and act on, and it is looked up by its object name.
    void sectionReportsExpansion() {
        QQuickItem* section = load("CollapsibleSection { id: el; width: 300; title: \"Ссылки\"\n"
                                   "    onToggled: expanded = !expanded }");
        QVERIFY(section);
        QAccessibleInterface* header = accessible(section->findChild<QQuickItem*>("sectionHeader"));
        QVERIFY(header);
        QCOMPARE(header->text(QAccessible::Name), QString("Ссылки"));
        // Expandable and collapsed are reported together while closed; expanded must not be set at
        // the same time.
        QVERIFY(header->state().expandable);
        QVERIFY(header->state().collapsed);
        QVERIFY(!header->state().expanded);

        // One press through the header's action toggles once: collapsed to expanded, and the two
        // states swap.
        header->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(section->property("expanded").toBool());
        QVERIFY(header->state().expanded);
        QVERIFY(!header->state().collapsed);
    }

    // A progress indicator is read as a busy progress bar with a name, and stops being busy when hidden.
    void progressCircleIsNamedAndBusy() {
        // No label is given, so the name checked next is the indicator's default.
        QQuickItem* circle = load("ProgressCircle { id: el }");
        QAccessibleInterface* iface = accessible(circle);
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::ProgressBar);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Загрузка"));
        QVERIFY(iface->state().busy);
        // Setting `label` replaces the default name at once; no re-query of the interface is
        // needed.
        circle->setProperty("label", QStringLiteral("Загрузка месяца"));
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Загрузка месяца"));
        // Hiding alone ends the busy state, so a spinner left in a hidden part of a page is not
        // announced as loading.
        circle->setVisible(false);
        QVERIFY(!iface->state().busy);
    }

    // Tab and Shift+Tab leave a multi-line field as they leave any other, and type nothing into it.
    void multiLineFieldLetsTabMoveOn() {
        // Text field, text area and button in a column, so Tab from the area has somewhere to go
        // in each direction.
        QQuickItem* column =
            load("ColumnLayout { id: el; width: 360\n"
                 "    ZorvanTextField { objectName: \"subject\"; label: \"Тема обращения\" }\n"
                 "    ZorvanTextArea { objectName: \"message\"; label: \"Ваш вопрос\" }\n"
                 "    ZorvanButton { objectName: \"send\"; text: \"Отправить\"; "
                 "onClicked: presses++ } }");
        QVERIFY(column);
        // Key events only reach focus items while the window is active, hence the wait before any
        // typing.
        h->window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&h->window));
        QQuickItem* subject = h->find("subject");
        // The text area's editable part is found as `messageInput`; focus and text are checked on
        // that item rather than on the `message` wrapper.
        QQuickItem* area = h->find("messageInput");
        QQuickItem* send = h->find("send");
        QVERIFY(subject && area && send);

        area->forceActiveFocus();
        // Types character by character with `Key_unknown` plus the text, so only the characters go
        // in and no key with other meaning is sent.
        for (const QChar c : QStringLiteral("Нет связи"))
            QTest::sendKeyEvent(QTest::Click, &h->window, Qt::Key_unknown, QString(c), Qt::NoModifier);
        // Tab must leave the area and land on the button rather than insert a tab character.
        QTest::keyClick(&h->window, Qt::Key_Tab);
        QVERIFY(send->hasActiveFocus());
        // Return on the focused button clicks it once.
        QTest::keyClick(&h->window, Qt::Key_Return);
        QCOMPARE(presses(), 1);
        // Shift+Backtab goes back one step to the area, then one more to the subject field.
        QTest::keyClick(&h->window, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(area->hasActiveFocus());
        QTest::keyClick(&h->window, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(subject->hasActiveFocus());
        // After all the Tab and Backtab presses the area holds exactly the typed text, so no tab
        // character was inserted.
        QCOMPARE(area->property("text").toString(), QStringLiteral("Нет связи"));
    }

    // The error drawn under a field is its description while it is shown, and marks the field invalid.
    void fieldErrorIsTiedToTheField() {
        // With no error, the hint serves as the field's description.
        QQuickItem* field = load("ZorvanTextField { id: el; width: 300; label: \"Email\"; "
                                 "hint: \"name@example.com\" }");
        QVERIFY(field);
        QAccessibleInterface* iface = accessible(field);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Email"));
        QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("name@example.com"));
        QVERIFY(!iface->state().invalid);
        // Setting `errorText` takes over the description and sets the invalid state in the same
        // change.
        field->setProperty("errorText", QStringLiteral("Введите корректный email"));
        QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("Введите корректный email"));
        QVERIFY(iface->state().invalid);
        // An empty error string counts as no error: the hint comes back and invalid clears.
        field->setProperty("errorText", QString());
        QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("name@example.com"));
        QVERIFY(!iface->state().invalid);
    }

    // A card standing for one of several choices reports whether it is the chosen one.
    void selectableCardReportsTheSelection() {
        // `selectable: true` turns the card into one of a set of choices; `selected` is set from
        // outside.
        QQuickItem* card = load("ZorvanActionCard { id: el; title: \"Обращение\"; selectable: true }");
        QVERIFY(card);
        QAccessibleInterface* iface = accessible(card);
        QVERIFY(iface->state().selectable);
        QVERIFY(!iface->state().selected);
        card->setProperty("selected", true);
        QVERIFY(iface->state().selected);
        // Turning `selectable` off hides `selected` as well, even though `selected` was not reset.
        card->setProperty("selectable", false);
        QVERIFY(!iface->state().selectable);
        QVERIFY(!iface->state().selected);
    }

    // With accessibility on (the button under the entry then puts its own role back): a compact row
    // is a list item that offers no action; a tappable entry is a button that opens.
    void adminEntriesActOnlyWhenTappable_data() {
        // `role` is stored as `int` so the `QAccessible::Role` enum can go through the test data
        // table without a metatype.
        QTest::addColumn<bool>("compact");
        QTest::addColumn<int>("role");
        QTest::addColumn<int>("presses");
        // A compact row is a list item with no actions and 0 clicks; a full card is a button whose
        // press clicks once.
        QTest::newRow("compact row") << true << int(QAccessible::ListItem) << 0;
        QTest::newRow("tappable card") << false << int(QAccessible::Button) << 1;
    }
    void adminEntriesActOnlyWhenTappable() {
        QFETCH(bool, compact);
        QFETCH(int, role);
        QFETCH(int, presses);
        QAccessible::setActive(true);
        // The `compact` value is spliced into the QML text, so the same element string serves both
        // rows.
        QQuickItem* entry =
            load(QByteArray("AdminListEntry { id: el; width: 360; title: \"1 490 ₽ · 3 мес.\"; "
                            "subtitle: \"Анна · 01.03.2026 10:00\"; onClicked: presses++; compact: ") +
                 (compact ? "true" : "false") + " }");
        QVERIFY(entry);
        QAccessibleInterface* iface = accessible(entry);
        QCOMPARE(int(iface->role()), role);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("1 490 ₽ · 3 мес."));
        const QStringList actions = iface->actionInterface()->actionNames();
        // Press is offered exactly when the entry is not compact.
        QCOMPARE(actions.contains(QAccessibleActionInterface::pressAction()), !compact);
        if (compact)
            QVERIFY2(actions.isEmpty(), qPrintable(actions.join(',')));
        // Pressed in both rows; for the compact row this must not reach `onClicked`, which the
        // count below checks.
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // `this->` is needed because the `presses` fetched from the test data shadows the member
        // function.
        QCOMPARE(this->presses(), presses);
        QAccessible::setActive(false);
    }

    // The dialog draws each button in the kind its question asks for; every kind answers when pressed.
    void dialogButtonsInTheirKind() {
        // The host lives on the stack and is handed to the page as `dialogHost`, which
        // `DialogView` binds as its `host`.
        QmlDialogHost host;
        QVERIFY(load("DialogView { id: el; anchors.fill: parent; host: dialogHost }",
                     {{"dialogHost", QVariant::fromValue<QObject*>(&host)}}));
        DialogRequest request;
        request.title = QStringLiteral("Удалить администратора?");
        // Each button is given an id, a label and a role; the id becomes the `dialogButton_<id>`
        // object name that the test looks up below.
        request.buttons = {{"cancel", "Отмена", DialogButton::Role::Normal},
                           {"grant", "Выдать", DialogButton::Role::Primary},
                           {"remove", "Удалить", DialogButton::Role::Destructive}};
        Asked asked;
        // Starts the question; the dialog's buttons appear asynchronously, so the test polls for
        // the last one before inspecting any of them.
        QCoro::Task<> pending = ask(host, request, asked);
        QTRY_VERIFY(h->find("dialogButton_remove"));

        // Returns the QML type name of a button. Qt gives instances of QML-defined types class
        // names like `ZorvanTextButton_QMLTYPE_3`, and `section('_', 0, 0)` keeps the part before
        // the first underscore, `ZorvanTextButton`. A missing button gives an empty string, so the
        // comparison fails instead of crashing.
        const auto kind = [&](const char* id) {
            QQuickItem* button = h->find(QStringLiteral("dialogButton_") + QLatin1String(id));
            return button ? QString::fromLatin1(button->metaObject()->className()).section('_', 0, 0)
                          : QString();
        };
        QCOMPARE(kind("cancel"), QStringLiteral("ZorvanTextButton"));
        QCOMPARE(kind("grant"), QStringLiteral("ZorvanButton"));
        // Primary and destructive use the same type, so only the fill colour checked next tells
        // them apart: the theme's primary colour versus its error colour.
        QCOMPARE(kind("remove"), QStringLiteral("ZorvanButton"));
        QCOMPARE(h->find("dialogButton_grant")->property("fillColor").value<QColor>(),
                 Theme::instance()->primary());
        QCOMPARE(h->find("dialogButton_remove")->property("fillColor").value<QColor>(),
                 Theme::instance()->error());
        QCOMPARE(accessible(h->find("dialogButton_remove"))->text(QAccessible::Name),
                 QStringLiteral("Удалить"));

        // The press goes through the accessibility action, as a screen reader would send it.
        QVERIFY(testing::UiHarness::pressAction(h->find("dialogButton_remove")));
        // The answer arrives once the awaiting coroutine resumes, hence the poll; `pressed` then
        // confirms the id of the button that was used.
        QTRY_VERIFY(asked.answer.has_value());
        QVERIFY(asked.answer->pressed(QStringLiteral("remove")));
    }
};

#include "TestMain.h"
// Expands to the test executable's `main` for this class.
ZORVAN_TEST_MAIN(TestAccessibleWidgets)
#include "tst_accessible_widgets.moc"
