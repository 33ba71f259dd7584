#include "AdminScreenState.h"

#include "core/api/AdminApi.h"
#include "core/api/ErrorMessages.h"

#include <cmath>

namespace zorvan {

AdminScreenState::AdminScreenState(QObject* parent)
    : QObject(parent), m_clientTiles(new AdminTileModel(this)), m_activityTiles(new AdminTileModel(this)) {}

AdminScreenState::~AdminScreenState() = default;

void AdminScreenState::setAdminApiHandle(ServiceHandle* handle) {
    if (m_adminApiHandle == handle)
        return;
    m_adminApiHandle = handle;
    m_api = handle ? handle->as<AdminApi>() : nullptr;
    emit dependenciesChanged();
}

void AdminScreenState::setNavigator(Navigator* navigator) {
    if (m_navigator == navigator)
        return;
    m_navigator = navigator;
    emit dependenciesChanged();
}

AdminScreenState::StatsLook AdminScreenState::statsLook() const {
    if (m_stats)
        return StatsLook::Figures;
    if (!m_loading && !m_errorText.isEmpty())
        return StatsLook::Error;
    return StatsLook::Progress;
}

QString AdminScreenState::_money(double amount) {
    const bool whole = std::isfinite(amount) && std::floor(amount) == amount;
    return QString::number(amount, 'f', whole ? 0 : 2) + QStringLiteral(" ₽");
}

void AdminScreenState::start() {
    if (m_started)
        return;
    m_started = true;
    load();
}

QCoro::Task<> AdminScreenState::_load() {
    QPointer<AdminScreenState> self(this);
    m_loading = true;
    m_errorText.clear();
    emit changed();
    if (!m_api) {
        m_loading = false;
        m_errorText = QStringLiteral("Не удалось загрузить статистику");
        emit changed();
        co_return;
    }
    std::exception_ptr failure;
    try {
        const AdminStats stats = co_await m_api->getStats();
        if (!self)
            co_return;
        _showStats(stats);
        m_loading = false;
        emit changed();
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_errorText = extractApiErrorMessage(failure, QStringLiteral("Не удалось загрузить статистику"));
    m_loading = false;
    emit changed();
}

void AdminScreenState::_showStats(const AdminStats& stats) {
    m_stats = stats;
    const auto count = [](qint64 n) { return QString::number(n); };
    m_clientTiles->setTiles({{QStringLiteral("Всего"), count(stats.totalClients)},
                             {QStringLiteral("Активных"), count(stats.activeClients)},
                             {QStringLiteral("Триал"), count(stats.trialClients)},
                             {QStringLiteral("Истекают (3 дня)"), count(stats.expiringClients)},
                             {QStringLiteral("Истёкшие"), count(stats.expiredClients)}});
    m_activityTiles->setTiles({{QStringLiteral("Активации сегодня"), count(stats.activationsToday)},
                               {QStringLiteral("Активации за неделю"), count(stats.activationsWeek)},
                               {QStringLiteral("Активации за месяц"), count(stats.activationsMonth)},
                               {QStringLiteral("Выручка сегодня"), _money(stats.revenueToday)},
                               {QStringLiteral("Выручка за неделю"), _money(stats.revenueWeek)},
                               {QStringLiteral("Выручка за месяц"), _money(stats.revenueMonth)}});
}

void AdminScreenState::open(const QString& path) {
    if (m_navigator)
        m_navigator->pushPath(path);
}

} // namespace zorvan
