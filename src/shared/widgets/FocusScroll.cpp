/*
 * Keeps the control with the keyboard focus in view inside a Flickable. setFlickable follows the
 * flickable's window, _watch follows that window's active focus item, and each focus change runs
 * _focusChanged. _focusChanged maps the focused item into the flickable's content and asks
 * scrolledTo for the new contentY. scrolledTo is a pure static function, so the scroll arithmetic
 * can be checked without any items.
 */
#include "FocusScroll.h"

#include <QQuickWindow>

#include <algorithm>

namespace zorvan {

namespace {
constexpr qreal margin = 16;
}

void FocusScroll::setFlickable(QQuickItem* flickable) {
    if (m_flickable == flickable)
        return;
    disconnect(m_windowConnection);
    m_flickable = flickable;
    if (m_flickable) {
        m_windowConnection = connect(m_flickable, &QQuickItem::windowChanged, this, &FocusScroll::_watch);
        // Called at once as well, because an item that is already in a window emits no
        // windowChanged.
        _watch(m_flickable->window());
    }
    emit flickableChanged();
}

void FocusScroll::_watch(QQuickWindow* window) {
    if (m_window == window)
        return;
    disconnect(m_focusConnection);
    m_window = window;
    if (m_window)
        m_focusConnection =
            connect(m_window, &QQuickWindow::activeFocusItemChanged, this, &FocusScroll::_focusChanged);
}

qreal FocusScroll::scrolledTo(qreal contentY, qreal viewHeight, qreal contentHeight, qreal top,
                              qreal bottom) {
    qreal target = contentY;
    // With contentY 0, view 100, content 500 and an item from 150 to 180, the bottom needs 196, so
    // target becomes 96. The top check leaves it there, and 96 lies within 0 to 400.
    if (bottom + margin > contentY + viewHeight)
        target = bottom + margin - viewHeight;
    // The top wins when the item is taller than the view.
    if (top - margin < target)
        target = top - margin;
    return std::clamp(target, 0.0, std::max(0.0, contentHeight - viewHeight));
}

void FocusScroll::_focusChanged() {
    QQuickItem* item = m_window ? m_window->activeFocusItem() : nullptr;
    if (!item || !m_flickable || !m_flickable->isVisible())
        return;
    // Read through properties, so any item that has contentItem, contentY and contentHeight works.
    auto* content = m_flickable->property("contentItem").value<QQuickItem*>();
    if (!content || !content->isAncestorOf(item))
        return;
    const QRectF rect = item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
    const qreal contentY = m_flickable->property("contentY").toReal();
    const qreal target =
        scrolledTo(contentY, m_flickable->height(), m_flickable->property("contentHeight").toReal(),
                   rect.top(), rect.bottom());
    // Both sides get +1 because qFuzzyCompare fails near zero; equal positions are not written
    // back.
    if (!qFuzzyCompare(target + 1, contentY + 1))
        m_flickable->setProperty("contentY", target);
}

} // namespace zorvan
