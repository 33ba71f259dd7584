#include "AdminTrafficScreenState.h"

#include "core/api/AdminApi.h"
#include "core/api/ErrorMessages.h"
#include "core/platform/DialogHost.h"
#include "core/platform/MessageHost.h"
#include "core/utils/AppFormatters.h"

namespace zorvan {

namespace {
QString orDash(const std::optional<QString>& text) {
    return text.value_or(QStringLiteral("—"));
}
} // namespace

AdminTrafficScreenState::AdminTrafficScreenState(QObject* parent)
    : AdminPageState(false, parent), m_clients(new AdminTrafficClientModel(this)) {}

AdminTrafficScreenState::~AdminTrafficScreenState() = default;

void AdminTrafficScreenState::setNavigator(Navigator* navigator) {
    if (m_navigator == navigator)
        return;
    m_navigator = navigator;
    emit dependenciesChanged();
}

QString AdminTrafficScreenState::_bytes(double bytes) {
    return AdminTrafficClient::bytesText(bytes);
}

void AdminTrafficScreenState::_show(AdminTrafficOverview answer) {
    m_summaryText = QStringLiteral("Сейчас онлайн: ") + orDash(answer.onlineNow) +
                    QStringLiteral(" · Общий трафик: ") + _bytes(answer.trafficBytes);
    m_generatedText = QStringLiteral("Данные на ") + AppFormatters::dateTime(answer.generatedAt);
    m_errorLines = std::move(answer.errors);
    m_hasAnswer = true;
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
    return lines.join(QStringLiteral("\n\n"));
}

QCoro::Task<> AdminTrafficScreenState::_load() {
    if (m_loading)
        co_return;
    QPointer<AdminTrafficScreenState> self(this);
    m_loading = true;
    emit changed();
    const QString fallback = QStringLiteral("Не удалось получить трафик");
    std::exception_ptr failure;
    try {
        AdminTrafficOverview answer = co_await _requireApi().traffic();
        if (!self)
            co_return;
        _show(std::move(answer));
        m_errorText.clear();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure)
        m_errorText = userApiError(failure, fallback);
    m_loading = false;
    emit changed();
}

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
    if (const auto id = _clientIdAt(row); id && m_navigator)
        m_navigator->pushPath(QStringLiteral("/admin/clients/") + QString::number(*id));
}

QCoro::Task<> AdminTrafficScreenState::_history(qint64 clientId) {
    QPointer<AdminTrafficScreenState> self(this);
    QList<AdminTrafficHistoryItem> history;
    std::exception_ptr failure;
    try {
        history = co_await _requireApi().trafficHistory(clientId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        _showMessage(userApiError(failure, QStringLiteral("Не удалось загрузить историю")));
        co_return;
    }
    if (!platform() || !platform()->dialogs())
        co_return;
    DialogRequest request;
    request.title = QStringLiteral("История активности");
    request.text = _historyText(history);
    request.buttons = {{QStringLiteral("close"), QStringLiteral("Закрыть"), DialogButton::Role::Normal}};
    co_await platform()->dialogs()->ask(std::move(request));
}

} // namespace zorvan
