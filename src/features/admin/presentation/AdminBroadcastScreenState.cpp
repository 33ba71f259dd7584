/*
 * Holds the broadcast draft and its audience, and sends the draft after confirmation. setMessage
 * enforces the length cap through TextLimit. _send trims the text, checks the minimum, asks for
 * confirmation and runs the request under an action ticket. On success it stores the delivery
 * counts and clears the draft.
 */
#include "AdminBroadcastScreenState.h"

#include "AdminRequest.h"
#include "core/api/ErrorMessages.h"
#include "core/platform/DialogHost.h"
#include "core/utils/TextLimit.h"

#include <QPointer>

namespace zorvan {

AdminBroadcastScreenState::AdminBroadcastScreenState(QObject* parent) : PageState(false, parent) {}

AdminBroadcastScreenState::~AdminBroadcastScreenState() = default;

void AdminBroadcastScreenState::setMessage(const QString& text) {
    // kept is the new text when the edit is allowed, and the old text otherwise. For example, a
    // paste that would bring the draft to 4001 characters leaves m_message unchanged.
    const QString kept = TextLimit::kept(m_message, text, maxLength);
    if (kept == m_message) {
        // The field may hold the refused edit: tell it to show the kept text again.
        if (kept != text)
            emit messageChanged();
        return;
    }
    m_message = kept;
    emit messageChanged();
}

QString AdminBroadcastScreenState::counterText() const {
    // Counts UTF-16 code units of the untrimmed draft, for example "12/4000".
    return QStringLiteral("%1/%2").arg(m_message.size()).arg(maxLength);
}

void AdminBroadcastScreenState::setAudience(const QString& audience) {
    // An unchanged or unknown value emits nothing.
    if (audience == m_audience || (audience != QLatin1String("all") && audience != QLatin1String("active")))
        return;
    m_audience = audience;
    emit changed();
}

QString AdminBroadcastScreenState::resultText() const {
    // Empty until a send succeeds. Each new send clears the result.
    if (!m_result)
        return {};
    return QStringLiteral("Доставлено: %1 из %2, ошибок: %3.")
        .arg(m_result->sent)
        .arg(m_result->total)
        .arg(m_result->failed);
}

QString AdminBroadcastScreenState::_confirmationText(const QString& audience) {
    return audience == QLatin1String("all")
               ? QStringLiteral("Сообщение уйдёт всем клиентам с Telegram.")
               : QStringLiteral("Сообщение уйдёт только клиентам с активным доступом.");
}

QCoro::Task<> AdminBroadcastScreenState::_send() {
    if (busy())
        co_return;
    // The minimum is checked on the trimmed text, so "  hi  " (2 characters after trimming) is
    // refused. The trimmed text is what gets sent.
    const QString text = m_message.trimmed();
    if (text.size() < minLength) {
        _showMessage(QStringLiteral("Сообщение должно быть не короче 3 символов"));
        co_return;
    }
    if (!platform() || !platform()->dialogs())
        co_return;
    QPointer<AdminBroadcastScreenState> self(this);
    // The audience is fixed before the dialog, so the confirmation text and the request always
    // agree even if the audience changes while the dialog is open.
    const QString audience = m_audience;
    DialogRequest request;
    request.title = QStringLiteral("Отправить рассылку?");
    request.text = _confirmationText(audience);
    request.buttons = {{QStringLiteral("cancel"), QStringLiteral("Отмена"), DialogButton::Role::Normal},
                       {QStringLiteral("confirm"), QStringLiteral("Отправить"), DialogButton::Role::Primary}};
    const DialogAnswer answer = co_await platform()->dialogs()->ask(std::move(request));
    if (!self || !answer.pressed(QStringLiteral("confirm")))
        co_return;
    // An empty ticket ends the flow before any request is made.
    ActionTicket action = _beginAction();
    if (!action)
        co_return;
    // The previous result is dropped before the request, so an old count never shows next to a new
    // send.
    m_result.reset();
    emit changed();
    AdminApi* api = _api<AdminApi>();
    std::optional<AdminBroadcastResult> result;
    std::exception_ptr failure;
    // The exception is caught and kept, so that the ticket check can run before anything is
    // reported.
    try {
        result = co_await requireAdminApi(api).broadcast(audience, text);
    } catch (...) {
        failure = std::current_exception();
    }
    // If the ticket is no longer alive, nothing is touched, not even the message.
    if (!action.alive())
        co_return;
    if (failure) {
        _showMessage(extractApiErrorMessage(failure, QStringLiteral("Не удалось отправить рассылку")));
        co_return;
    }
    m_result = result;
    // Clearing through setMessage emits messageChanged, which resets the field and the counter. On
    // failure this step is skipped and the text stays.
    setMessage(QString());
    emit changed();
}

} // namespace zorvan
