/*
 * Queues dialog requests and answers each through a QPromise whose future the coroutine in ask()
 * awaits. The front of m_queue is the shown dialog: _showFront copies its buttons, fields and
 * errors into the two models and emits changed, and the title, text and note getters read the same
 * front entry. press() either closes the front or, for a button with an action, marks it acting
 * and starts _act. _act finds the entry again by serial because the queue can change while the
 * action is awaited. _close removes an entry by serial, shows the next front if the removed one
 * was shown, then fulfils its promise.
 */
#include "QmlDialogHost.h"

#include <QCoroFuture>
#include <QPointer>

#include <algorithm>

namespace zorvan {

QmlDialogHost::QmlDialogHost(QObject* parent) : QObject(parent) {}

// Every request still queued gets an empty DialogAnswer (no button), so the coroutines waiting in
// ask() resume instead of waiting forever.
QmlDialogHost::~QmlDialogHost() {
    // Whoever still waits hears "dismissed".
    for (Pending& pending : m_queue) {
        pending.promise->addResult(DialogAnswer{});
        pending.promise->finish();
    }
}

QCoro::Task<DialogAnswer> QmlDialogHost::ask(DialogRequest request) {
    auto promise = std::make_shared<QPromise<DialogAnswer>>();
    promise->start();
    QFuture<DialogAnswer> future = promise->future();
    // The serial, not the position, identifies the entry from now on, since nested dialogs and
    // closes shift positions in the deque.
    Pending pending{m_nextSerial++, std::move(request), promise, false, {}};
    if (m_queue.empty()) {
        m_queue.push_back(std::move(pending));
        _showFront();
    } else if (m_queue.front().acting) {
        // Asked by the action of the shown dialog (or while it runs): shown on top of it.
        _keepEdits();
        // _keepEdits has just stored the acting dialog's edited fields into its request, so
        // _showFront restores them when this nested one closes and the acting entry is front
        // again.
        m_queue.push_front(std::move(pending));
        _showFront();
    } else {
        m_queue.push_back(std::move(pending));
    }
    // Resumes once _close or the destructor adds a result and finishes the promise.
    co_return co_await future;
}

QString QmlDialogHost::title() const {
    return m_queue.empty() ? QString() : m_queue.front().request.title;
}

QString QmlDialogHost::text() const {
    return m_queue.empty() ? QString() : m_queue.front().request.text;
}

QString QmlDialogHost::note() const {
    return m_queue.empty() ? QString() : m_queue.front().request.note;
}

void QmlDialogHost::press(const QString& buttonId) {
    // Presses on a dialog whose action is still running are ignored.
    if (m_queue.empty() || m_queue.front().acting)
        return;
    Pending& front = m_queue.front();
    DialogAnswer answer;
    answer.button = buttonId;
    // The field values are taken at press time, before the action runs.
    answer.values = m_fields.values();
    for (const DialogButton& button : front.request.buttons) {
        if (button.id == buttonId && button.action) {
            front.acting = true;
            emit changed();
            // The returned task is not awaited here, so press() returns while the action
            // continues.
            _act(front.serial, button.action, std::move(answer));
            return;
        }
    }
    // A button with no action, or an id matching no button, closes the dialog with that id as the
    // answer.
    _close(front.serial, std::move(answer));
}

void QmlDialogHost::dismiss() {
    if (m_queue.empty())
        return;
    DialogAnswer answer;
    answer.values = m_fields.values();
    // A dismissal answers with an empty button but still reports the field values.
    _close(m_queue.front().serial, std::move(answer));
}

QCoro::Task<> QmlDialogHost::_act(quint64 serial, DialogButton::Action action, DialogAnswer answer) {
    // Guards the code after the await in case the host is destroyed while the action runs.
    QPointer<QmlDialogHost> self(this);
    DialogVerdict verdict;
    try {
        verdict = co_await action(answer);
    } catch (...) {
        // An action that fails keeps the dialog open; it reports its own failures.
        verdict = DialogVerdict::stayOpen();
    }
    if (!self)
        co_return;
    // The entry may have been dismissed or moved while awaiting, so it is looked up again by
    // serial.
    Pending* pending = _find(serial);
    if (!pending) // dismissed meanwhile
        co_return;
    pending->acting = false;
    if (verdict.close) {
        _close(serial, std::move(answer));
        co_return;
    }
    pending->errors = verdict.fieldErrors;
    // Errors reach the field model only if this entry is still shown; otherwise they stay in
    // pending->errors until _showFront brings it back.
    if (&m_queue.front() == pending)
        m_fields.setErrors(verdict.fieldErrors);
    emit changed();
}

QmlDialogHost::Pending* QmlDialogHost::_find(quint64 serial) {
    for (Pending& pending : m_queue)
        if (pending.serial == serial)
            return &pending;
    return nullptr;
}

void QmlDialogHost::_close(quint64 serial, DialogAnswer answer) {
    const auto it = std::find_if(m_queue.begin(), m_queue.end(),
                                 [serial](const Pending& p) { return p.serial == serial; });
    if (it == m_queue.end())
        return;
    const bool shown = it == m_queue.begin();
    // Moved out before erase so the promise survives the removal.
    Pending done = std::move(*it);
    m_queue.erase(it);
    // The next dialog is put in the models before the answer is delivered.
    if (shown)
        _showFront();
    done.promise->addResult(std::move(answer));
    done.promise->finish();
}

void QmlDialogHost::_keepEdits() {
    // Snapshot of the shown dialog's current field edits, taken from the field model.
    if (!m_queue.empty())
        m_queue.front().request.fields = m_fields.fields();
}

void QmlDialogHost::_showFront() {
    // With nothing queued the models are emptied, so the view shows no stale buttons or fields.
    if (m_queue.empty()) {
        m_buttons.setButtons({});
        m_fields.setFields({});
    } else {
        m_buttons.setButtons(m_queue.front().request.buttons);
        m_fields.setFields(m_queue.front().request.fields);
        m_fields.setErrors(m_queue.front().errors);
    }
    emit changed();
}

} // namespace zorvan
