/*
 * Decides whether the client is signed in, and as whom, from the stored tokens at start, then
 * follows profile refreshes, e-mail changes and sign-out. Each asynchronous step takes a Mark
 * (sign-in generation, sign-out count, signed-in flag, client id) before awaiting. After the await
 * it checks the Mark with _stillApplies, so answers that arrive after the session changed are
 * dropped. A restore left unanswered by the service keeps the stored sign-in for a retry, which
 * connectivity changes can start.
 */
#include "core/session/SessionController.h"

#include "core/api/ApiError.h"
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

// Disconnecting first stops a replaced monitor from still starting restores. A null monitor simply
// stops listening.
void SessionController::setConnectivityMonitor(ConnectivityMonitor* monitor) {
    if (m_connectivity)
        disconnect(m_connectivity, nullptr, this, nullptr);
    m_connectivity = monitor;
    if (monitor)
        connect(monitor, &ConnectivityMonitor::connectivityChanged, this,
                &SessionController::_onConnectivityChanged);
}

SessionController::Mark SessionController::_mark() const {
    return {m_tokens.signInGeneration(), m_signOuts, isAuthenticated(), clientId()};
}

// The mark is stale after a sign-in or sign-out since it was taken, or while a logout runs. A mark
// taken while signed in also needs the same client: a mark for client 7 fails once the profile
// holds client 9.
bool SessionController::_stillApplies(const Mark& mark) const {
    if (mark.signIn != m_tokens.signInGeneration() || mark.signOuts != m_signOuts || m_isLoggingOut)
        return false;
    return !mark.signedIn || (isAuthenticated() && clientId() == mark.client);
}

QCoro::Task<> SessionController::restoreSession() {
    // A second caller waits on the running check's future instead of starting another one, so
    // concurrent callers share one result.
    if (m_pendingRestore) {
        const QFuture<void> pending = m_pendingRestore->future();
        co_await pending;
        co_return;
    }
    QPointer<SessionController> self(this);
    SharedCompletion completion = SharedCompletion::create();
    m_pendingRestore = completion;
    m_checkAgain = false;
    emit restoringChanged();

    co_await _restore();

    // complete() comes before the self check, so waiters are released even if the controller was
    // destroyed during the check.
    completion.complete();
    if (!self)
        co_return;
    m_pendingRestore.reset();
    emit restoringChanged();
    // A connectivity change that arrived during the check asked for another run. That run starts
    // only if this check ended unanswered; a decided outcome needs no retry.
    if (m_checkAgain && m_restoreInterrupted) {
        m_checkAgain = false;
        restoreSession(); // runs on by itself
    }
}

// Rechecks only after an unanswered restore, or joins a check already in progress. A decided
// session is left as it is.
QCoro::Task<> SessionController::retryRestore() {
    if (m_restoreInterrupted || m_pendingRestore)
        co_await restoreSession();
}

QCoro::Task<> SessionController::_restore() {
    enum class End { NoTokens, SignedIn, Refused, Unanswered };
    QPointer<SessionController> self(this);
    const Mark mark = _mark();
    End end = End::Refused;
    std::optional<MeSnapshot> me;
    try {
        const auto access = co_await m_tokens.getAccessToken();
        const auto refresh = co_await m_tokens.getRefreshToken();
        if (!self)
            co_return;
        const bool hasAccess = access && !access->isEmpty();
        const bool hasRefresh = refresh && !refresh->isEmpty();
        if (!hasAccess && !hasRefresh) {
            end = End::NoTokens;
        } else {
            // renewal starts as Renewed, so an existing access token goes straight to getMe.
            // renewTokens is called only when there is no access token.
            ApiClient::Renewal renewal = ApiClient::Renewal::Renewed;
            if (!hasAccess)
                renewal = co_await m_authApi.renewTokens();
            if (!self)
                co_return;
            if (renewal == ApiClient::Renewal::Renewed) {
                me = co_await m_profileApi.getMe();
                end = End::SignedIn;
            } else {
                end = renewal == ApiClient::Renewal::Unanswered ? End::Unanswered : End::Refused;
            }
        }
    } catch (const std::exception& e) {
        qCDebug(lcSession) << "restoring the session failed:" << e.what();
        // Failures that isPassingFailure accepts count as Unanswered and keep the stored tokens.
        // Other exceptions, including the non-standard ones caught below, stay Refused and clear
        // them.
        end = isPassingFailure(std::current_exception()) ? End::Unanswered : End::Refused;
    } catch (...) {
        qCDebug(lcSession) << "restoring the session failed";
    }
    if (!self)
        co_return;
    if (!_stillApplies(mark)) {
        _restoreOvertaken();
        co_return;
    }

    switch (end) {
    case End::SignedIn:
        _setAuthenticated(me->profile, me->isAdmin);
        co_return;
    case End::NoTokens:
        co_await _setUnauthenticated(false);
        co_return;
    case End::Unanswered:
        qCDebug(lcSession) << "the service did not answer; the stored sign-in is kept";
        // keepUnchecked leaves m_restoreInterrupted set, which is the flag retryRestore and
        // connectivity changes look for.
        _dropSession(/*keepUnchecked=*/true);
        // The monitor announces changes only once asked.
        if (m_connectivity)
            m_connectivity->checkConnectivity();
        co_return;
    case End::Refused:
        break;
    }
    try {
        co_await _setUnauthenticated(true);
    } catch (...) {
        // The store refused to clear; still leave the undecided state so the window is not held.
        if (self)
            _dropSession();
    }
}

