/*
 * Stores the extra accessibility flags that QML attaches to an item and emits `changed` on each
 * real change. Changes to expansion, busy or invalid also send a state-change event for the owning
 * item while assistive tools listen; AccessibleItem reads the values back through `of`.
 */
#include "AccessibleState.h"

#include <QAccessible>
#include <QtQml/qqml.h>

namespace zorvan {

// Passing false means no attached object is made here, so an item whose QML never set one gives
// null.
AccessibleState* AccessibleState::of(const QObject* item) {
    return qobject_cast<AccessibleState*>(qmlAttachedPropertiesObject<AccessibleState>(item, false));
}

void AccessibleState::setExpandable(bool value) {
    if (m_expandable == value)
        return;
    m_expandable = value;
    _announce(true, false);
}

// The early return also needs m_expandable, so setting `expanded` to false on a fresh object still
// makes it expandable and announces it.
void AccessibleState::setExpanded(bool value) {
    if (m_expanded == value && m_expandable)
        return;
    m_expanded = value;
    m_expandable = true;
    _announce(true, false);
}

void AccessibleState::setBusy(bool value) {
    if (m_busy == value)
        return;
    m_busy = value;
    _announce(false, true);
}

void AccessibleState::setInvalid(bool value) {
    if (m_invalid == value)
        return;
    m_invalid = value;
    _announce(false, false, true);
}

// `inert` and `role` only emit `changed`; they are read when the interface is next asked, so no
// event is sent.
void AccessibleState::setInert(bool value) {
    if (m_inert == value)
        return;
    m_inert = value;
    emit changed();
}

void AccessibleState::setRole(int role) {
    if (m_role == role)
        return;
    m_role = role;
    emit changed();
}

// The event names the parent, the item the attached object was made for; its flags say which
// states changed, not their new values.
void AccessibleState::_announce(bool expansion, bool busy, bool invalid) {
    emit changed();
    if (!QAccessible::isActive() || !parent())
        return;
    QAccessible::State states;
    states.expandable = expansion;
    states.expanded = expansion;
    states.collapsed = expansion;
    states.busy = busy;
    states.invalid = invalid;
    QAccessibleStateChangeEvent event(parent(), states);
    QAccessible::updateAccessibility(&event);
}

} // namespace zorvan
