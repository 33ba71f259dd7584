// The shared elements as an assistive tool sees them: the accessible interface that AT-SPI reads of
// each element (states, name, actions), and what its actions do.
#include "PageHarness.h"

#include <QAccessible>

using namespace zorvan;
using namespace zorvan::uitest;

namespace {
QAccessibleInterface* accessible(QQuickItem* item) {
    return item ? QAccessible::queryAccessibleInterface(item) : nullptr;
}
} // namespace

class TestAccessibleWidgets : public QObject {
    Q_OBJECT

    std::unique_ptr<PageHarness> h;

    // An element of the widgets module from a line of QML; `presses` counts its clicks.
    QQuickItem* load(const QByteArray& element) {
        h->unload();
        QQmlComponent component(&h->engine);
        component.setData("import QtQuick\nimport Zorvan.Widgets\nItem {\n    width: 400; height: 400\n"
                          "    property int presses: 0\n    property Item element: el\n" +
                              element + "\n}\n",
                          QUrl("qrc:/fixture/Element.qml"));
        QObject* root = component.create();
        if (!root) {
            qWarning().noquote() << component.errorString();
            return nullptr;
        }
        h->page = qobject_cast<QQuickItem*>(root);
        h->page->setParentItem(h->window.contentItem());
        return h->page->property("element").value<QQuickItem*>();
    }
    int presses() const { return h->page->property("presses").toInt(); }

private slots:
    void init() { h = std::make_unique<PageHarness>(); }
    void cleanup() { h.reset(); }

    void buttons_data() {
        QTest::addColumn<QByteArray>("element");
        QTest::addColumn<QString>("action");
        const QString press = QAccessibleActionInterface::pressAction();
        const QString toggle = QAccessibleActionInterface::toggleAction();
        QTest::newRow("filled") << QByteArray("ZorvanButton { id: el; text: \"Выбрать\"; onClicked: presses++ }")
                                << press;
        QTest::newRow("outlined")
            << QByteArray("ZorvanOutlinedButton { id: el; text: \"Выбрать\"; onClicked: presses++ }") << press;
        QTest::newRow("text") << QByteArray("ZorvanTextButton { id: el; text: \"Очистить\"; onClicked: presses++ }")
                              << press;
        QTest::newRow("icon")
            << QByteArray("ZorvanIconButton { id: el; tooltip: \"Копировать\"; iconName: \"content_copy\"; "
                          "onClicked: presses++ }")
            << press;
        QTest::newRow("action card")
            << QByteArray("ZorvanActionCard { id: el; title: \"Подписка\"; onClicked: presses++ }") << press;
        QTest::newRow("chip") << QByteArray("ChoiceChip { id: el; text: \"Умный\"; onClicked: presses++ }")
                              << toggle;
        QTest::newRow("segment")
            << QByteArray("ZorvanSegment { id: el; text: \"Email\"; onClicked: presses++ }") << toggle;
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

        QVERIFY(!iface->state().disabled);
        QStringList names = iface->actionInterface()->actionNames();
        QVERIFY2(names.contains(action), qPrintable(names.join(',')));
        QCOMPARE(names.removeDuplicates(), 0);
        iface->actionInterface()->doAction(action);
        QCOMPARE(presses(), 1);

        item->setEnabled(false);
        QVERIFY(iface->state().disabled);
        QVERIFY(!iface->state().focusable);
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(presses(), 1);
    }

    // A disabled parent makes its buttons insensitive too.
    void disabledContainer() {
        QQuickItem* column = load("Column { id: el; enabled: false\n"
                                  "    ZorvanButton { objectName: \"inner\"; text: \"Копировать\" } }");
        QVERIFY(column);
        QAccessibleInterface* iface = accessible(column->findChild<QQuickItem*>("inner"));
        QVERIFY(iface);
        QVERIFY(iface->state().disabled);
        column->setEnabled(true);
        QVERIFY(!iface->state().disabled);
    }

    // A control of a hidden container (the page under a pushed page) stays in the tree that assistive
    // tools read, but its actions do nothing until it is shown again.
    void hiddenContainer() {
        QQuickItem* column = load("Column { id: el; visible: false\n"
                                  "    ZorvanButton { objectName: \"inner\"; text: \"Отключить доступ\"; "
                                  "onClicked: presses++ } }");
        QVERIFY(column);
        QAccessibleInterface* iface = accessible(column->findChild<QQuickItem*>("inner"));
        QVERIFY(iface);
        QVERIFY(iface->state().invisible);
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(presses(), 0);
        column->setVisible(true);
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(presses(), 1);
    }

