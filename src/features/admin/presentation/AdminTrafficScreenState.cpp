#include "AdminTrafficScreenState.h"

#include "core/api/AdminApi.h"
#include "core/api/ErrorMessages.h"
#include "core/platform/DialogHost.h"
#include "core/platform/MessageHost.h"
#include "core/utils/AppFormatters.h"

#include <cmath>

namespace zorvan {

namespace {
bool isTrue(const Json* value) {
    return value && value->is_boolean() && value->get<bool>();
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

const Json* AdminTrafficScreenState::_member(const Json& object, const char* key) {
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

std::optional<QString> AdminTrafficScreenState::_textForm(const Json* value) {
    if (!value || value->is_null())
        return std::nullopt;
    if (value->is_string())
        return toQString(value->get_ref<const std::string&>());
    return toQString(value->dump());
}

QString AdminTrafficScreenState::_valueText(const Json& object, const char* key) {
    return _textForm(_member(object, key)).value_or(QStringLiteral("—"));
}

QString AdminTrafficScreenState::_bytes(const Json* value) {
    double bytes = value && value->is_number() ? value->get<double>() : 0.0;
    if (!std::isfinite(bytes))
        bytes = 0;
    return QString::number(bytes / 1073741824.0, 'f', 2) + QStringLiteral(" ГБ");
}

QString AdminTrafficScreenState::summaryText() const {
    if (!m_answer)
        return {};
    const Json* summary = _member(*m_answer, "summary");
    const Json empty = Json::object();
    const Json& s = summary ? *summary : empty;
    return QStringLiteral("Сейчас онлайн: ") + _valueText(s, "online_now") +
           QStringLiteral(" · Общий трафик: ") + _bytes(_member(s, "traffic_bytes"));
}

QString AdminTrafficScreenState::generatedText() const {
    if (!m_answer)
        return {};
    const Json* at = _member(*m_answer, "generated_at");
    return QStringLiteral("Данные на ") +
           AppFormatters::dateTime(at && at->is_string() ? _textForm(at) : std::nullopt);
}

QStringList AdminTrafficScreenState::errorLines() const {
    QStringList lines;
    const Json* errors = m_answer ? _member(*m_answer, "errors") : nullptr;
    if (errors && errors->is_array()) {
        for (const Json& item : *errors)
            lines << _textForm(&item).value_or(QStringLiteral("null"));
    }
    return lines;
}

QString AdminTrafficScreenState::_historyLine(const Json& item) {
    const Json* at = _member(item, "observed_at");
    QString line = AppFormatters::dateTime(at && at->is_string() ? _textForm(at) : std::nullopt) +
                   QStringLiteral(" · ") +
                   (isTrue(_member(item, "online")) ? QStringLiteral("онлайн") : QStringLiteral("офлайн")) +
                   QStringLiteral("\nIP: ") + _valueText(item, "ip_count") + QStringLiteral(", лимит: ") +
                   _valueText(item, "max_devices");
    if (isTrue(_member(item, "exceeded")))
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
        Json answer = co_await _requireApi().traffic();
        if (!self)
            co_return;
        QList<AdminTrafficClientModel::Card> cards;
        if (const Json* clients = _member(answer, "clients"); clients && clients->is_array()) {
            for (const Json& client : *clients)
                cards.append(AdminTrafficClientModel::card(client));
        }
        m_answer = std::move(answer);
        m_clients->setCards(std::move(cards));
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
    return m_clients->cards().at(row).clientId;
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
