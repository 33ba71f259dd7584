/*
 * Backs the ticket page. _load fetches one ticket and splits it into the message model and
 * m_details, from which the header, badge and closed texts are derived on demand. _reply and
 * _close are the two actions; after each await, they check that the page still exists before
 * touching it.
 */
#include "AdminTicketDetailsState.h"

#include "AdminRequest.h"
#include "AdminTicketsScreenState.h"
#include "core/api/ErrorMessages.h"
#include "core/platform/DialogHost.h"
#include "core/utils/AppFormatters.h"

#include <QPointer>

namespace zorvan {

AdminTicketDetailsState::AdminTicketDetailsState(QObject* parent)
    : PageState(true, parent), m_messages(new AdminTicketMessageModel(this)) {}

AdminTicketDetailsState::~AdminTicketDetailsState() = default;

// An unchanged id emits nothing. A new id also changes title, which notifies on
// dependenciesChanged.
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

QString AdminTicketDetailsState::subjectText() const {
    // Every derived text is empty, and every derived flag false, until a ticket has loaded.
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
    // Only the exact status "closed" counts; closedNote and canClose follow from it.
    return m_details && m_details->ticket.status == QLatin1String("closed");
}

QString AdminTicketDetailsState::closedNote() const {
    if (!isClosed())
        return {};
    return QStringLiteral("Тикет закрыт ") + AppFormatters::dateTime(m_details->ticket.closedAt) +
           QStringLiteral(". Ответ клиента откроет его снова.");
}

QCoro::Task<> AdminTicketDetailsState::_load() {
    AdminApi* api = _api<AdminApi>();
    // The id is copied so the request asks for the ticket set now, even if ticketId changes before
    // it runs.
    const qint64 id = m_ticketId;
    return _loadAnswer<AdminTicketDetails>([api, id] { return requireAdminApi(api).getTicket(id); },
                                           QStringLiteral("Не удалось загрузить тикет"),
                                           [this](AdminTicketDetails&& details) {
                                               // Copied out before details is moved into m_details;
                                               // the other order would read a moved-from list.
                                               m_messages->setMessages(details.messages);
                                               m_details = std::move(details);
                                           });
}

QCoro::Task<> AdminTicketDetailsState::_reply() {
    // The trimmed text is what gets sent; blank input sends nothing.
    const QString text = m_replyText.trimmed();
    if (text.isEmpty())
        co_return;
    ActionTicket action = _beginAction();
    // A false ticket means another action holds the page, so the tap is dropped.
    if (!action)
        co_return;
    AdminApi* api = _api<AdminApi>();
    std::exception_ptr failure;
    try {
        co_await requireAdminApi(api).replyTicket(m_ticketId, text);
    } catch (...) {
        failure = std::current_exception();
    }
    // The ticket reports whether the page outlived the request; if it did not, nothing else may
    // run.
    if (!action.alive())
        co_return;
    if (failure) {
        // The field keeps the text for another try.
        _showMessage(extractApiErrorMessage(failure, QStringLiteral("Не удалось отправить ответ")));
        co_return;
    }
    setReplyText(QString());
    // Awaited so the action stays held through the reload, which shows the new message and status.
    co_await _load();
}

QCoro::Task<> AdminTicketDetailsState::_close() {
    // Nothing happens while another action runs or when the platform has no dialog host.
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
    // Any answer other than the confirm button, or a page closed meanwhile, ends here without a
    // request.
    if (!self || !answer.pressed(QStringLiteral("confirm")))
        co_return;
    AdminApi* api = _api<AdminApi>();
    const qint64 id = m_ticketId;
    Request request = [api, id] { return requireAdminApi(api).closeTicket(id); };
    // Named, not made inside the co_await: GCC 12 destroys such temporaries twice.
    co_await _runAction(std::move(request), QStringLiteral("Не удалось закрыть тикет"),
                        QStringLiteral("Тикет закрыт"));
}

} // namespace zorvan
