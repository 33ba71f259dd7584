/*
 * Backs the connection page. Each getter derives its value on demand from the followed
 * ConnectionController, with neutral defaults when none is set, and each action forwards to the
 * controller after the same enabled checks the page shows. Every controller notification refreshes
 * the load look and the two text list models, then emits changed. Outside VPN apps are opened
 * through a cached VpnAppLauncher shared by pointer. Actions that wait hold an ActionTicket, and
 * the renew dialog checks it after its wait.
 */
#include "ConnectionScreenState.h"

#include "AccessLabels.h"
#include "core/api/ApiError.h"
#include "core/platform/Clipboard.h"
#include "core/platform/DialogHost.h"
#include "core/platform/MessageHost.h"
#include "core/utils/AppFormatters.h"
#include "features/access/application/VpnAppLauncher.h"

#include <QCoroFuture>
#include <QDebug>
#include <QVariantMap>

namespace zorvan {

namespace {

// These are the button ids of the renew dialog, and the dialog answer is matched against them
// rather than against the labels.
const QString kRenew = QStringLiteral("renew");
const QString kLater = QStringLiteral("later");
// One clipboard label serves the manual link and every additional link alike.
const QString kManualLabel = QStringLiteral("Ручная ссылка");

} // namespace

ConnectionScreenState::ConnectionScreenState(QObject* parent) : PageState(false, parent) {}

ConnectionScreenState::~ConnectionScreenState() = default;

QUrl ConnectionScreenState::locationScreenUrl() {
    return QUrl(QStringLiteral("qrc:/qt/qml/Zorvan/Access/ServerSelectionScreen.qml"));
}

// When _follow returns true and the page has already started, the first-show check runs at once
// for the new controller.
void ConnectionScreenState::setController(ConnectionController* controller) {
    if (_follow(m_controller, controller, &ConnectionController::changed, [this] { _controllerChanged(); }) &&
        _started())
        _start();
}

void ConnectionScreenState::_start() {
    // This runs once per object. m_firstShowDone is set only once a controller exists, so a page
    // shown before it has one gets the check again on setController.
    if (m_firstShowDone || !m_controller)
        return;
    m_firstShowDone = true;
    // No load starts when access is already there or a load is in flight, so showing the page
    // never doubles a request.
    if (!m_controller->hasAccess() && !m_controller->isLoadingAccess())
        load();
}

QCoro::Task<> ConnectionScreenState::_load() {
    // The controller is copied to a QPointer before the wait. With no controller the load finishes
    // at once.
    if (QPointer<ConnectionController> controller = m_controller)
        co_await controller->loadAccess(); // the outcome shows through the controller
}

// This runs on every controller notification and is the only place that refreshes the log and
// additional-link models, so they hold their texts between notifications.
void ConnectionScreenState::_controllerChanged() {
    _showLoadOf(m_controller && m_controller->isLoadingAccess(),
                m_controller ? m_controller->errorMessageText() : QString());
    // Keeps the newest recentLogSize (5) lines. Without a controller the list empties.
    m_recentLog.setTexts(m_controller ? m_controller->recentLogLines(recentLogSize) : QStringList());
    const auto& access = _access();
    m_additionalLinks.setTexts(access ? access->manualUrls : QStringList());
    emit changed();
}

const std::optional<AccessInfo>& ConnectionScreenState::_access() const {
    // The empty value is static, so the returned reference stays valid when there is no
    // controller.
    static const std::optional<AccessInfo> none;
    return m_controller ? m_controller->access() : none;
}

// --- hero ---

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

// Connected wins over busy, so a busy connected controller still reads "Отключить".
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

// Both the main button and the reconnect button use this rule, and it is false without a
// controller.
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

// The supported platforms are joined with ", ", so ["iOS", "Android"] gives "iOS, Android". An
// empty list gives a dash.
QString ConnectionScreenState::platformsText() const {
    const auto& access = _access();
    if (!access || access->supports.isEmpty())
        return QStringLiteral("—");
    return access->supports.join(QStringLiteral(", "));
}

QString ConnectionScreenState::failuresText() const {
    // With no controller the count reads "0".
    return QString::number(m_controller ? m_controller->healthFailures() : 0);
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
    // True only when a dedicated Happ import link is set and not blank. The heading, copy label
    // and copy message then use the Happ wording instead of the subscription wording.
    const auto& access = _access();
    return access && !AccessLabels::isBlank(access->happImportUrl);
}

bool ConnectionScreenState::hasHappLink() const {
    const auto& access = _access();
    // preferredHappUrl drives both this visibility and happLink, so the two always agree.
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
    // _happImportGiven is true only with an access, so access is never dereferenced while empty.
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
    // True only when the Happ link, the manual link and all additional links are absent.
    return !hasHappLink() && !hasManualLink() && m_additionalLinks.count() == 0;
}

// --- actions ---

void ConnectionScreenState::pressMainButton() {
    // Disabled controls ignore the press. This also rules out the null controller that the rest of
    // this method would dereference.
    if (!controlsEnabled())
        return;
    if (m_controller->isConnected()) {
        m_controller->disconnect();
        return;
    }
    // Without active access, the press opens the renew dialog instead. That dialog's task is
    // started here and not awaited.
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

void ConnectionScreenState::openLocations() {
    if (!locationsEnabled() || !navigator())
        return;
    // The location screen receives the controller as its connectionController property.
    navigator()->pushPage(locationScreenUrl(), {{QStringLiteral("connectionController"),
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
    _go(QStringLiteral("/logs"));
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
    // Rows out of range are ignored, so row 3 of a three-link list copies nothing.
    if (row >= 0 && row < m_additionalLinks.count())
        _copyText(m_additionalLinks.texts().at(row), kManualLabel);
}

void ConnectionScreenState::_copyText(const QString& text, const QString& label) {
    // The clipboard answers at once, so the page is still shown for the message.
    if (platform() && platform()->clipboard())
        platform()->clipboard()->setText(text);
    // The message is shown even when no clipboard is available.
    _showMessage(label + QStringLiteral(" скопирована"));
}

QCoro::Task<> ConnectionScreenState::_showRenewDialog() {
    DialogHost* dialogs = platform() ? platform()->dialogs() : nullptr;
    // Without dialogs the action ends quietly, before any ticket is taken.
    if (!dialogs)
        co_return;
    ActionTicket action = _beginAction();
    // An empty ticket means no dialog is shown at all.
    if (!action)
        co_return;
    DialogRequest request;
    request.title = QStringLiteral("Нужно продлить доступ");
    request.text = QStringLiteral("Чтобы подключиться к Zorvan, продлите подписку.");
    request.buttons = {{kLater, QStringLiteral("Позже"), DialogButton::Role::Normal},
                       {kRenew, QStringLiteral("Продлить"), DialogButton::Role::Normal}};
    const DialogAnswer answer = co_await dialogs->ask(std::move(request));
    // Navigation needs both the action still being alive after the wait and a press of "Продлить".
    if (!action.alive() || !answer.pressed(kRenew))
        co_return;
    _go(QStringLiteral("/subscription"));
}

std::shared_ptr<VpnAppLauncher> ConnectionScreenState::_launcher() {
    PlatformServices* services = platform();
    // The launcher is reused only while the platform is the one it was built with. Any other
    // platform drops it, and a new one is built only when the opener, dialogs and messages all
    // exist.
    if (m_launcher && m_launcherPlatform == services)
        return m_launcher;
    m_launcher.reset();
    m_launcherPlatform = services;
    if (services && services->urlOpener() && services->dialogs() && services->messages())
        m_launcher = std::make_shared<VpnAppLauncher>(*services->urlOpener(), *services->dialogs(),
                                                      *services->messages());
    return m_launcher;
}

QCoro::Task<> ConnectionScreenState::_launch(QString appName, std::optional<QString> page,
                                             QString importLink) {
    // This local copy keeps the launcher alive for the whole launch, even if _launcher replaces
    // the cached one in the meantime.
    std::shared_ptr<VpnAppLauncher> launcher = _launcher();
    if (!launcher)
        co_return;
    ActionTicket action = _beginAction();
    if (!action)
        co_return;
    try {
        // The launcher asks and tells nothing once the page is gone.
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
    // The page offered is always happConnectUrl, whichever link preferredHappUrl returns.
    co_await _launch(QStringLiteral("Happ"), access->happConnectUrl, *access->preferredHappUrl());
}

QCoro::Task<> ConnectionScreenState::_openInHiddify() {
    const auto& access = _access();
    if (!access || !access->hiddifyImportUrl)
        co_return;
    // Follows the same path as Happ, with Hiddify's own import link and connection page.
    co_await _launch(QStringLiteral("Hiddify"), access->hiddifyConnectUrl, *access->hiddifyImportUrl);
}

} // namespace zorvan
