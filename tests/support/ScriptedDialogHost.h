#pragma once

#include "core/platform/DialogHost.h"

#include <QCoroSignal>
#include <QList>
#include <QObject>

#include <deque>

namespace zorvan::testing {

// Answers dialogs from a script and records every question. A question with no answer queued stays
// open, as a real dialog would, until the test gives one with answer() or dismissNext().
class ScriptedDialogHost : public QObject, public DialogHost {
    Q_OBJECT
public:
    QCoro::Task<DialogAnswer> ask(DialogRequest request) override {
        m_questions.append(std::move(request));
        ++m_open;
        while (m_answers.empty())
            co_await qCoro(this, &ScriptedDialogHost::answerQueued);
        DialogAnswer next = std::move(m_answers.front());
        m_answers.pop_front();
        --m_open;
        co_return next;
    }

    // The next answer: the button pressed (nothing: dismissed) and the values of the form fields.
    // An open question takes it at once; otherwise the next question does.
    void answer(std::optional<QString> button, QMap<QString, QString> values = {}) {
        m_answers.push_back(DialogAnswer{std::move(button), std::move(values)});
        emit answerQueued();
    }
    // Closes the next dialog without a button (Escape, a click outside).
    void dismissNext() { answer(std::nullopt); }

    const QList<DialogRequest>& questions() const { return m_questions; }
    // Questions asked and not answered yet.
    int openQuestions() const { return m_open; }
    qsizetype pendingAnswers() const { return qsizetype(m_answers.size()); }

signals:
    void answerQueued();

private:
    std::deque<DialogAnswer> m_answers;
    QList<DialogRequest> m_questions;
    int m_open = 0;
};

} // namespace zorvan::testing