void SessionController::_restoreOvertaken() {
    // A sign-in, a sign-out or a clear came in between: what this check found is about a pair that is
    // gone. Only an undecided start is decided; the pair stored now is left to whoever stored it.
    qCDebug(lcSession) << "the check of the stored sign-in was overtaken";
    if (m_status == Status::Unknown) {
        _dropSession();
    } else if (m_restoreInterrupted) {
        m_restoreInterrupted = false;
        emit changed();
    }
}

void SessionController::_onConnectivityChanged(const QList<ConnectionKind>& kinds) {
    // A list of exactly None means offline, so a retry cannot help. An empty list (nothing known)
    // or any real connection starts a retry or schedules one.
    if (kinds == QList<ConnectionKind>{ConnectionKind::None})
        return;
    if (m_pendingRestore)
        m_checkAgain = true;
    else if (m_restoreInterrupted)
        restoreSession(); // runs on by itself
}

QCoro::Task<> SessionController::markLoggedIn() {
    co_await refreshMe();
}

QCoro::Task<> SessionController::refreshMe() {
    QPointer<SessionController> self(this);
    const Mark mark = _mark();
    const MeSnapshot me = co_await m_profileApi.getMe();
    if (!self)
        co_return;
    if (_stillApplies(mark))
        _setAuthenticated(me.profile, me.isAdmin);
    else
        qCDebug(lcSession) << "a late profile answer was dropped";
}

QCoro::Task<> SessionController::updateEmail(std::optional<QString> email) {
    QPointer<SessionController> self(this);
    const Mark mark = _mark();
    ClientProfile profile = co_await m_profileApi.updateProfile(std::move(email));
    if (!self)
        co_return;
    // Only the signed-in session that asked may take the answer.
    if (mark.signedIn && _stillApplies(mark))
        _setAuthenticated(std::move(profile), m_isAdmin);
    else
        qCDebug(lcSession) << "a late e-mail change answer was dropped";
}

// Concurrent calls share one future. The sign-out counter rises at once, so any check or profile
// answer in flight fails _stillApplies from here on.
QFuture<void> SessionController::logout() {
    if (m_pendingLogout)
        return *m_pendingLogout;
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> completion = promise->future();
    m_pendingLogout = completion;
    ++m_signOuts;
    m_isLoggingOut = true;
    emit changed();
    _runLogout(std::move(promise)); // runs on by itself; the completion reports its end
    return completion;
}

QCoro::Task<> SessionController::_runLogout(std::shared_ptr<QPromise<void>> promise) {
    QPointer<SessionController> self(this);
    std::exception_ptr failure;
    try {
        // If the service logout throws, the local sign-out is skipped and the exception goes into
        // the future. The controller still leaves the logging-out state.
        co_await m_authApi.logout();
        if (self)
            co_await _setUnauthenticated(false);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        promise->setException(failure);
    // finish() runs even when the controller is gone, so callers waiting on the future are
    // released.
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
    m_restoreInterrupted = false;
    emit changed();
}

// Tokens are cleared before the state drops. If clearing throws, the exception propagates and the
// drop is skipped.
QCoro::Task<> SessionController::_setUnauthenticated(bool clearTokens) {
    if (clearTokens) {
        QPointer<SessionController> self(this);
        co_await m_tokens.clear();
        if (!self)
            co_return;
    }
    _dropSession();
}

// With keepUnchecked true the controller is signed out (no profile, Unauthenticated), while the
// stored tokens still await a retry.
void SessionController::_dropSession(bool keepUnchecked) {
    m_profile.reset();
    m_isAdmin = false;
    m_status = Status::Unauthenticated;
    m_restoreInterrupted = keepUnchecked;
    emit changed();
}

} // namespace zorvan
