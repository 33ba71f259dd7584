/*
 * Records each question and hands out queued answers first in, first out; with none queued it
 * returns a default DialogAnswer at once instead of waiting.
 */
#include "ScriptedDialogHost.h"

namespace zorvan::testing {

QCoro::Task<DialogAnswer> ScriptedDialogHost::ask(DialogRequest request) {
    m_questions.append(std::move(request));
    if (m_answers.empty())
        co_return DialogAnswer{};
    DialogAnswer answer = std::move(m_answers.front());
    m_answers.pop_front();
    co_return answer;
}

void ScriptedDialogHost::answer(std::optional<QString> button, QMap<QString, QString> values) {
    m_answers.push_back(DialogAnswer{std::move(button), std::move(values)});
}

} // namespace zorvan::testing
