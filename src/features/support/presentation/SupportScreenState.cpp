#include "SupportScreenState.h"

#include "core/api/ApiError.h"
#include "core/api/ErrorMessages.h"
#include "core/api/SupportApi.h"
#include "core/platform/MessageHost.h"
#include "core/utils/TextLimit.h"

namespace zorvan {

namespace {
const QString loadFailed = QStringLiteral("Не удалось загрузить обращения");
const QString sendFailed = QStringLiteral("Не удалось отправить сообщение");
} // namespace

SupportScreenState::SupportScreenState(QObject* parent) : QObject(parent) {}

SupportScreenState::~SupportScreenState() = default;

void SupportScreenState::setSupportApiHandle(ServiceHandle* handle) {
    if (m_supportApiHandle == handle)
        return;
    m_supportApiHandle = handle;
    m_supportApi = handle ? handle->as<SupportApi>() : nullptr;
    emit dependenciesChanged();
}

void SupportScreenState::setSupportApi(SupportApi* api) {
    m_supportApiHandle = nullptr;
    m_supportApi = api;
    emit dependenciesChanged();
}

void SupportScreenState::setPlatform(PlatformServices* platform) {
    if (m_platform == platform)
        return;
    m_platform = platform;
    emit dependenciesChanged();
}

QString SupportScreenState::messageLabel() const {
    return m_selected ? QStringLiteral("Ответ в обращение") : QStringLiteral("Ваш вопрос");
}

QString SupportScreenState::sendLabel() const {
    return m_sending ? QStringLiteral("Отправляем…") : QStringLiteral("Отправить");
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
    return QStringLiteral("%1/%2").arg(m_subject.size()).arg(maxSubjectLength);
}

QString SupportScreenState::messageCounter() const {
    return QStringLiteral("%1/%2").arg(m_message.size()).arg(maxMessageLength);
}

QCoro::Task<> SupportScreenState::_load() {
    QPointer<SupportScreenState> self(this);
    const std::optional<qint64> selected = m_selected;
    QList<SupportTicket> tickets;
    std::optional<SupportTicketDetails> details;
    std::exception_ptr failure;
    try {
        SupportApi* api = m_supportApi;
        if (!api)
            throw StateError(loadFailed);
        tickets = co_await api->tickets();
        // A page closed meanwhile asks for nothing more.
        if (selected && self)
            details = co_await api->details(*selected);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        m_errorText = userApiError(failure, loadFailed);
    } else {
        m_tickets.setTickets(std::move(tickets));
        m_ticketsLoaded = true;
        // The details belong to the ticket they were asked for; another one may be open by now.
        if (m_selected == selected) {
            m_details = std::move(details);
            m_messages.setMessages(m_details ? m_details->messages : QList<SupportMessage>());
        }
        m_errorText.clear();
    }
    emit changed();
}

void SupportScreenState::selectTicketAt(int row) {
    if (const std::optional<qint64> id = m_tickets.ticketIdAt(row))
        selectTicket(*id);
}

void SupportScreenState::selectTicket(qint64 ticketId) {
    if (m_sending)
        return;
    m_selected = ticketId;
    m_details.reset();
    m_messages.setMessages({});
    m_tickets.setSelected(m_selected);
    setMessage(QString());
    emit changed();
    load();
}

void SupportScreenState::newTicket() {
    if (m_sending)
        return;
    m_selected.reset();
    m_details.reset();
    m_messages.setMessages({});
    m_tickets.setSelected(std::nullopt);
    setMessage(QString());
    emit changed();
}

QCoro::Task<> SupportScreenState::_send() {
    if (m_sending)
        co_return;
    if (m_message.trimmed().isEmpty())
        co_return;
    if (!m_selected && m_subject.trimmed().isEmpty())
        co_return;
    m_sending = true;
    emit changed();

    QPointer<SupportScreenState> self(this);
    const std::optional<qint64> selected = m_selected;
    const QString subject = m_subject;
    const QString message = m_message;
    std::exception_ptr failure;
    try {
        SupportApi* api = m_supportApi;
        if (!api)
            throw StateError(sendFailed);
        if (selected)
            co_await api->reply(*selected, message);
        else
            co_await api->create(subject, message);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        m_errorText = userApiError(failure, sendFailed);
    } else {
        setSubject(QString());
        setMessage(QString());
        co_await _load();
        if (!self)
            co_return;
        if (m_platform && m_platform->messages())
            m_platform->messages()->showMessage(QStringLiteral("Сообщение отправлено в поддержку"));
    }
    m_sending = false;
    emit changed();
}

} // namespace zorvan
