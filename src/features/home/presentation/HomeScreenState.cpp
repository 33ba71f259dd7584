/*
 * Derives the home page's texts, badges and enabled flags from the session's profile, the
 * connection controller and a replaceable clock, and forwards the page's buttons to the
 * controller. Nothing is cached: each getter recomputes on every read, so each notice getter
 * rebuilds the whole notice from the profile and the clock. When the page is first shown with a
 * controller, it starts the controller's access load once, but only if the controller has no
 * access and is not already loading it. The outcome of that load is read back through the
 * controller.
 */
#include "HomeScreenState.h"

#include "core/utils/AppFormatters.h"

#include <QCoroFuture>

namespace zorvan {

HomeScreenState::HomeScreenState(QObject* parent)
    : PageState(false, parent), m_clock([] { return QDateTime::currentDateTime(); }) {}

HomeScreenState::~HomeScreenState() = default;

void HomeScreenState::setSessionController(SessionController* session) {
    _follow(m_session, session, &SessionController::changed);
}

void HomeScreenState::setConnectionController(ConnectionController* controller) {
    // The first-show load is checked only when _follow returns true, so a page shown before its
    // controller arrives still loads once the controller is set.
    if (_follow(m_connection, controller, &ConnectionController::changed))
        _maybeLoadAccess();
}

void HomeScreenState::setClock(Clock clock) {
    m_clock = std::move(clock);
    // Emits changed so the notice is evaluated again against the new clock.
    emit changed();
}

void HomeScreenState::_maybeLoadAccess() {
    // Once per page, at the moment it is first shown with its controller.
    if (!_started() || m_firstShowHandled || !m_connection)
        return;
    // Set before the access check, so a controller that already has access or is loading also uses
    // up the single chance.
    m_firstShowHandled = true;
    if (!m_connection->hasAccess() && !m_connection->isLoadingAccess())
        load(); // not awaited; the outcome shows in the controller
}

QCoro::Task<> HomeScreenState::_load() {
    // Without a controller the load does nothing.
    if (QPointer<ConnectionController> controller = m_connection)
        co_await controller->loadAccess();
}

bool HomeScreenState::_isExpiringSoon(const std::optional<QString>& paidUntil, const QDateTime& now) {
    // A missing or blank date never counts as ending soon.
    if (!paidUntil || paidUntil->trimmed().isEmpty())
        return false;
    const QDateTime moment = AppFormatters::parseIsoDateTime(paidUntil->trimmed());
    if (!moment.isValid())
        return false;
    // For example, a date three days ahead gives 259,200,000 ms, which is within 604,800,000, so
    // the result is true; a past moment gives zero or less, so it is false.
    const qint64 ahead = now.msecsTo(moment);
    return ahead > 0 && ahead <= expiringWindowSeconds * 1000;
}

HomeScreenState::SubscriptionNotice
HomeScreenState::_subscriptionNotice(const std::optional<ClientProfile>& profile, const QDateTime& now) {
    const bool active = profile && profile->isActive;
    const bool paid = profile && profile->isPaid;
    const bool soon = profile && _isExpiringSoon(profile->paidUntil, now);
    // An active, paid profile that is not ending soon gets the default notice, with kind None and
    // empty texts.
    if (active && paid && !soon)
        return {};
    if (active && paid)
        return {NoticeKind::Ending, QStringLiteral("Подписка скоро закончится"),
                QStringLiteral("Доступ активен до ") + AppFormatters::dateTime(profile->paidUntil) +
                    QLatin1Char('.'),
                QStringLiteral("schedule"), QStringLiteral("Продлить")};
    // No profile, or any profile that is not both active and paid, gets the inactive notice.
    return {NoticeKind::Inactive, QStringLiteral("Подписка не активна"),
            QStringLiteral("Продлите доступ, чтобы подключаться к Zorvan."),
            QStringLiteral("workspace_premium"), QStringLiteral("Оплатить")};
}

std::optional<ClientProfile> HomeScreenState::_profile() const {
    return m_session ? m_session->profile() : std::nullopt;
}

HomeScreenState::SubscriptionNotice HomeScreenState::_notice() const {
    return _subscriptionNotice(_profile(), m_clock());
}

bool HomeScreenState::isActive() const {
    const auto profile = _profile();
    return profile && profile->isActive;
}

bool HomeScreenState::isPaid() const {
    const auto profile = _profile();
    return profile && profile->isPaid;
}

QString HomeScreenState::heroTitle() const {
    if (isActive())
        return isPaid() ? QStringLiteral("Zorvan готов к работе") : QStringLiteral("Доступ уже активен");
    return QStringLiteral("Подключите Zorvan");
}

QString HomeScreenState::heroSubtitle() const {
    if (isActive())
        return isPaid() ? QStringLiteral("Подключайтесь к Zorvan и выбирайте нужную локацию в пару нажатий.")
                        : QStringLiteral("Выберите локацию и подключитесь к Zorvan.");
    return QStringLiteral("Проверьте доступ и подключите Zorvan.");
}

QString HomeScreenState::accessBadgeLabel() const {
    return isActive() ? QStringLiteral("Доступ готов") : QStringLiteral("Нужна активация");
}

QString HomeScreenState::paymentBadgeLabel() const {
    return isPaid() ? QStringLiteral("Подписка оплачена") : QStringLiteral("Проверьте подписку");
}

QString HomeScreenState::statusLabel() const {
    // Without a controller the status reads as Idle.
    return ConnectionTypes::statusLabel(m_connection ? m_connection->status() : ConnectionStatus::Idle);
}

bool HomeScreenState::statusPositive() const {
    return m_connection && m_connection->isConnected();
}

QString HomeScreenState::connectLabel() const {
    if (m_connection && m_connection->isConnected())
        return QStringLiteral("Отключить");
    if (m_connection && m_connection->isBusy())
        return QStringLiteral("Подключение...");
    return QStringLiteral("Подключить");
}

QString HomeScreenState::connectIcon() const {
    return statusPositive() ? QStringLiteral("power_settings_new") : QStringLiteral("play_arrow");
}

bool HomeScreenState::connectEnabled() const {
    // Connecting or disconnecting needs a controller with active access that is not busy.
    return m_connection && m_connection->accessActive() && !m_connection->isBusy();
}

void HomeScreenState::toggleConnection() {
    if (!connectEnabled())
        return;
    // The outcome shows in the controller's status; the futures never fail.
    if (m_connection->isConnected())
        m_connection->disconnect();
    else
        m_connection->connect();
}

QString HomeScreenState::accountBadgeLabel() const {
    if (isActive())
        return isPaid() ? QStringLiteral("Подписка активна") : QStringLiteral("Доступ активен");
    return QStringLiteral("Доступ не активен");
}

bool HomeScreenState::_isManual() const {
    return m_connection && m_connection->isManualMode();
}

QString HomeScreenState::modeBadgeLabel() const {
    return _isManual() ? QStringLiteral("Ручной режим") : QStringLiteral("Умный режим");
}

QString HomeScreenState::locationTitle() const {
    return m_connection ? m_connection->currentLocationTitle() : QString();
}

QString HomeScreenState::locationSubtitle() const {
    return m_connection ? m_connection->currentLocationSubtitle() : QString();
}

QString HomeScreenState::networkLabel() const {
    return m_connection ? m_connection->networkLabel() : QString();
}

QString HomeScreenState::paidUntilText() const {
    const auto profile = _profile();
    // With no profile the formatter receives nullopt.
    return AppFormatters::dateTime(profile ? profile->paidUntil : std::nullopt);
}

QString HomeScreenState::modeTitle() const {
    return modeBadgeLabel();
}

QString HomeScreenState::modeDescription() const {
    return _isManual()
               ? QStringLiteral("Вы сами фиксируете локацию и управляете маршрутом вручную.")
               : QStringLiteral("Zorvan сам выбирает лучший маршрут и помогает при нестабильной сети.");
}

QString HomeScreenState::modeIcon() const {
    return _isManual() ? QStringLiteral("public") : QStringLiteral("auto_awesome");
}

QString HomeScreenState::modeActionLabel() const {
    return _isManual() ? QStringLiteral("Переключить на умный") : QStringLiteral("Переключить на ручной");
}

void HomeScreenState::switchMode() {
    // Without a controller the mode switch does nothing.
    if (!m_connection)
        return;
    // A failed preference write shows nowhere on this page; the controller keeps its own state.
    if (m_connection->isManualMode())
        m_connection->setSmartMode();
    else
        m_connection->setManualMode();
}

} // namespace zorvan
