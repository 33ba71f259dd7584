#include "AccessibleItem.h"

#include "AccessibleState.h"

#include <QtQuick/private/qaccessiblequickitem_p.h>
#include <QtQuick/private/qquickitem_p.h>

namespace zorvan {

namespace {
class Interface : public QAccessibleQuickItem {
public:
    explicit Interface(QQuickItem* item);

    QAccessible::State state() const override;
    QAccessible::Role role() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
};

QAccessibleInterface* accessibleItemFactory(const QString& className, QObject* object) {
    // Qt Quick's factory answers at the QQuickItem level of the class chain; the later installed
    // factory is asked first, so answering there replaces it for items and leaves windows to it.
    if (className != QLatin1String("QQuickItem"))
        return nullptr;
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item || !QQuickItemPrivate::get(item)->isAccessible)
        return nullptr;
    return new Interface(item);
}

bool isCheckable(QAccessible::Role role) {
    return role == QAccessible::RadioButton || role == QAccessible::CheckBox;
}

Interface::Interface(QQuickItem* item) : QAccessibleQuickItem(item) {
    // Tell assistive tools when the control turns sensitive or insensitive.
    QObject::connect(item, &QQuickItem::enabledChanged, item, [item] {
        if (!QAccessible::isActive())
            return;
        QAccessible::State states;
        states.disabled = true;
        QAccessibleStateChangeEvent event(item, states);
        QAccessible::updateAccessibility(&event);
    });
}

QAccessible::State Interface::state() const {
    QAccessible::State state = QAccessibleQuickItem::state();
    if (!item()->isEnabled()) {
        state.disabled = true;
        state.focusable = false;
    }
    if (const AccessibleState* extra = AccessibleState::of(item())) {
        if (extra->expandable()) {
            state.expandable = true;
            state.expanded = extra->expanded();
            state.collapsed = !extra->expanded();
        }
        state.busy = extra->busy();
        state.invalid = extra->invalid();
    }
    return state;
}

QAccessible::Role Interface::role() const {
    if (const AccessibleState* extra = AccessibleState::of(item()); extra && extra->role() >= 0)
        return QAccessible::Role(extra->role());
    return QAccessibleQuickItem::role();
}

bool isInert(const QQuickItem* item) {
    const AccessibleState* extra = AccessibleState::of(item);
    return extra && extra->inert();
}

QStringList Interface::actionNames() const {
    if (isInert(item()))
        return {};
    QStringList names = QAccessibleQuickItem::actionNames();
    names.removeDuplicates();
    // A radio button or check box is toggled; QML may only have said how it is pressed.
    if (isCheckable(role()) && !names.contains(toggleAction()))
        names.prepend(toggleAction());
    return names;
}

void Interface::doAction(const QString& actionName) {
    // An insensitive control does nothing, as a click on it would; nor does a hidden one (a page under
    // a pushed page stays in the tree, and its buttons must not act on the page the user cannot see).
    if (!item()->isEnabled() || !item()->isVisible() || isInert(item()))
        return;
    if (actionName == toggleAction() && isCheckable(role()) &&
        !QAccessibleQuickItem::actionNames().contains(toggleAction())) {
        QAccessibleQuickItem::doAction(pressAction());
        return;
    }
    QAccessibleQuickItem::doAction(actionName);
}

} // namespace

void AccessibleItem::install() {
    QAccessible::installFactory(accessibleItemFactory);
}

} // namespace zorvan
