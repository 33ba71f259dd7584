#pragma once

#include "core/models/ClientProfile.h"

#include <QCoroTask>
#include <QFuture>
#include <QObject>
#include <QPromise>

#include <memory>
#include <optional>

namespace zorvan {

class AuthApi;
class ProfileApi;
class TokenStorage;

// Who is signed in. Listeners (the router, the connection controller, pages) hear `changed` after
// every change of status, profile, administrator flag or isLoggingOut.
class SessionController : public QObject {
    Q_OBJECT
    Q_PROPERTY(Status status READ status NOTIFY changed)
    Q_PROPERTY(bool isAuthenticated READ isAuthenticated NOTIFY changed)
    Q_PROPERTY(bool isAdmin READ isAdmin NOTIFY changed)
    Q_PROPERTY(bool isLoggingOut READ isLoggingOut NOTIFY changed)
    Q_PROPERTY(bool hasProfile READ hasProfile NOTIFY changed)
    Q_PROPERTY(zorvan::ClientProfile profile READ profileValue NOTIFY changed)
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

    // Ends in Authenticated or Unauthenticated (tokens cleared on any failure); never fails to its caller.
    QCoro::Task<> restoreSession();
    // After a sign-in stored the tokens; the same as refreshMe.
    QCoro::Task<> markLoggedIn();
    // Failures go to the caller and change nothing.
    QCoro::Task<> refreshMe();
    QCoro::Task<> updateEmail(std::optional<QString> email);
    // Shared: a second call while one runs gets the same completion. Fails only when clearing the
    // stored tokens fails.
    QFuture<void> logout();

signals:
    void changed();

private:
    void _setAuthenticated(ClientProfile profile, bool isAdmin);
    QCoro::Task<> _setUnauthenticated(bool clearTokens = false);
    void _dropSession();
    QCoro::Task<> _runLogout(std::shared_ptr<QPromise<void>> promise);

    TokenStorage& m_tokens;
    ProfileApi& m_profileApi;
    AuthApi& m_authApi;
    Status m_status = Status::Unknown;
    std::optional<ClientProfile> m_profile;
    bool m_isAdmin = false;
    bool m_isLoggingOut = false;
    std::optional<QFuture<void>> m_pendingLogout;
};

} // namespace zorvan
