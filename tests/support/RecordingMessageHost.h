#pragma once

#include "core/platform/MessageHost.h"

#include <QList>
#include <QStringList>

namespace zorvan::testing {

// Records every bottom message; the action of the last one can be triggered.
class RecordingMessageHost : public MessageHost {
public:
    void showMessage(const QString& text, Action action = {}) override;

    const QStringList& texts() const { return m_texts; }
    QString last() const { return m_texts.isEmpty() ? QString() : m_texts.constLast(); }
    QString lastActionLabel() const { return m_lastAction.label; }
    // Runs the action of the last message; false when it had none.
    bool triggerLastAction();
    void clear();

private:
    QStringList m_texts;
    Action m_lastAction;
};

} // namespace zorvan::testing
