#include "AdminTicketDetailsState.h"

#include "AdminTicketsScreenState.h"
#include "core/api/AdminApi.h"
#include "core/api/ErrorMessages.h"
#include "core/platform/DialogHost.h"
#include "core/platform/MessageHost.h"
#include "core/utils/AppFormatters.h"

namespace zorvan {

AdminTicketDetailsState::AdminTicketDetailsState(QObject* parent)
    : QObject(parent), m_messages(new AdminTicketMessageModel(this)) {}

AdminTicketDetailsState::~AdminTicketDetailsState() = default;

void AdminTicketDetailsState::setAdminApiHandle(ServiceHandle* handle) {
    if (m_adminApiHandle == handle)
        return;
    m_adminApiHandle = handle;
    m_api = handle ? handle->as<AdminApi>() : nullptr;
    emit dependenciesChanged();
}

void AdminTicketDetailsState::setPlatform(PlatformServices* platform) {
    if (m_platform == platform)
        return;
    m_platform = platform;
    emit dependenciesChanged();
}

void AdminTicketDetailsState::setTicketId(qint64 id) {
    if (m_ticketId == id)
        return;
    m_ticketId = id;
    emit dependenciesChanged();
}

void AdminTicketDetailsState::setReplyText(const QString& text) {
    if (m_replyText == text)
        return;
    m_replyText = text;
    emit replyTextChanged();
}

AdminTicketDetailsState::PageLook AdminTicketDetailsState::look() const {
    if (m_details)
        return PageLook::Conversation;
    if (!m_loading && !m_errorText.isEmpty())
        return PageLook::Error;
    return PageLook::Progress;
}

QString AdminTicketDetailsState::subjectText() const {
    return m_details ? m_details->ticket.subject : QString();
}

QString AdminTicketDetailsState::headerSubtitle() const {
    if (!m_details)
        return {};
    return m_details->ticket.clientName() + QStringLiteral(" · создан ") +
           AppFormatters::dateTime(m_details->ticket.createdAt);
}

QString AdminTicketDetailsState::badgeLabel() const {
    return m_details ? AdminTicketsScreenState::_statusLabel(m_details->ticket.status) : QString();
}

bool AdminTicketDetailsState::badgePositive() const {
    return m_details && AdminTicketsScreenState::_statusPositive(m_details->ticket.status);
}

bool AdminTicketDetailsState::isClosed() const {
    return m_details && m_details->ticket.status == QLatin1String("closed");
}

QString AdminTicketDetailsState::closedNote() const {
    if (!isClosed())
        return {};
    return QStringLiteral("Тикет закрыт ") + AppFormatters::dateTime(m_details->ticket.closedAt) +
           QStringLiteral(". Ответ клиента откроет его снова.");
}

void AdminTicketDetailsState::start() {
    if (m_started)
        return;
    m_started = true;
    load();
}

QCoro::Task<> AdminTicketDetailsState::_load() {
    QPointer<AdminTicketDetailsState> self(this);
    m_loading = true;
    m_errorText.clear();
    emit changed();
    std::exception_ptr failure;
    try {
        if (!m_api)
            throw std::runtime_error("no admin api");
        AdminTicketDetails details = co_await m_api->getTicket(m_ticketId);
        if (!self)
            co_return;
        m_messages->setMessages(details.messages);
        m_details = std::move(details);
        m_loading = false;
        emit changed();
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_errorText = extractApiErrorMessage(failure, QStringLiteral("Не удалось загрузить тикет"));
    m_loading = false;
    emit changed();
}

void AdminTicketDetailsState::_showMessage(const QString& text) {
    if (m_platform && m_platform->messages())
        m_platform->messages()->showMessage(text);
}

void AdminTicketDetailsState::_setBusy(bool busy) {
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit changed();
}

QCoro::Task<> AdminTicketDetailsState::_reply() {
    const QString text = m_replyText.trimmed();
    if (text.isEmpty() || m_busy)
        co_return;
    QPointer<AdminTicketDetailsState> self(this);
    _setBusy(true);
    std::exception_ptr failure;
    try {
        if (!m_api)
            throw std::runtime_error("no admin api");
        co_await m_api->replyTicket(m_ticketId, text);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        // The typed text stays for another try.
        _showMessage(extractApiErrorMessage(failure, QStringLiteral("Не удалось отправить ответ")));
    } else {
        setReplyText(QString());
        co_await _load();
    }
    if (self)
        _setBusy(false);
}

QCoro::Task<> AdminTicketDetailsState::_close() {
    if (m_busy || !m_platform || !m_platform->dialogs())
        co_return;
    QPointer<AdminTicketDetailsState> self(this);
    DialogRequest request;
    request.title = QStringLiteral("Закрыть тикет?");
    request.text = QStringLiteral("Клиент получит уведомление. Ответ клиента снова откроет тикет.");
    request.buttons = {
        {QStringLiteral("cancel"), QStringLiteral("Отмена"), DialogButton::Role::Normal},
        {QStringLiteral("confirm"), QStringLiteral("Закрыть тикет"), DialogButton::Role::Primary}};
    const DialogAnswer answer = co_await m_platform->dialogs()->ask(std::move(request));
    if (!self || !answer.pressed(QStringLiteral("confirm")))
        co_return;
    _setBusy(true);
    std::exception_ptr failure;
    try {
        if (!m_api)
            throw std::runtime_error("no admin api");
        co_await m_api->closeTicket(m_ticketId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        _showMessage(extractApiErrorMessage(failure, QStringLiteral("Не удалось закрыть тикет")));
    } else {
        _showMessage(QStringLiteral("Тикет закрыт"));
        co_await _load();
    }
    if (self)
        _setBusy(false);
}

} // namespace zorvan
