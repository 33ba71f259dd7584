/*
 * Loads the dashboard statistics and turns them into two tile grids: client counts, and activation
 * and revenue figures. _showStats keeps the raw stats, which decide _hasContent, then refills both
 * tile models in display order.
 */
#include "AdminScreenState.h"

#include "AdminRequest.h"

#include <cmath>

namespace zorvan {

AdminScreenState::AdminScreenState(QObject* parent)
    : PageState(true, parent), m_clientTiles(new AdminTileModel(this)),
      m_activityTiles(new AdminTileModel(this)) {}

AdminScreenState::~AdminScreenState() = default;

// An amount of 897 gives "897 ₽" and 897.5 gives "897.50 ₽". A NaN or infinite amount is not
// whole, so it takes the two-decimal path.
QString AdminScreenState::_money(double amount) {
    const bool whole = std::isfinite(amount) && std::floor(amount) == amount;
    return QString::number(amount, 'f', whole ? 0 : 2) + QStringLiteral(" ₽");
}

QCoro::Task<> AdminScreenState::_load() {
    // The API is read now and captured by value. Without one, requireAdminApi throws inside the
    // request and the load fails with the text given here.
    AdminApi* api = _api<AdminApi>();
    return _loadAnswer<AdminStats>([api] { return requireAdminApi(api).getStats(); },
                                   QStringLiteral("Не удалось загрузить статистику"),
                                   [this](AdminStats&& stats) { _showStats(stats); });
}

void AdminScreenState::_showStats(const AdminStats& stats) {
    m_stats = stats;
    // Counts are shown as plain integers, revenue through _money.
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
    _push(path);
}

} // namespace zorvan
