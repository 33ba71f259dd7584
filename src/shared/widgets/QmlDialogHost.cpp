/*
 * Queues dialog requests and shows one at a time. ask parks each request with its promise and
 * awaits the future. The front of the queue is the open dialog, and its buttons and fields fill
 * the two models. press or dismiss answers that dialog and moves on to the next.
 */
#include "QmlDialogHost.h"

#include <QCoroFuture>

namespace zorvan {

QmlDialogHost::QmlDialogHost(QObject* parent) : QObject(parent) {}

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
    // Only a request that arrives at an empty queue is shown now; the others wait for _answer.
    const bool wasOpen = isOpen();
    m_queue.push_back(Pending{std::move(request), promise});
    if (!wasOpen)
        _showFront();
    co_return co_await future;
}

QString QmlDialogHost::title() const {
    return m_queue.empty() ? QString() : m_queue.front().request.title;
}

QString QmlDialogHost::text() const {
    return m_queue.empty() ? QString() : m_queue.front().request.text;
}

void QmlDialogHost::press(const QString& buttonId) {
    if (m_queue.empty())
        return;
    DialogAnswer answer;
    answer.button = buttonId;
    // The values are read before _answer, because showing the next request refills the field
    // model.
    answer.values = m_fields.values();
    _answer(std::move(answer));
}

void QmlDialogHost::dismiss() {
    if (m_queue.empty())
        return;
    DialogAnswer answer;
    answer.values = m_fields.values();
    _answer(std::move(answer));
}

void QmlDialogHost::_answer(DialogAnswer answer) {
    Pending done = std::move(m_queue.front());
    m_queue.pop_front();
    // The queue moves on before the promise finishes, so code woken by the answer already sees the
    // next dialog.
    _showFront();
    done.promise->addResult(std::move(answer));
    done.promise->finish();
}

void QmlDialogHost::_showFront() {
    if (m_queue.empty()) {
        m_buttons.setButtons({});
        m_fields.setFields({});
    } else {
        m_buttons.setButtons(m_queue.front().request.buttons);
        m_fields.setFields(m_queue.front().request.fields);
    }
    emit changed();
}

} // namespace zorvan
