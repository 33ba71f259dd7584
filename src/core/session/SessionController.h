#pragma once

#include "core/models/ClientProfile.h"
#include "core/platform/ConnectivityMonitor.h"
#include "core/utils/SharedCompletion.h"

#include <QCoroTask>
#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QPromise>

#include <memory>
#include <optional>

namespace zorvan {

class AuthApi;
class ProfileApi;
class TokenStorage;

// Who is signed in. Listeners (the router, the connection controller, pages) hear `changed` after
// every change of status, profile, administrator flag, isLoggingOut or restoreInterrupted.
//
// A stored sign-in is dropped only when the service refuses it (a 4xx, an unreadable answer). When the
// service cannot be reached (no answer, a 5xx), the start ends signed out with the pair kept and
// restoreInterrupted set: the sign-in page offers to check again, and so does a change of connectivity.
class SessionController : public QObject {
    Q_OBJECT
    Q_PROPERTY(Status status READ status NOTIFY changed)
    Q_PROPERTY(bool isAuthenticated READ isAuthenticated NOTIFY changed)
    Q_PROPERTY(bool isAdmin READ isAdmin NOTIFY changed)
    Q_PROPERTY(bool isLoggingOut READ isLoggingOut NOTIFY changed)
    Q_PROPERTY(bool hasProfile READ hasProfile NOTIFY changed)
    Q_PROPERTY(zorvan::ClientProfile profile READ profileValue NOTIFY changed)
    Q_PROPERTY(bool restoreInterrupted READ restoreInterrupted NOTIFY changed)
    Q_PROPERTY(bool isRestoring READ isRestoring NOTIFY restoringChanged)
public:
    enum class Status { Unknown, Authenticated, Unauthenticated };
    Q_ENUM(Status)

    SessionController(TokenStorage& tokens, ProfileApi& profileApi, AuthApi& authApi,
                      QObject* parent = nullptr);
    ~SessionController() override;

    Status status() const { return m_status; }
    bool isAuthenticated() const { return m_status == Status::Authenticated; }
    const std::optional<ClientProfile>& profile() const { return m_profile; }
    ClientProfile profileValue() const { return m_profile.value_or(ClientProfile{}); }
    bool hasProfile() const { return m_profile.has_value(); }
    std::optional<qint64> clientId() const;
    bool isAdmin() const { return m_isAdmin; }
    bool isLoggingOut() const { return m_isLoggingOut; }
    // The last check of the stored sign-in got no answer from the service; the pair is kept, unchecked.
    bool restoreInterrupted() const { return m_restoreInterrupted; }
    // A check of the stored sign-in is under way.
    bool isRestoring() const { return m_pendingRestore.has_value(); }

    // Announces its changes from now on; a check that got no answer is repeated when connectivity
    // comes back. Not owned.
    void setConnectivityMonitor(ConnectivityMonitor* monitor);

    // Ends in Authenticated or Unauthenticated; never fails to its caller. The stored tokens are cleared
    // when the service refuses them, and kept (restoreInterrupted) when it cannot be reached. One at a
    // time: a call while one runs waits for that one.
    QCoro::Task<> restoreSession();
    // restoreSession again, only while restoreInterrupted (or while a check runs: waits for it).
    QCoro::Task<> retryRestore();
    // After a sign-in stored the tokens; the same as refreshMe.
    QCoro::Task<> markLoggedIn();
    // Failures go to the caller and change nothing. An answer that arrives after a sign-out, a clear of
    // the tokens, a new sign-in or (for a session that was signed in) a change of client is dropped.
    QCoro::Task<> refreshMe();
    QCoro::Task<> updateEmail(std::optional<QString> email);
    // Shared: a second call while one runs gets the same completion. Fails only when clearing the
    // stored tokens fails.
    QFuture<void> logout();

signals:
    void changed();
    void restoringChanged();

private:
    // The session a request began in, to tell whether its answer still belongs to the session now.
    struct Mark {
        quint64 signIn = 0;   // TokenStorage::signInGeneration
        quint64 signOuts = 0; // sign-outs started
        bool signedIn = false;
        std::optional<qint64> client;
    };
    Mark _mark() const;
    bool _stillApplies(const Mark& mark) const;

    QCoro::Task<> _restore();
    void _restoreOvertaken();
    void _onConnectivityChanged(const QList<zorvan::ConnectionKind>& kinds);
    void _setAuthenticated(ClientProfile profile, bool isAdmin);
    QCoro::Task<> _setUnauthenticated(bool clearTokens = false);
    void _dropSession(bool keepUnchecked = false);
    QCoro::Task<> _runLogout(std::shared_ptr<QPromise<void>> promise);

    TokenStorage& m_tokens;
    ProfileApi& m_profileApi;
    AuthApi& m_authApi;
    Status m_status = Status::Unknown;
    std::optional<ClientProfile> m_profile;
    bool m_isAdmin = false;
    bool m_isLoggingOut = false;
    std::optional<QFuture<void>> m_pendingLogout;
    quint64 m_signOuts = 0;
    bool m_restoreInterrupted = false;
    std::optional<SharedCompletion> m_pendingRestore;
    // Connectivity changed while a check ran: check once more if that one got no answer either.
    bool m_checkAgain = false;
    QPointer<ConnectivityMonitor> m_connectivity;
};

} // namespace zorvan
