#pragma once

#include "core/platform/DialogHost.h"

#include <QList>

#include <deque>

namespace zorvan::testing {

// Answers dialogs from a queue (dismissed when the queue is empty) and records every question.
class ScriptedDialogHost : public DialogHost {
public:
    QCoro::Task<DialogAnswer> ask(DialogRequest request) override;

    // The next answer: the button pressed (nothing: dismissed) and the values of the form fields.
    void answer(std::optional<QString> button, QMap<QString, QString> values = {});
    void dismissNext() { answer(std::nullopt); }

    const QList<DialogRequest>& questions() const { return m_questions; }
    qsizetype pendingAnswers() const { return qsizetype(m_answers.size()); }

private:
    std::deque<DialogAnswer> m_answers;
    QList<DialogRequest> m_questions;
};

} // namespace zorvan::testing
