/*
 * Holds the single bottom message. A new message replaces the shown one and restarts a single-shot
 * timer whose timeout calls dismiss.
 */
#include "QmlMessageHost.h"

namespace zorvan {

QmlMessageHost::QmlMessageHost(QObject* parent) : QObject(parent) {
    m_timer.setSingleShot(true);
    m_timer.setInterval(defaultDuration);
    connect(&m_timer, &QTimer::timeout, this, &QmlMessageHost::dismiss);
}

void QmlMessageHost::showMessage(const QString& text, Action action) {
    m_text = text;
    m_action = std::move(action);
    m_shown = true;
    m_timer.start();
    emit changed();
}

void QmlMessageHost::triggerAction() {
    if (!m_shown)
        return;
    // Taken before dismiss clears m_action, so the callback runs after the message is hidden and
    // may show a new one.
    auto callback = std::move(m_action.callback);
    dismiss();
    if (callback)
        callback();
}

void QmlMessageHost::dismiss() {
    m_timer.stop();
    if (!m_shown)
        return;
    m_shown = false;
    m_action = {};
    emit changed();
}

} // namespace zorvan
