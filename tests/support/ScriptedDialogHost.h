#pragma once

#include "core/platform/DialogHost.h"

#include <QCoroSignal>
#include <QList>
#include <QObject>

#include <deque>

namespace zorvan::testing {

// Answers dialogs from a script and records every question. A question with no answer queued stays
// open, as a real dialog would, until the test gives one with answer() or dismissNext(). A press on a
// button with an action runs the action as the window's host does: when it keeps the dialog open, the
// next answer goes to the same dialog (dialogs the action asks meanwhile take theirs first).
class ScriptedDialogHost : public QObject, public DialogHost {
    Q_OBJECT
public:
    QCoro::Task<DialogAnswer> ask(DialogRequest request) override {
        m_questions.append(request);
        ++m_open;
        for (;;) {
            while (m_answers.empty())
                co_await qCoro(this, &ScriptedDialogHost::answerQueued);
            DialogAnswer next = std::move(m_answers.front());
            m_answers.pop_front();
            DialogButton::Action action;
            for (const DialogButton& button : request.buttons)
                if (next.button == button.id)
                    action = button.action;
            if (action) {
                const DialogVerdict verdict = co_await action(next);
                m_verdicts.append(verdict);
                if (!verdict.close)
                    continue;
            }
            --m_open;
            co_return next;
        }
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
    // What each acting button answered, in order.
    const QList<DialogVerdict>& verdicts() const { return m_verdicts; }
    // Questions asked and not answered yet.
    int openQuestions() const { return m_open; }
    qsizetype pendingAnswers() const { return qsizetype(m_answers.size()); }

signals:
    void answerQueued();

private:
    std::deque<DialogAnswer> m_answers;
    QList<DialogRequest> m_questions;
    QList<DialogVerdict> m_verdicts;
    int m_open = 0;
};

} // namespace zorvan::testing
