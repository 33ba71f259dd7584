/*
 * Keeps every message text but only the last action; after clear(), triggerLastAction returns
 * false.
 */
#include "RecordingMessageHost.h"

namespace zorvan::testing {

void RecordingMessageHost::showMessage(const QString& text, Action action) {
    m_texts.append(text);
    m_lastAction = std::move(action);
}

bool RecordingMessageHost::triggerLastAction() {
    if (!m_lastAction.callback)
        return false;
    m_lastAction.callback();
    return true;
}

void RecordingMessageHost::clear() {
    m_texts.clear();
    m_lastAction = {};
}

} // namespace zorvan::testing
