/*
 * Holds the keyboard focus inside `scope` while `active` is true. setScope follows the scope's
 * window, and _watch installs this object as that window's event filter. While the trap is
 * inactive, _watch also records through _focusChanged the last focused control outside the scope.
 * Turning active on calls _enter, which moves the focus into the scope; turning it off calls
 * _leave, which returns the focus to the recorded control. While active, eventFilter takes Tab and
 * Shift+Tab presses at the window and moves the focus with _moveFocus.
 */
#include "FocusTrap.h"

#include <QKeyEvent>
#include <QQuickWindow>

namespace zorvan {

void FocusTrap::setScope(QQuickItem* scope) {
    if (m_scope == scope)
        return;
    if (m_scope)
        disconnect(m_windowConnection);
    m_scope = scope;
    if (m_scope) {
        m_windowConnection = connect(m_scope, &QQuickItem::windowChanged, this, &FocusTrap::_watch);
        _watch(m_scope->window());
    }
    emit scopeChanged();
    // A scope swapped in while the trap is active takes the focus at once.
    if (m_active)
        _enter();
}

void FocusTrap::setActive(bool active) {
    if (m_active == active)
        return;
    m_active = active;
    emit activeChanged();
    if (m_active)
        _enter();
    else
        _leave();
}

void FocusTrap::_watch(QQuickWindow* window) {
    if (m_window == window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    disconnect(m_focusConnection);
    m_window = window;
    if (m_window) {
        // Filtering at the window sees Tab before the focused item can handle it.
        m_window->installEventFilter(this);
        m_focusConnection =
            connect(m_window, &QQuickWindow::activeFocusItemChanged, this, &FocusTrap::_focusChanged);
        // Records the control that is focused at the moment the window is found.
        _focusChanged();
    }
}

bool FocusTrap::_contains(const QQuickItem* item) const {
    return item && m_scope && (item == m_scope || m_scope->isAncestorOf(item));
}

void FocusTrap::_focusChanged() {
    // While the trap is active nothing is recorded, so the opener stays the control from before
    // opening.
    if (m_active)
        return;
    QQuickItem* item = m_window ? m_window->activeFocusItem() : nullptr;
    // The window's content item has the focus when nothing else does: not a control to go back to.
    if (!item || _contains(item) || item == m_window->contentItem())
        return;
    m_opener = item;
    m_openerShowedFocus = item->property("visualFocus").toBool();
}

void FocusTrap::_enter() {
    if (!m_scope || !m_window || _contains(m_window->activeFocusItem()))
        return;
    m_scope->forceActiveFocus(Qt::PopupFocusReason);
}

void FocusTrap::_leave() {
    // The opener may have been destroyed (the QPointer is then null), hidden or disabled since;
    // the focus then stays where it is.
    if (!m_opener || !m_opener->isVisible() || !m_opener->isEnabled())
        return;
    // Back to the control that opened it, showing the focus ring when it showed one before.
    m_opener->forceActiveFocus(m_openerShowedFocus ? Qt::TabFocusReason : Qt::PopupFocusReason);
}

bool FocusTrap::_moveFocus(bool forward) {
    QQuickItem* current = m_window->activeFocusItem();
    if (!_contains(current)) {
        // The focus came from outside, so the first step enters the scope; if the scope hands the
        // focus on to a control inside it, that is the whole move.
        m_scope->forceActiveFocus(Qt::TabFocusReason);
        current = m_window->activeFocusItem();
        if (current != m_scope && _contains(current))
            return true;
    }
    // Walk the window's focus chain until it comes back into the scope.
    QQuickItem* next = current;
    // The bound ends the walk if the chain never reaches the scope and never comes back to the
    // start.
    for (int steps = 0; steps < 10000; ++steps) {
        next = next ? next->nextItemInFocusChain(forward) : nullptr;
        if (!next || next == current)
            return true;
        if (_contains(next) && next != m_scope) {
            next->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    // Every path returns true, so while the trap is active the key press is always consumed and
    // Tab never reaches the page under the scope.
    return true;
}

bool FocusTrap::eventFilter(QObject* watched, QEvent* event) {
    if (m_active && m_scope && watched == m_window && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool tab =
            key->key() == Qt::Key_Tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        const bool backtab = key->key() == Qt::Key_Backtab ||
                             (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
        // Shift+Tab also passes the tab test, which excludes only Ctrl and Alt, so backtab has to
        // be checked first.
        if (backtab)
            return _moveFocus(false);
        if (tab)
            return _moveFocus(true);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zorvan
