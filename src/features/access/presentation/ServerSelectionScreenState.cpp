/*
 * Builds the location page from a connection controller. setController subscribes to the
 * controller's change signal, and each notification rebuilds the card list, passes the present
 * mode to an open details sheet and emits changed, so QML reads every header property again. The
 * header getters read the controller on demand and fall back to empty or "none" values when no
 * controller is set. Row actions index the card model. The details sheet is a child object that is
 * replaced on each open and released with deleteLater. Choosing and copying each end in a short
 * page message.
 */
#include "ServerSelectionScreenState.h"

#include "AccessLabels.h"
#include "core/platform/Clipboard.h"
#include "core/platform/MessageHost.h"
#include "core/utils/AppFormatters.h"

#include <QCoroFuture>

namespace zorvan {

ServerSelectionScreenState::ServerSelectionScreenState(QObject* parent) : PageState(false, parent) {}

ServerSelectionScreenState::~ServerSelectionScreenState() = default;

void ServerSelectionScreenState::setController(ConnectionController* controller) {
    // Each changed notification of the followed controller is routed to _controllerChanged, which
    // rebuilds all derived state at once.
    _follow(m_controller, controller, &ConnectionController::changed, [this] { _controllerChanged(); });
}

QCoro::Task<> ServerSelectionScreenState::_load() {
    // The controller is copied into a local guard, so the call uses the controller present when
    // the load began. With no controller the task finishes at once and nothing loads.
    if (QPointer<ConnectionController> controller = m_controller)
        co_await controller->loadAccess(); // the outcome shows through the controller
}

const std::optional<AccessInfo>& ServerSelectionScreenState::_access() const {
    // A function-local empty optional lets the getter return a reference even when no controller
    // is set, and that reference stays valid for the whole run of the program.
    static const std::optional<AccessInfo> none;
    return m_controller ? m_controller->access() : none;
}

void ServerSelectionScreenState::_controllerChanged() {
    QList<ServerCardModel::Card> cards;
    if (m_controller) {
        // The current server is read once, before the loop. A card is current only when a current
        // server exists and its code matches, so with no current server no card is marked.
        const std::optional<AccessServerInfo> current = m_controller->currentServer();
        for (const AccessServerInfo& server : m_controller->allServers())
            cards.append({server, ConnectionController::_serverTitle(server),
                          current && current->code == server.code});
    }
    // The model is replaced even when the list is empty, so losing the controller clears every
    // card.
    m_servers.setCards(std::move(cards));
    // Only the mode row of an open sheet follows the controller. Its other fields keep the values
    // they had when it opened.
    if (m_details)
        m_details->setManualMode(manualMode());
    emit changed();
}

QString ServerSelectionScreenState::accessBadge() const {
    return AccessLabels::accessBadge(_access());
}

bool ServerSelectionScreenState::accessBadgePositive() const {
    return AccessLabels::accessBadgePositive(_access());
}

QString ServerSelectionScreenState::subscriptionBadge() const {
    return AccessLabels::subscriptionBadge(_access());
}

bool ServerSelectionScreenState::subscriptionBadgePositive() const {
    return AccessLabels::subscriptionBadgePositive(_access());
}

QString ServerSelectionScreenState::modeBadge() const {
    return AccessLabels::modeBadge(manualMode());
}

QString ServerSelectionScreenState::currentText() const {
    const std::optional<AccessServerInfo> current =
        m_controller ? m_controller->currentServer() : std::nullopt;
    return current ? ConnectionController::_serverTitle(*current) : QStringLiteral("Не выбрана");
}

QString ServerSelectionScreenState::routeText() const {
    return m_controller ? m_controller->currentLocationSubtitle() : QString();
}

QString ServerSelectionScreenState::expiresText() const {
    const auto& access = _access();
    // With no access the formatter receives nullopt, so the row shows whatever
    // AppFormatters::dateTime gives for an unknown time.
    return AppFormatters::dateTime(access ? access->expiresAt : std::nullopt);
}

bool ServerSelectionScreenState::manualMode() const {
    return m_controller && m_controller->isManualMode();
}

QString ServerSelectionScreenState::modeDescription() const {
    return AccessLabels::modeDescription(manualMode());
}

void ServerSelectionScreenState::_choose(const AccessServerInfo& server, const QString& title) {
    // Disabled locations are refused here as well, so choose(row) and chooseFromDetails pass
    // through the same gate.
    if (!m_controller || !server.enabled)
        return;
    // Not awaited: the message tells of the choice at once; the controller shows its outcome.
    m_controller->selectServer(server.code);
    _showMessage(QStringLiteral("Выбрана локация: ") + title);
}

void ServerSelectionScreenState::choose(int row) {
    // Rows from QML are checked against the model's count, and a row out of range does nothing.
    if (row < 0 || row >= m_servers.count())
        return;
    const ServerCardModel::Card card = m_servers.at(row);
    _choose(card.server, card.title);
}

void ServerSelectionScreenState::copyLink(int row) {
    if (row < 0 || row >= m_servers.count())
        return;
    const AccessServerInfo& server = m_servers.at(row).server;
    // A card with no link, or with a blank one, copies nothing and shows no message.
    if (!AccessLabels::isBlank(server.manualUrl))
        _copyText(*server.manualUrl);
}

void ServerSelectionScreenState::openDetails(int row) {
    if (row < 0 || row >= m_servers.count())
        return;
    const ServerCardModel::Card& card = m_servers.at(row);
    // Opening over an open sheet replaces it. The old sheet is deleted with deleteLater, once
    // control returns to the event loop.
    if (m_details)
        m_details->deleteLater();
    // The sheet copies the card's server, title and current flag now. Later controller changes
    // reach it only through setManualMode.
    m_details = new ServerDetailsState(card.server, card.title, card.current, manualMode(), this);
    emit detailsChanged();
}

void ServerSelectionScreenState::closeDetails() {
    if (!m_details)
        return;
    m_details->deleteLater();
    // A QPointer clears itself only when the deferred delete runs, so it is cleared here at once.
    // That makes details() null before detailsChanged is emitted.
    m_details = nullptr;
    emit detailsChanged();
}

void ServerSelectionScreenState::chooseFromDetails() {
    if (!m_details || !m_details->available())
        return;
    // The server and title are copied before closeDetails, which drops the pointer to the sheet.
    // _choose then works on these copies.
    const AccessServerInfo server = m_details->server();
    const QString title = m_details->title();
    closeDetails();
    _choose(server, title);
}

void ServerSelectionScreenState::copyFromDetails() {
    // The link comes from the sheet's own snapshot of the server, not from the current card row.
    if (m_details && m_details->hasLink())
        _copyText(*m_details->server().manualUrl);
}

void ServerSelectionScreenState::_copyText(const QString& text) {
    // The clipboard answers at once, so the page is still shown for the message.
    if (platform() && platform()->clipboard())
        platform()->clipboard()->setText(text);
    _showMessage(QStringLiteral("Ссылка локации скопирована"));
}

void ServerSelectionScreenState::setSmartMode() {
    // The mode change goes only to the controller. The page updates when the controller's change
    // notification comes back through _controllerChanged.
    if (m_controller)
        m_controller->setSmartMode();
}

void ServerSelectionScreenState::setManualMode() {
    if (m_controller)
        m_controller->setManualMode();
}

} // namespace zorvan
