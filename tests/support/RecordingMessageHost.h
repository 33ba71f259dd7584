#pragma once

#include "core/platform/MessageHost.h"

#include <QStringList>

namespace zorvan::testing {

// Records every bottom message; the action of the last one can be triggered.
class RecordingMessageHost : public MessageHost {
public:
    void showMessage(const QString& text, Action action = {}) override {
        m_texts.append(text);
        m_lastAction = std::move(action);
    }

    const QStringList& texts() const { return m_texts; }
    QString last() const { return m_texts.isEmpty() ? QString() : m_texts.constLast(); }
    QString lastActionLabel() const { return m_lastAction.label; }
    // Runs the action of the last message, as a press on its button would; false when it had none.
    bool triggerLastAction() {
        if (!m_lastAction.callback)
            return false;
        m_lastAction.callback();
        return true;
    }
    void clear() {
        m_texts.clear();
        m_lastAction = {};
    }

private:
    QStringList m_texts;
    Action m_lastAction;
};

} // namespace zorvan::testing
