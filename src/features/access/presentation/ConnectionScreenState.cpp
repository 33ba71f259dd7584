#include "ConnectionScreenState.h"

#include "AccessLabels.h"
#include "core/api/ApiError.h"
#include "core/platform/Clipboard.h"
#include "core/platform/DialogHost.h"
#include "core/platform/MessageHost.h"
#include "core/utils/AppFormatters.h"
#include "features/access/application/VpnAppLauncher.h"

#include <QDebug>
#include <QVariantMap>

namespace zorvan {

namespace {

const QString kRenew = QStringLiteral("renew");
const QString kLater = QStringLiteral("later");
const QString kManualLabel = QStringLiteral("Ручная ссылка");

} // namespace

ConnectionScreenState::ConnectionScreenState(QObject* parent) : QObject(parent) {}

ConnectionScreenState::~ConnectionScreenState() = default;

QUrl ConnectionScreenState::locationScreenUrl() {
    return QUrl(QStringLiteral("qrc:/qt/qml/Zorvan/Access/ServerSelectionScreen.qml"));
}

void ConnectionScreenState::setController(ConnectionController* controller) {
    if (m_controller == controller)
        return;
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    m_controller = controller;
    if (controller)
        connect(controller, &ConnectionController::changed, this, &ConnectionScreenState::_controllerChanged);
    emit dependenciesChanged();
    _controllerChanged();
    if (m_complete)
        componentComplete();
}

void ConnectionScreenState::setPlatform(PlatformServices* platform) {
    if (m_platform == platform)
        return;
    m_platform = platform;
    m_launcher.reset();
    emit dependenciesChanged();
}

void ConnectionScreenState::setNavigator(Navigator* navigator) {
    if (m_navigator == navigator)
        return;
    m_navigator = navigator;
    emit dependenciesChanged();
}

void ConnectionScreenState::componentComplete() {
    m_complete = true;
    if (m_firstShowDone || !m_controller)
        return;
    m_firstShowDone = true;
    if (!m_controller->hasAccess() && !m_controller->isLoadingAccess())
        m_controller->loadAccess();
}

void ConnectionScreenState::_controllerChanged() {
    m_recentLog.setTexts(m_controller ? m_controller->recentLogLines(recentLogSize) : QStringList());
    const auto& access = _access();
    m_additionalLinks.setTexts(access ? access->manualUrls : QStringList());
    emit changed();
}

const std::optional<AccessInfo>& ConnectionScreenState::_access() const {
    static const std::optional<AccessInfo> none;
    return m_controller ? m_controller->access() : none;
}

// --- body and hero ---

ConnectionScreenState::Body ConnectionScreenState::body() const {
    if (!m_controller || m_controller->hasAccess())
        return Body::Main;
    if (m_controller->isLoadingAccess())
        return Body::Loading;
    if (m_controller->hasErrorMessage())
        return Body::Failed;
    return Body::Main;
}

QString ConnectionScreenState::statusLabel() const {
    return ConnectionTypes::statusLabel(m_controller ? m_controller->status() : ConnectionStatus::Idle);
}

bool ConnectionScreenState::statusPositive() const {
    return m_controller && m_controller->isConnected();
}

QString ConnectionScreenState::accessBadge() const {
    return AccessLabels::accessBadge(_access());
}

bool ConnectionScreenState::accessBadgePositive() const {
    return AccessLabels::accessBadgePositive(_access());
}

QString ConnectionScreenState::subscriptionBadge() const {
    return AccessLabels::subscriptionBadge(_access());
}

bool ConnectionScreenState::subscriptionBadgePositive() const {
    return AccessLabels::subscriptionBadgePositive(_access());
}

QString ConnectionScreenState::mainButtonLabel() const {
    if (m_controller && m_controller->isConnected())
        return QStringLiteral("Отключить");
    if (m_controller && m_controller->isBusy())
        return QStringLiteral("Подключение...");
    return QStringLiteral("Подключить");
}

QString ConnectionScreenState::mainButtonIcon() const {
    return m_controller && m_controller->isConnected() ? QStringLiteral("power_settings_new")
                                                       : QStringLiteral("play_arrow");
}

bool ConnectionScreenState::controlsEnabled() const {
    return m_controller && !m_controller->isBusy();
}

bool ConnectionScreenState::locationsEnabled() const {
    return m_controller && m_controller->hasAccess();
}

// --- the state card ---

QString ConnectionScreenState::modeBadge() const {
    return AccessLabels::modeBadge(manualMode());
}

QString ConnectionScreenState::locationText() const {
    return m_controller ? m_controller->currentLocationTitle() : QStringLiteral("Локация не выбрана");
}

QString ConnectionScreenState::routeText() const {
    return m_controller ? m_controller->currentLocationSubtitle() : QString();
}

QString ConnectionScreenState::networkText() const {
    return m_controller ? m_controller->networkLabel() : QString();
}

QString ConnectionScreenState::expiresText() const {
    const auto& access = _access();
    return AppFormatters::dateTime(access ? access->expiresAt : std::nullopt);
}

QString ConnectionScreenState::typeText() const {
    const auto& access = _access();
    return AppFormatters::fallback(access ? access->type : std::nullopt);
}

QString ConnectionScreenState::platformsText() const {
    const auto& access = _access();
    if (!access || access->supports.isEmpty())
        return QStringLiteral("—");
    return access->supports.join(QStringLiteral(", "));
}

QString ConnectionScreenState::failuresText() const {
    return QString::number(m_controller ? m_controller->healthFailures() : 0);
}

bool ConnectionScreenState::hasError() const {
    return m_controller && m_controller->hasErrorMessage();
}

QString ConnectionScreenState::errorText() const {
    return m_controller ? m_controller->errorMessageText() : QString();
}

// --- mode, switches, log ---

bool ConnectionScreenState::manualMode() const {
    return m_controller && m_controller->isManualMode();
}

QString ConnectionScreenState::modeDescription() const {
    return AccessLabels::modeDescription(manualMode());
}

bool ConnectionScreenState::autoSwitch() const {
    return m_controller && m_controller->autoSwitchOnNetworkChange();
}

bool ConnectionScreenState::fallback() const {
    return m_controller && m_controller->fallbackEnabled();
}

bool ConnectionScreenState::detailedLogs() const {
    return m_controller && m_controller->showDetailedLogs();
}

bool ConnectionScreenState::logEmpty() const {
    return m_recentLog.count() == 0;
}

// --- links ---

bool ConnectionScreenState::_happImportGiven() const {
    const auto& access = _access();
    return access && !AccessLabels::isBlank(access->happImportUrl);
}

bool ConnectionScreenState::hasHappLink() const {
    const auto& access = _access();
    return access && access->preferredHappUrl().has_value();
}

QString ConnectionScreenState::happHeading() const {
    return _happImportGiven() ? QStringLiteral("Ссылка для Happ") : QStringLiteral("Универсальная подписка");
}

QString ConnectionScreenState::happLink() const {
    const auto& access = _access();
    return access ? access->preferredHappUrl().value_or(QString()) : QString();
}

bool ConnectionScreenState::hiddifyVisible() const {
    const auto& access = _access();
    return access && access->hiddifyImportUrl.has_value();
}

QString ConnectionScreenState::happCopyLabel() const {
    return _happImportGiven() ? QStringLiteral("Копировать ссылку для Happ")
                              : QStringLiteral("Копировать подписку");
}

bool ConnectionScreenState::encryptedNoteVisible() const {
    const auto& access = _access();
    return _happImportGiven() && !AccessLabels::isBlank(access->subscriptionUrl);
}

bool ConnectionScreenState::hasManualLink() const {
    const auto& access = _access();
    return access && !AccessLabels::isBlank(access->manualUrl);
}

QString ConnectionScreenState::manualLink() const {
    const auto& access = _access();
    return access ? access->manualUrl.value_or(QString()) : QString();
}

bool ConnectionScreenState::noTechnicalData() const {
    return !hasHappLink() && !hasManualLink() && m_additionalLinks.count() == 0;
}

// --- actions ---

void ConnectionScreenState::pressMainButton() {
    if (!controlsEnabled())
        return;
    if (m_controller->isConnected()) {
        m_controller->disconnect();
        return;
    }
    if (!m_controller->accessActive()) {
        _showRenewDialog();
        return;
    }
    m_controller->connect();
}

void ConnectionScreenState::reconnect() {
    if (controlsEnabled())
        m_controller->reconnect();
}

void ConnectionScreenState::retry() {
    if (m_controller)
        m_controller->loadAccess();
}

void ConnectionScreenState::openLocations() {
    if (!locationsEnabled() || !m_navigator)
        return;
    m_navigator->pushPage(locationScreenUrl(), {{QStringLiteral("connectionController"),
                                                 QVariant::fromValue<QObject*>(m_controller)}});
}

void ConnectionScreenState::setSmartMode() {
    if (m_controller)
        m_controller->setSmartMode();
}

void ConnectionScreenState::setManualMode() {
    if (m_controller)
        m_controller->setManualMode();
}

void ConnectionScreenState::setAutoSwitch(bool value) {
    if (m_controller)
        m_controller->setAutoSwitchOnNetworkChange(value);
}

void ConnectionScreenState::setFallback(bool value) {
    if (m_controller)
        m_controller->setFallbackEnabled(value);
}

void ConnectionScreenState::setDetailedLogs(bool value) {
    if (m_controller)
        m_controller->setShowDetailedLogs(value);
}

void ConnectionScreenState::openLogs() {
    if (m_navigator)
        m_navigator->go(QStringLiteral("/logs"));
}

void ConnectionScreenState::toggleLinks() {
    m_linksExpanded = !m_linksExpanded;
    emit changed();
}

void ConnectionScreenState::copyHappLink() {
    if (!hasHappLink())
        return;
    _copyText(happLink(),
              _happImportGiven() ? QStringLiteral("Ссылка для Happ") : QStringLiteral("Подписочная ссылка"));
}

void ConnectionScreenState::copyManualLink() {
    if (hasManualLink())
        _copyText(manualLink(), kManualLabel);
}

void ConnectionScreenState::copyAdditionalLink(int row) {
    if (row >= 0 && row < m_additionalLinks.count())
        _copyText(m_additionalLinks.texts().at(row), kManualLabel);
}

void ConnectionScreenState::_copyText(const QString& text, const QString& label) {
    // The clipboard answers at once, so the page is still shown for the message.
    if (m_platform && m_platform->clipboard())
        m_platform->clipboard()->setText(text);
    if (m_platform && m_platform->messages())
        m_platform->messages()->showMessage(label + QStringLiteral(" скопирована"));
}

QCoro::Task<> ConnectionScreenState::_showRenewDialog() {
    if (!m_platform || !m_platform->dialogs())
        co_return;
    QPointer<ConnectionScreenState> self(this);
    DialogRequest request;
    request.title = QStringLiteral("Нужно продлить доступ");
    request.text = QStringLiteral("Чтобы подключиться к Zorvan, продлите подписку.");
    request.buttons = {{kLater, QStringLiteral("Позже"), DialogButton::Role::Normal},
                       {kRenew, QStringLiteral("Продлить"), DialogButton::Role::Normal}};
    const DialogAnswer answer = co_await m_platform->dialogs()->ask(std::move(request));
    if (!self || !answer.pressed(kRenew) || !m_navigator)
        co_return;
    m_navigator->go(QStringLiteral("/subscription"));
}

VpnAppLauncher* ConnectionScreenState::_launcher() {
    if (!m_launcher && m_platform && m_platform->urlOpener() && m_platform->dialogs() &&
        m_platform->messages())
        m_launcher = std::make_unique<VpnAppLauncher>(*m_platform->urlOpener(), *m_platform->dialogs(),
                                                      *m_platform->messages());
    return m_launcher.get();
}

QCoro::Task<> ConnectionScreenState::_launch(QString appName, std::optional<QString> page,
                                             QString importLink) {
    VpnAppLauncher* launcher = _launcher();
    if (!launcher)
        co_return;
    try {
        co_await launcher->openInVpnApp(QPointer<QObject>(this), appName, std::move(page),
                                        std::move(importLink));
    } catch (const ApiError& failure) {
        // A link the service sent that is no URI: there is nothing to hand over, and nothing to tell.
        qWarning().noquote() << "Cannot open" << appName << "-" << failure.message();
    }
}

QCoro::Task<> ConnectionScreenState::_openInHapp() {
    const auto& access = _access();
    if (!access || !access->preferredHappUrl())
        co_return;
    co_await _launch(QStringLiteral("Happ"), access->happConnectUrl, *access->preferredHappUrl());
}

QCoro::Task<> ConnectionScreenState::_openInHiddify() {
    const auto& access = _access();
    if (!access || !access->hiddifyImportUrl)
        co_return;
    co_await _launch(QStringLiteral("Hiddify"), access->hiddifyConnectUrl, *access->hiddifyImportUrl);
}

} // namespace zorvan
