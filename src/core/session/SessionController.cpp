#include "core/session/SessionController.h"

#include "core/api/AuthApi.h"
#include "core/api/ProfileApi.h"
#include "core/storage/TokenStorage.h"

#include <QLoggingCategory>
#include <QPointer>

namespace zorvan {

Q_LOGGING_CATEGORY(lcSession, "zorvan.session")

SessionController::SessionController(TokenStorage& tokens, ProfileApi& profileApi, AuthApi& authApi,
                                     QObject* parent)
    : QObject(parent), m_tokens(tokens), m_profileApi(profileApi), m_authApi(authApi) {}

SessionController::~SessionController() = default;

std::optional<qint64> SessionController::clientId() const {
    if (!m_profile)
        return std::nullopt;
    return m_profile->id;
}

QCoro::Task<> SessionController::restoreSession() {
    QPointer<SessionController> self(this);
    try {
        const auto access = co_await m_tokens.getAccessToken();
        const auto refresh = co_await m_tokens.getRefreshToken();
        if (!self)
            co_return;
        const bool hasAccess = access && !access->isEmpty();
        const bool hasRefresh = refresh && !refresh->isEmpty();
        if (!hasAccess && !hasRefresh) {
            co_await _setUnauthenticated(false);
            co_return;
        }
        if (!hasAccess) {
            const bool renewed = co_await m_authApi.refreshTokens();
            if (!self)
                co_return;
            if (!renewed) {
                co_await _setUnauthenticated(true);
                co_return;
            }
        }
        const MeSnapshot me = co_await m_profileApi.getMe();
        if (!self)
            co_return;
        _setAuthenticated(me.profile, me.isAdmin);
        co_return;
    } catch (const std::exception& e) {
        qCDebug(lcSession) << "restoring the session failed:" << e.what();
    } catch (...) {
        qCDebug(lcSession) << "restoring the session failed";
    }
    if (!self)
        co_return;
    try {
        co_await _setUnauthenticated(true);
    } catch (...) {
        // The store refused to clear; still leave the undecided state so the window is not held.
        if (self)
            _dropSession();
    }
}

QCoro::Task<> SessionController::markLoggedIn() {
    co_await refreshMe();
}

QCoro::Task<> SessionController::refreshMe() {
    QPointer<SessionController> self(this);
    const MeSnapshot me = co_await m_profileApi.getMe();
    if (self)
        _setAuthenticated(me.profile, me.isAdmin);
}

QCoro::Task<> SessionController::updateEmail(std::optional<QString> email) {
    QPointer<SessionController> self(this);
    ClientProfile profile = co_await m_profileApi.updateProfile(std::move(email));
    if (self)
        _setAuthenticated(std::move(profile), m_isAdmin);
}

QFuture<void> SessionController::logout() {
    if (m_pendingLogout)
        return *m_pendingLogout;
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> completion = promise->future();
    m_pendingLogout = completion;
    m_isLoggingOut = true;
    emit changed();
    _runLogout(std::move(promise)); // runs on by itself; the completion reports its end
    return completion;
}

QCoro::Task<> SessionController::_runLogout(std::shared_ptr<QPromise<void>> promise) {
    QPointer<SessionController> self(this);
    std::exception_ptr failure;
    try {
        co_await m_authApi.logout();
        if (self)
            co_await _setUnauthenticated(false);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        promise->setException(failure);
    promise->finish();
    if (!self)
        co_return;
    m_isLoggingOut = false;
    m_pendingLogout.reset();
    emit changed();
}

void SessionController::_setAuthenticated(ClientProfile profile, bool isAdmin) {
    m_profile = std::move(profile);
    m_isAdmin = isAdmin;
    m_status = Status::Authenticated;
    emit changed();
}

QCoro::Task<> SessionController::_setUnauthenticated(bool clearTokens) {
    if (clearTokens) {
        QPointer<SessionController> self(this);
        co_await m_tokens.clear();
        if (!self)
            co_return;
    }
    _dropSession();
}

void SessionController::_dropSession() {
    m_profile.reset();
    m_isAdmin = false;
    m_status = Status::Unauthenticated;
    emit changed();
}

} // namespace zorvan
