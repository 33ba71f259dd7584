#include "AdminTicketDetailsState.h"

#include "AdminTicketsScreenState.h"
#include "core/api/AdminApi.h"
#include "core/api/ErrorMessages.h"
#include "core/platform/DialogHost.h"
#include "core/platform/MessageHost.h"
#include "core/utils/AppFormatters.h"

namespace zorvan {

AdminTicketDetailsState::AdminTicketDetailsState(QObject* parent)
    : AdminPageState(true, parent), m_messages(new AdminTicketMessageModel(this)) {}

AdminTicketDetailsState::~AdminTicketDetailsState() = default;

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

QCoro::Task<> AdminTicketDetailsState::_load() {
    QPointer<AdminTicketDetailsState> self(this);
    _beginLoad();
    std::exception_ptr failure;
    try {
        AdminTicketDetails details = co_await _requireApi().getTicket(m_ticketId);
        if (!self)
            co_return;
        m_messages->setMessages(details.messages);
        m_details = std::move(details);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self)
        _endLoad(failure, QStringLiteral("Не удалось загрузить тикет"));
}

QCoro::Task<> AdminTicketDetailsState::_reply() {
    const QString text = m_replyText.trimmed();
    if (text.isEmpty() || busy())
        co_return;
    QPointer<AdminTicketDetailsState> self(this);
    const qint64 id = m_ticketId;
    std::function<QCoro::Task<>()> request = [this, self, id, text]() -> QCoro::Task<> {
        co_await _requireApi().replyTicket(id, text);
        // Sent: the field empties (a failure keeps the text for another try).
        if (self)
            setReplyText(QString());
    };
    // Named, not made inside the co_await: GCC 12 destroys such temporaries twice.
    co_await _runAction(std::move(request), QStringLiteral("Не удалось отправить ответ"), QString());
}

QCoro::Task<> AdminTicketDetailsState::_close() {
    if (busy() || !platform() || !platform()->dialogs())
        co_return;
    QPointer<AdminTicketDetailsState> self(this);
    DialogRequest dialog;
    dialog.title = QStringLiteral("Закрыть тикет?");
    dialog.text = QStringLiteral("Клиент получит уведомление. Ответ клиента снова откроет тикет.");
    dialog.buttons = {
        {QStringLiteral("cancel"), QStringLiteral("Отмена"), DialogButton::Role::Normal},
        {QStringLiteral("confirm"), QStringLiteral("Закрыть тикет"), DialogButton::Role::Primary}};
    const DialogAnswer answer = co_await platform()->dialogs()->ask(std::move(dialog));
    if (!self || !answer.pressed(QStringLiteral("confirm")))
        co_return;
    const qint64 id = m_ticketId;
    std::function<QCoro::Task<>()> request = [this, id]() -> QCoro::Task<> {
        co_await _requireApi().closeTicket(id);
    };
    co_await _runAction(std::move(request), QStringLiteral("Не удалось закрыть тикет"),
                        QStringLiteral("Тикет закрыт"));
}

} // namespace zorvan
