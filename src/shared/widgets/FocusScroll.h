#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;

namespace zorvan {

// Scrolls a Flickable so that the control that gets the keyboard focus inside it is fully in view
// (with a small margin), as a control reached with Tab should be.
//     FocusScroll { flickable: scrollView.contentItem }
class FocusScroll : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* flickable READ flickable WRITE setFlickable NOTIFY flickableChanged)
public:
    using QObject::QObject;

    QQuickItem* flickable() const { return m_flickable; }
    void setFlickable(QQuickItem* flickable);

    // The content position that shows `item` (in content coordinates, `top` to `bottom`) inside a
    // view of `viewHeight` at `contentY`: unchanged when it is shown already.
    static qreal scrolledTo(qreal contentY, qreal viewHeight, qreal contentHeight, qreal top, qreal bottom);

signals:
    void flickableChanged();

private:
    void _watch(QQuickWindow* window);
    void _focusChanged();

    QPointer<QQuickItem> m_flickable;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_windowConnection;
    QMetaObject::Connection m_focusConnection;
};

} // namespace zorvan
