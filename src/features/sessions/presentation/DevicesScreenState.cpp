/*
 * Loads the account's login sessions from the devices service and keeps them sorted, with the
 * current session first and revoked ones last. Every card of the card model is rebuilt from them
 * after each load and each change of the revocation mark. Revoking by row looks up the session id
 * from the cards, marks that card and calls the service. It then reloads the list or, for the
 * current session, signs out through the session controller. The static helpers hold the ordering,
 * current-name and short-id rules and need no instance.
 */
#include "DevicesScreenState.h"

#include "core/api/ApiError.h"
#include "core/api/DevicesApi.h"
#include "core/platform/MessageHost.h"
#include "core/utils/AppFormatters.h"

#include <QCoroFuture>

#include <algorithm>

namespace zorvan {

namespace {

const QString kUnknown = QStringLiteral("Не определено");
const QString kNoName = QStringLiteral("Без названия");

} // namespace

DevicesScreenState::DevicesScreenState(QObject* parent) : PageState(true, parent) {}

DevicesScreenState::~DevicesScreenState() = default;

void DevicesScreenState::setSessionController(SessionController* session) {
    if (m_session == session)
        return;
    m_session = session;
    emit dependenciesChanged();
}

QString DevicesScreenState::activeText() const {
    return QStringLiteral("Активных входов: %1. Это сеансы авторизации, не VPN-конфигурации.")
        .arg(m_activeCount);
}

QString DevicesScreenState::currentDeviceText() const {
    return QStringLiteral("Текущее устройство: ") + _currentDeviceName(m_sessions, m_currentId);
}

QList<DeviceInfo> DevicesScreenState::_sorted(QList<DeviceInfo> sessions, std::optional<qint64> currentId) {
    // Rank 0 is the current session, even when revoked; 1 is any other live session and 2 a
    // revoked one. The stable sort keeps the service's order within a rank: revoked A, B, current
    // C gives C, B, A.
    const auto rank = [&currentId](const DeviceInfo& session) {
        if (currentId && session.id == *currentId)
            return 0;
        return session.isRevoked ? 2 : 1;
    };
    std::stable_sort(sessions.begin(), sessions.end(),
                     [&rank](const DeviceInfo& a, const DeviceInfo& b) { return rank(a) < rank(b); });
    return sessions;
}

QString DevicesScreenState::_currentDeviceName(const QList<DeviceInfo>& sorted,
                                               std::optional<qint64> currentId) {
    // The text is the unknown one both when the service names no current id and when that id is
    // missing from the list; a found session without a name gets the no-name text.
    if (!currentId)
        return kUnknown;
    for (const DeviceInfo& session : sorted)
        if (session.id == *currentId)
            return AppFormatters::fallback(session.deviceName, kNoName);
    return kUnknown;
}

QString DevicesScreenState::_shortDeviceUid(const std::optional<QString>& deviceUid) {
    if (!deviceUid || deviceUid->isEmpty())
        return kUnknown;
    // Ids of up to 20 characters are shown whole; longer ones keep the first 12 and last 6 around
    // three dots, so a 32-character id becomes 21 characters.
    if (deviceUid->size() <= 20)
        return *deviceUid;
    return deviceUid->left(12) + QStringLiteral("...") + deviceUid->right(6);
}

void DevicesScreenState::_redraw() {
    QList<SessionCardModel::Card> cards;
    for (const DeviceInfo& session : m_sessions) {
        SessionCardModel::Card card;
        card.sessionId = session.id;
        card.current = m_currentId && session.id == *m_currentId;
        // Revoked outranks the active flag, and only a live, active session gets a positive badge;
        // revoked cards get no button.
        if (session.isRevoked)
            card.stateBadge = QStringLiteral("Отозвано");
        else
            card.stateBadge = session.isActive ? QStringLiteral("Активно") : QStringLiteral("Не активно");
        card.stateBadgePositive = !session.isRevoked && session.isActive;
        card.name = AppFormatters::fallback(session.deviceName, kNoName);
        card.platform = AppFormatters::fallback(session.platform);
        card.appVersion = AppFormatters::fallback(session.appVersion);
        card.osVersion = AppFormatters::fallback(session.osVersion);
        card.lastSeen = AppFormatters::dateTime(session.lastSeenAt);
        card.shortUid = _shortDeviceUid(session.deviceUid);
        card.created = AppFormatters::dateTime(session.createdAt);
        card.updated = AppFormatters::dateTime(session.updatedAt);
        card.showButton = !session.isRevoked;
        card.buttonLabel = card.current ? QStringLiteral("Отключить это устройство")
                                        : QStringLiteral("Отключить устройство");
        // Only the card whose id matches the mark shows the running revocation.
        card.revoking = m_revokingId && session.id == *m_revokingId;
        // The buttons of the cards read alike; a screen reader tells them apart by this.
        card.actionDescription = card.name + QStringLiteral(" · ID ") + card.shortUid;
        cards.append(card);
    }
    m_cards.setCards(cards);
    emit changed();
}

QCoro::Task<> DevicesScreenState::_load() {
    const QString failed = QStringLiteral("Не удалось загрузить устройства");
    DevicesApi* api = _api<DevicesApi>();
    // Without the service the load fails at once, before a load ticket is taken.
    if (!api) {
        _failLoad(failed);
        co_return;
    }
    LoadTicket load = _beginLoad();
    std::optional<DevicesResponse> response;
    std::exception_ptr failure;
    try {
        response = co_await api->getDevices();
    } catch (...) {
        // Whatever the failure, the service's text is not shown.
        failure = std::make_exception_ptr(StateError(failed));
    }
    // When finish returns false the response is not read and the shown sessions stay as they were.
    if (!load.finish(failure, failed))
        co_return;
    // The current id is stored before sorting, because both the order and each card's current mark
    // depend on it.
    m_currentId = response->currentDeviceId;
    m_activeCount = response->activeDevices;
    m_sessions = _sorted(response->devices, m_currentId);
    _redraw();
}

void DevicesScreenState::revokeDevice(int row) {
    // Rows outside the card list are ignored; the id comes from the card, so it follows the order
    // the page shows.
    if (row >= 0 && row < m_cards.count())
        _revokeDevice(m_cards.cards().at(row).sessionId);
}

QCoro::Task<> DevicesScreenState::_revokeDevice(qint64 sessionId) {
    QPointer<DevicesScreenState> self(this);
    QPointer<SessionController> session = m_session;
    DevicesApi* api = _api<DevicesApi>();
    // The mark is set and drawn before any await, so the card shows the revocation at once.
    m_revokingId = sessionId;
    _redraw();
    try {
        if (!api)
            throw StateError(QStringLiteral("Не удалось отозвать устройство"));
        // Whether this is the current session is decided before the call, from the list as last
        // loaded.
        const bool current = m_currentId && *m_currentId == sessionId;
        co_await api->revokeDevice(sessionId);
        if (!current) {
            // After each await the object may be gone, so the QPointer checks end the coroutine
            // before it touches any member.
            if (!self)
                co_return;
            co_await _load();
            if (!self)
                co_return;
            _showMessage(QStringLiteral("Устройство отозвано"));
        } else {
            // This very sign-in has ended: signing out lets the route rules take the window to the
            // sign-in page.
            if (!session)
                throw StateError(QStringLiteral("Не удалось отозвать устройство"));
            co_await session->logout();
        }
    } catch (...) {
        if (!self)
            co_return;
        // Any exception raised in the try shows the same generic text, whatever its detail.
        _showMessage(QStringLiteral("Не удалось отозвать устройство"));
    }
    if (!self)
        co_return;
    // The mark is cleared after success and failure alike, and the cards are redrawn without it.
    m_revokingId.reset();
    _redraw();
}

} // namespace zorvan
