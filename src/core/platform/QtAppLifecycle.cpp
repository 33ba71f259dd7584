/*
 * Turns Qt application-state changes into resumed(). The constructor records whether the app
 * starts active and connects later changes to handleStateChange.
 */
#include "core/platform/QtAppLifecycle.h"

#include <QGuiApplication>

namespace zorvan {

QtAppLifecycle::QtAppLifecycle(QObject* parent) : AppLifecycle(parent) {
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        m_wasActive = QGuiApplication::applicationState() == Qt::ApplicationActive;
        connect(app, &QGuiApplication::applicationStateChanged, this, &QtAppLifecycle::handleStateChange);
    }
}

void QtAppLifecycle::handleStateChange(Qt::ApplicationState state) {
    if (state != Qt::ApplicationActive) {
        m_leftActive = m_wasActive;
        return;
    }
    // Only the sequence active, inactive, active emits. Starting inactive and then activating only
    // sets m_wasActive; the next inactive and active pair then emits resumed().
    const bool resuming = m_wasActive && m_leftActive;
    m_wasActive = true;
    m_leftActive = false;
    if (resuming)
        emit resumed();
}

} // namespace zorvan
