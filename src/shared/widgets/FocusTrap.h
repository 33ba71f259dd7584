#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;

namespace zorvan {

// Keeps the keyboard inside a modal element while it is open: opening it moves the focus into
// `scope`, Tab and Shift+Tab cycle through the scope's controls only (never the page under the scrim),
// and closing it gives the focus back to the control that had it before.
//     FocusTrap { scope: box; active: host.open }
class FocusTrap : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* scope READ scope WRITE setScope NOTIFY scopeChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
public:
    using QObject::QObject;

    QQuickItem* scope() const { return m_scope; }
    void setScope(QQuickItem* scope);
    bool active() const { return m_active; }
    void setActive(bool active);

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void scopeChanged();
    void activeChanged();

private:
    void _watch(QQuickWindow* window);
    void _focusChanged();
    void _enter();
    void _leave();
    bool _contains(const QQuickItem* item) const;
    bool _moveFocus(bool forward);

    QPointer<QQuickItem> m_scope;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_windowConnection;
    QMetaObject::Connection m_focusConnection;
    // The last control outside the scope that had the focus, and whether it showed it.
    QPointer<QQuickItem> m_opener;
    bool m_openerShowedFocus = false;
    bool m_active = false;
};

} // namespace zorvan
