/*
 * Implements the settings page's getters as reads of the session controller (profile, activation,
 * payment) and the connection controller (mode, switches, status, access, route). Each getter
 * falls back to a fixed value when its controller is not set. The setters forward to the
 * connection controller and store nothing locally. The setters for the controllers pass each one
 * to _follow together with its changed signal. Copying the summary goes through the platform
 * clipboard, and logging out goes through the session controller.
 */
#include "SettingsScreenState.h"

#include "core/platform/Clipboard.h"
#include "core/platform/MessageHost.h"
#include "core/utils/ProfileTexts.h"

namespace zorvan {

SettingsScreenState::SettingsScreenState(QObject* parent) : PageState(false, parent) {}

// Stores the controller in m_session through _follow, paired with the controller's changed signal.
void SettingsScreenState::setSessionController(SessionController* session) {
    _follow(m_session, session, &SessionController::changed);
}

void SettingsScreenState::setConnectionController(ConnectionController* controller) {
    _follow(m_connection, controller, &ConnectionController::changed);
}

// Empty when no session controller is set, so isActive and isPaid then report false and the badges
// take their negative wording.
std::optional<ClientProfile> SettingsScreenState::_profile() const {
    return m_session ? m_session->profile() : std::nullopt;
}

bool SettingsScreenState::isActive() const {
    const auto profile = _profile();
    return profile && profile->isActive;
}

bool SettingsScreenState::isPaid() const {
    const auto profile = _profile();
    return profile && profile->isPaid;
}

QString SettingsScreenState::heroReadyBadge() const {
    return isActive() ? QStringLiteral("Zorvan готов") : QStringLiteral("Нужна активация");
}

QString SettingsScreenState::heroSubscriptionBadge() const {
    return isPaid() ? QStringLiteral("Подписка активна") : QStringLiteral("Проверьте подписку");
}

QString SettingsScreenState::modeBadge() const {
    return smartMode() ? QStringLiteral("Умный режим") : QStringLiteral("Ручной режим");
}

// With no connection controller the page reports smart mode, while the other three switches report
// off.
bool SettingsScreenState::smartMode() const {
    return !m_connection || !m_connection->isManualMode();
}
bool SettingsScreenState::autoSwitch() const {
    return m_connection && m_connection->autoSwitchOnNetworkChange();
}
bool SettingsScreenState::fallback() const {
    return m_connection && m_connection->fallbackEnabled();
}
bool SettingsScreenState::detailedLogs() const {
    return m_connection && m_connection->showDetailedLogs();
}

// Without a controller the label is the one for the Idle status, so the row is never blank.
QString SettingsScreenState::statusLabel() const {
    return m_connection ? m_connection->statusLabel()
                        : ConnectionTypes::statusLabel(ConnectionTypes::ConnectionStatus::Idle);
}

bool SettingsScreenState::statusPositive() const {
    return m_connection && m_connection->isConnected();
}

QString SettingsScreenState::accessBadge() const {
    return accessPositive() ? QStringLiteral("Доступ готов") : QStringLiteral("Нужна активация");
}

bool SettingsScreenState::accessPositive() const {
    return m_connection && m_connection->accessActive();
}

// The badge text depends on the subscription flag alone. Each step checks the pointer before
// reading further, because access() may be empty.
QString SettingsScreenState::accessSubscriptionBadge() const {
    const bool active = m_connection && m_connection->access() && m_connection->access()->subscriptionActive;
    return active ? QStringLiteral("Подписка активна") : QStringLiteral("Проверьте подписку");
}

// Positive when the subscription is active or when access is ready.
bool SettingsScreenState::accessSubscriptionPositive() const {
    const bool active = m_connection && m_connection->access() && m_connection->access()->subscriptionActive;
    return active || accessPositive();
}

QString SettingsScreenState::locationText() const {
    return m_connection ? m_connection->currentLocationTitle() : QString();
}
QString SettingsScreenState::routeText() const {
    return m_connection ? m_connection->currentLocationSubtitle() : QString();
}
QString SettingsScreenState::networkText() const {
    return m_connection ? m_connection->networkLabel() : QString();
}
// Both numbers are shown as plain decimals. An unset controller gives empty text rather than "0".
QString SettingsScreenState::portText() const {
    return m_connection ? QString::number(m_connection->connectionPort()) : QString();
}
QString SettingsScreenState::failuresText() const {
    return m_connection ? QString::number(m_connection->healthFailures()) : QString();
}

QString SettingsScreenState::accountActiveBadge() const {
    return isActive() ? QStringLiteral("Аккаунт активен") : QStringLiteral("Аккаунт не активен");
}

QString SettingsScreenState::accountPaidBadge() const {
    return isPaid() ? QStringLiteral("Подписка оплачена") : QStringLiteral("Подписка не активна");
}

// Each profile text comes from ProfileTexts, which also receives the empty optional when no
// session is set.
QString SettingsScreenState::emailText() const {
    return ProfileTexts::email(_profile());
}
QString SettingsScreenState::telegramIdText() const {
    return ProfileTexts::telegramId(_profile());
}
QString SettingsScreenState::publicIdText() const {
    return ProfileTexts::publicId(_profile());
}
QString SettingsScreenState::loginText() const {
    return ProfileTexts::login(_profile());
}
QString SettingsScreenState::statusText() const {
    return ProfileTexts::status(_profile());
}
QString SettingsScreenState::paidUntilText() const {
    return ProfileTexts::paidUntil(_profile());
}
QString SettingsScreenState::languageText() const {
    return ProfileTexts::language(_profile());
}
QString SettingsScreenState::createdViaText() const {
    return ProfileTexts::createdVia(_profile());
}

// True chooses smart mode and false chooses manual mode. With no controller the request is
// dropped, and the switch keeps showing smart mode.
void SettingsScreenState::setSmartMode(bool on) {
    if (!m_connection)
        return;
    if (on)
        m_connection->setSmartMode();
    else
        m_connection->setManualMode();
}

void SettingsScreenState::setAutoSwitch(bool on) {
    if (m_connection)
        m_connection->setAutoSwitchOnNetworkChange(on);
}

void SettingsScreenState::setFallback(bool on) {
    if (m_connection)
        m_connection->setFallbackEnabled(on);
}

void SettingsScreenState::setDetailedLogs(bool on) {
    if (m_connection)
        m_connection->setShowDetailedLogs(on);
}

QCoro::Task<> SettingsScreenState::_copyProfileSummary() {
    // The profile the page was built with: the one the session holds now.
    const QString text = ProfileTexts::summary(_profile());
    // Without a platform or clipboard the text is not copied, yet the confirmation below still
    // appears.
    if (platform() && platform()->clipboard())
        platform()->clipboard()->setText(text);
    _showMessage(QStringLiteral("Сводка профиля скопирована"));
    co_return;
}

// Without a session controller nothing happens.
void SettingsScreenState::logout() {
    if (m_session)
        m_session->logout(); // the router shows the sign-in page once the status changes
}

} // namespace zorvan
