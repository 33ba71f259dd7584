#include "AdminTrafficScreenState.h"

#include "core/api/AdminApi.h"
#include "core/api/ErrorMessages.h"
#include "core/json/JsonReader.h"
#include "core/platform/DialogHost.h"
#include "core/platform/MessageHost.h"
#include "core/utils/AppFormatters.h"

namespace zorvan {

namespace {
bool isTrue(const Json* value) {
    return value && value->is_boolean() && value->get<bool>();
}
const Json* member(const Json& object, const char* key) {
    return AdminTrafficClient::member(object, key);
}
// The text form of the value under `key`, or "—".
QString valueText(const Json& object, const char* key) {
    return AdminTrafficClient::textForm(member(object, key)).value_or(QStringLiteral("—"));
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

QString AdminTrafficScreenState::_bytes(const Json* value) {
    return AdminTrafficClient::bytesText(AdminTrafficClient::number(value));
}

void AdminTrafficScreenState::_show(const Json& answer) {
    using C = AdminTrafficClient;
    const Json* summary = C::member(answer, "summary");
    const Json& s = summary ? *summary : JsonReader::emptyObject();
    m_summaryText = QStringLiteral("Сейчас онлайн: ") + valueText(s, "online_now") +
                    QStringLiteral(" · Общий трафик: ") + _bytes(C::member(s, "traffic_bytes"));
    const Json* at = C::member(answer, "generated_at");
    m_generatedText = QStringLiteral("Данные на ") +
                      AppFormatters::dateTime(at && at->is_string() ? C::textForm(at) : std::nullopt);
    m_errorLines.clear();
    if (const Json* errors = C::member(answer, "errors"); errors && errors->is_array()) {
        for (const Json& item : *errors)
            m_errorLines << C::textForm(&item).value_or(QStringLiteral("null"));
    }
    QList<AdminTrafficClient> cards;
    if (const Json* clients = C::member(answer, "clients"); clients && clients->is_array()) {
        cards.reserve(qsizetype(clients->size()));
        for (const Json& client : *clients)
            cards.append(C::fromJson(client));
    }
    m_hasAnswer = true;
    m_clients->setRows(std::move(cards));
}

QString AdminTrafficScreenState::_historyLine(const Json& item) {
    const Json* at = member(item, "observed_at");
    QString line =
        AppFormatters::dateTime(at && at->is_string() ? AdminTrafficClient::textForm(at) : std::nullopt) +
        QStringLiteral(" · ") +
        (isTrue(member(item, "online")) ? QStringLiteral("онлайн") : QStringLiteral("офлайн")) +
        QStringLiteral("\nIP: ") + valueText(item, "ip_count") + QStringLiteral(", лимит: ") +
        valueText(item, "max_devices");
    if (isTrue(member(item, "exceeded")))
        line += QStringLiteral(" — превышение");
    return line;
}

QString AdminTrafficScreenState::_historyText(const QList<Json>& history) {
    if (history.isEmpty())
        return QStringLiteral("История пока пуста");
    QStringList lines;
    for (const Json& item : history)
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
        const Json answer = co_await _requireApi().traffic();
        if (!self)
            co_return;
        _show(answer);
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
    QList<Json> history;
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
