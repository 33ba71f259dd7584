/*
 * Runs the support page. A load fetches the ticket list, plus the open ticket's details when one
 * is open, then fills the two list models. Selecting a ticket clears the conversation and reloads;
 * starting a new ticket only clears it. Sending posts a reply to the open ticket or creates a new
 * one, then empties the fields and reloads. Both coroutines copy the selection and texts before
 * awaiting, and check their load or action ticket afterwards, so a closed page or a newer request
 * is not overwritten.
 */
#include "SupportScreenState.h"

#include "core/api/ApiError.h"
#include "core/api/ErrorMessages.h"
#include "core/api/SupportApi.h"
#include "core/utils/TextLimit.h"

namespace zorvan {

namespace {
const QString loadFailed = QStringLiteral("Не удалось загрузить обращения");
const QString sendFailed = QStringLiteral("Не удалось отправить сообщение");
} // namespace

SupportScreenState::SupportScreenState(QObject* parent) : PageState(true, parent) {}

SupportScreenState::~SupportScreenState() = default;

QString SupportScreenState::messageLabel() const {
    return m_selected ? QStringLiteral("Ответ в обращение") : QStringLiteral("Ваш вопрос");
}

QString SupportScreenState::sendLabel() const {
    return busy() ? QStringLiteral("Отправляем…") : QStringLiteral("Отправить");
}

void SupportScreenState::setSubject(const QString& text) {
    const QString kept = TextLimit::kept(m_subject, text, maxSubjectLength);
    // A refused edit: the field is told, so that it shows the kept text again.
    if (m_subject == kept && kept == text)
        return;
    m_subject = kept;
    emit inputsChanged();
}

void SupportScreenState::setMessage(const QString& text) {
    const QString kept = TextLimit::kept(m_message, text, maxMessageLength);
    // A refused edit: the field is told, so that it shows the kept text again.
    if (m_message == kept && kept == text)
        return;
    m_message = kept;
    emit inputsChanged();
}

QString SupportScreenState::subjectCounter() const {
    // Counts QString length in UTF-16 units, e.g. a 12-character subject gives "12/200".
    return QStringLiteral("%1/%2").arg(m_subject.size()).arg(maxSubjectLength);
}

QString SupportScreenState::messageCounter() const {
    return QStringLiteral("%1/%2").arg(m_message.size()).arg(maxMessageLength);
}

QCoro::Task<> SupportScreenState::_load() {
    SupportApi* api = _api<SupportApi>();
    if (!api) {
        // Without an API the load fails at once, before any load ticket is taken.
        _failLoad(loadFailed);
        co_return;
    }
    // The error of the last load or send stays until this answer.
    LoadTicket load = _beginLoad(EarlierError::Kept);
    // The selection can change while the requests are awaited; this copy is compared at the end.
    const std::optional<qint64> selected = m_selected;
    QList<SupportTicket> tickets;
    std::optional<SupportTicketDetails> details;
    std::exception_ptr failure;
    try {
        tickets = co_await api->tickets();
        // A page closed, or loading again, meanwhile asks for nothing more.
        if (selected && load.current())
            details = co_await api->details(*selected);
    } catch (...) {
        failure = std::current_exception();
    }
    // finish gets both the failure and its user-facing text. The models change only when it
    // returns true.
    if (!load.finish(failure, userApiError(failure, loadFailed)))
        co_return;
    m_tickets.setTickets(std::move(tickets));
    // From the first success on, hasTickets and _hasContent stay true.
    m_ticketsLoaded = true;
    // The details belong to the ticket they were asked for; another one may be open by now.
    if (m_selected == selected) {
        m_details = std::move(details);
        // With no details (no ticket open, or the request was skipped), the message list is
        // emptied.
        m_messages.setMessages(m_details ? m_details->messages : QList<SupportMessage>());
    }
    emit changed();
}

void SupportScreenState::selectTicketAt(int row) {
    if (const std::optional<qint64> id = m_tickets.ticketIdAt(row))
        selectTicket(*id);
}

void SupportScreenState::selectTicket(qint64 ticketId) {
    // Selection is refused while a send runs, so the ticket _send captured stays the open one
    // until its reload.
    if (busy())
        return;
    m_selected = ticketId;
    m_details.reset();
    m_messages.setMessages({});
    m_tickets.setSelected(m_selected);
    // Clears the draft so that a reply meant for one ticket is not sent to another.
    setMessage(QString());
    emit changed();
    // Until this load brings the details, showDetailsProgress is true.
    load();
}

void SupportScreenState::newTicket() {
    if (busy())
        return;
    // Nothing to fetch here: no ticket is open. The subject field is left as it is.
    m_selected.reset();
    m_details.reset();
    m_messages.setMessages({});
    m_tickets.setSelected(std::nullopt);
    setMessage(QString());
    emit changed();
}

QCoro::Task<> SupportScreenState::_send() {
    // A blank message is never sent, and a new ticket also needs a non-blank subject.
    if (m_message.trimmed().isEmpty())
        co_return;
    if (!m_selected && m_subject.trimmed().isEmpty())
        co_return;
    ActionTicket action = _beginAction();
    // A falsy ticket means no action may start now, so nothing is sent.
    if (!action)
        co_return;
    // The request uses these copies, taken before the first await.
    const std::optional<qint64> selected = m_selected;
    const QString subject = m_subject;
    const QString message = m_message;
    std::exception_ptr failure;
    try {
        SupportApi* api = _api<SupportApi>();
        // A missing API is thrown, so it takes the same error path as a failed request.
        if (!api)
            throw StateError(sendFailed);
        if (selected)
            co_await api->reply(*selected, message);
        else
            co_await api->create(subject, message);
    } catch (...) {
        failure = std::current_exception();
    }
    // The page is gone: nothing on it is touched.
    if (!action.alive())
        co_return;
    if (failure) {
        // The fields keep their text after a failure, so the same message can be sent again.
        _setErrorText(userApiError(failure, sendFailed));
        co_return;
    }
    setSubject(QString());
    setMessage(QString());
    // Awaited, so that the confirmation shows only after the list includes the new ticket or
    // reply.
    co_await _load();
    if (action.alive())
        _showMessage(QStringLiteral("Сообщение отправлено в поддержку"));
}

} // namespace zorvan