    void chipToggleSelects() {
        QQuickItem* chip = load("ChoiceChip { id: el; text: \"Вручную\"; onClicked: selected = true }");
        QVERIFY(chip);
        QAccessibleInterface* iface = accessible(chip);
        QCOMPARE(iface->role(), QAccessible::RadioButton);
        QVERIFY(!iface->state().checked);
        iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(chip->property("selected").toBool());
        QVERIFY(iface->state().checked);
    }

    // A switch row as a screen reader meets it once accessibility is on: one check box named by the
    // title, described by the subtitle, checked as drawn; its toggle only asks, the owner decides.
    void switchRowIsOneCheckBox() {
        QAccessible::setActive(true);
        QQuickItem* row = load("ZorvanSwitchRow { id: el; width: 360; title: \"Подробный журнал\"; "
                               "subtitle: \"Больше событий\"; onToggled: value => { presses++; checked = value } }");
        QVERIFY(row);
        QList<QQuickItem*> found;
        PageHarness::collect(row, QStringLiteral("switch"), found);
        QAccessibleInterface* iface = accessible(found.value(0));
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::CheckBox);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Подробный журнал"));
        QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("Больше событий"));
        QVERIFY(!iface->state().checked);
        iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(presses(), 1);
        QVERIFY(iface->state().checked);
        // The texts beside the switch are not read a second time.
        QStringList names;
        const std::function<void(QAccessibleInterface*)> collect = [&](QAccessibleInterface* face) {
            for (int i = 0; i < face->childCount(); ++i) {
                names << face->child(i)->text(QAccessible::Name);
                collect(face->child(i));
            }
        };
        collect(QAccessible::queryAccessibleInterface(&h->window));
        QCOMPARE(names, QStringList{QStringLiteral("Подробный журнал")});
        QAccessible::setActive(false);
    }

    // An entry of an open dropdown is chosen through its press action, as a click chooses it.
    void dropdownEntryIsChosenByPress() {
        QQuickItem* box = load("ZorvanDropdown { id: el; width: 300; label: \"Срок подписки\"; "
                               "model: [\"1 месяц\", \"3 месяца\", \"12 месяцев\"]; "
                               "onActivated: index => { presses++; currentIndex = index } }");
        QVERIFY(box);
        QAccessibleInterface* iface = accessible(box);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Срок подписки"));
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // The entries live in the window's overlay, outside the page.
        const auto entriesShown = [&] {
            QList<QQuickItem*> all;
            PageHarness::collect(h->window.contentItem(), QStringLiteral("dropdownEntry"), all);
            return all;
        };
        QTRY_COMPARE(entriesShown().size(), 3);
        const QList<QQuickItem*> entries = entriesShown();
        QAccessibleInterface* entry = accessible(entries.at(1));
        QCOMPARE(entry->text(QAccessible::Name), QStringLiteral("3 месяца"));
        QVERIFY(accessible(entries.at(0))->state().selected);
        QVERIFY(entry->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        entry->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(presses(), 1);
        QCOMPARE(box->property("currentIndex").toInt(), 1);
    }

    void busyButtonKeepsItsName_data() {
        QTest::addColumn<QByteArray>("element");
        QTest::newRow("filled") << QByteArray("ZorvanButton { id: el; text: \"Получить код\"; busy: true }");
        QTest::newRow("outlined")
            << QByteArray("ZorvanOutlinedButton { id: el; text: \"Войти через Google\"; busy: true }");
    }

    void busyButtonKeepsItsName() {
        QFETCH(QByteArray, element);
        QQuickItem* button = load(element);
        QVERIFY(button);
        QAccessibleInterface* iface = accessible(button);
        QCOMPARE(iface->text(QAccessible::Name), button->property("text").toString());
        QVERIFY(iface->state().busy);
        button->setProperty("busy", false);
        QVERIFY(!iface->state().busy);
        QCOMPARE(iface->text(QAccessible::Name), button->property("text").toString());
    }

    void sectionReportsExpansion() {
        QQuickItem* section = load("CollapsibleSection { id: el; width: 300; title: \"Ссылки\"\n"
                                   "    onToggled: expanded = !expanded }");
        QVERIFY(section);
        QAccessibleInterface* header = accessible(section->findChild<QQuickItem*>("sectionHeader"));
        QVERIFY(header);
        QCOMPARE(header->text(QAccessible::Name), QString("Ссылки"));
        QVERIFY(header->state().expandable);
        QVERIFY(header->state().collapsed);
        QVERIFY(!header->state().expanded);

        header->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(section->property("expanded").toBool());
        QVERIFY(header->state().expanded);
        QVERIFY(!header->state().collapsed);
    }
};

#include "TestMain.h"
ZORVAN_TEST_MAIN(TestAccessibleWidgets)
#include "tst_accessible_widgets.moc"
