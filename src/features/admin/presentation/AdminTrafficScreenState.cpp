/*
 * Loads the service's traffic overview into the page's texts and the client card model, and shows
 * one client's observation history in a dialog. _load runs at most one fetch at a time through the
 * frame's load ticket. On success it formats the summary, timestamp and error lines via _show and
 * then replaces the cards; on failure only the error text changes. showHistory and openClient turn
 * a card row into a client id through _clientIdAt, and ignore rows that are out of range or have
 * no id.
 */
#include "AdminTrafficScreenState.h"

#include "AdminRequest.h"
#include "core/api/ErrorMessages.h"
#include "core/platform/DialogHost.h"
#include "core/utils/AppFormatters.h"

#include <QPointer>

namespace zorvan {

namespace {
// Fills a missing optional text with an em dash, so an absent onlineNow, ipCount or maxDevices
// still gives a readable line.
QString orDash(const std::optional<QString>& text) {
    return text.value_or(QStringLiteral("—"));
}
} // namespace

AdminTrafficScreenState::AdminTrafficScreenState(QObject* parent)
    : PageState(false, parent), m_clients(new AdminTrafficClientModel(this)) {}

AdminTrafficScreenState::~AdminTrafficScreenState() = default;

QString AdminTrafficScreenState::_bytes(double bytes) {
    return AdminTrafficClient::bytesText(bytes);
}

void AdminTrafficScreenState::_show(AdminTrafficOverview answer) {
    m_summaryText = QStringLiteral("Сейчас онлайн: ") + orDash(answer.onlineNow) +
                    QStringLiteral(" · Общий трафик: ") + _bytes(answer.trafficBytes);
    m_generatedText = QStringLiteral("Данные на ") + AppFormatters::dateTime(answer.generatedAt);
    m_errorLines = std::move(answer.errors);
    m_hasAnswer = true;
    // The cards go last, once every text of the answer is set; the emit of changed that follows in
    // _load publishes both together.
    m_clients->setRows(std::move(answer.clients));
}

QString AdminTrafficScreenState::_historyLine(const AdminTrafficHistoryItem& item) {
    QString line = AppFormatters::dateTime(item.observedAt) + QStringLiteral(" · ") +
                   (item.online ? QStringLiteral("онлайн") : QStringLiteral("офлайн")) +
                   QStringLiteral("\nIP: ") + orDash(item.ipCount) + QStringLiteral(", лимит: ") +
                   orDash(item.maxDevices);
    if (item.exceeded)
        line += QStringLiteral(" — превышение");
    return line;
}

QString AdminTrafficScreenState::_historyText(const QList<AdminTrafficHistoryItem>& history) {
    if (history.isEmpty())
        return QStringLiteral("История пока пуста");
    QStringList lines;
    for (const AdminTrafficHistoryItem& item : history)
        lines << _historyLine(item);
    // Joining with a blank line puts one empty line between items and none after the last: two
    // items give "A\n\nB".
    return lines.join(QStringLiteral("\n\n"));
}

QCoro::Task<> AdminTrafficScreenState::_load() {
    if (loading())
        co_return;
    // The current error is saved before _beginLoad and put back after it, so whatever _beginLoad
    // does to the error text, the previous error stays shown while the reload runs.
    const QString shownError = errorText();
    LoadTicket load = _beginLoad();
    _setErrorText(shownError);
    AdminApi* api = _api<AdminApi>();
    std::optional<AdminTrafficOverview> answer;
    std::exception_ptr failure;
    try {
        answer = co_await requireAdminApi(api).traffic();
    } catch (...) {
        failure = std::current_exception();
    }
    // Failures are told by the account pages' rule here; the frame only ends the load.
    if (!load.finish(nullptr, {}))
        co_return;
    // Reached only when finish accepted the load; a failure replaces the error text but keeps the
    // previous answer's lines and cards.
    if (failure) {
        _setErrorText(userApiError(failure, QStringLiteral("Не удалось получить трафик")));
    } else {
        _show(std::move(*answer));
        // The error is cleared only after a successful _show, so it stays until a load succeeds.
        _setErrorText(QString());
    }
    emit changed();
}

// Gives nullopt both for rows outside 0..count-1 and for clients without a numeric id; with 3
// cards, row 5 or -1 gives nullopt.
std::optional<qint64> AdminTrafficScreenState::_clientIdAt(int row) const {
    if (row < 0 || row >= m_clients->count())
        return std::nullopt;
    return m_clients->rows().at(row).clientId;
}

void AdminTrafficScreenState::showHistory(int row) {
    if (const auto id = _clientIdAt(row))
        _history(*id);
}

void AdminTrafficScreenState::openClient(int row) {
    if (const auto id = _clientIdAt(row))
        _push(QStringLiteral("/admin/clients/") + QString::number(*id));
}

QCoro::Task<> AdminTrafficScreenState::_history(qint64 clientId) {
    // The request suspends the coroutine; the QPointer tells whether this state was destroyed
    // meanwhile, so nothing is written to a dead object.
    QPointer<AdminTrafficScreenState> self(this);
    AdminApi* api = _api<AdminApi>();
    QList<AdminTrafficHistoryItem> history;
    std::exception_ptr failure;
    try {
        history = co_await requireAdminApi(api).trafficHistory(clientId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        _showMessage(userApiError(failure, QStringLiteral("Не удалось загрузить историю")));
        co_return;
    }
    // Without a platform or a dialog host, the fetched history is dropped without a message.
    if (!platform() || !platform()->dialogs())
        co_return;
    DialogRequest request;
    request.title = QStringLiteral("История активности");
    request.text = _historyText(history);
    request.buttons = {{QStringLiteral("close"), QStringLiteral("Закрыть"), DialogButton::Role::Normal}};
    // A single close button; the answer is awaited but not used.
    co_await platform()->dialogs()->ask(std::move(request));
}

} // namespace zorvan
