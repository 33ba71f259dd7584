#pragma once

#include "core/api/ApiClient.h"
#include "core/device/DeviceIdentity.h"
#include "core/json/Json.h"

#include <QCoroTask>
#include <QString>

#include <optional>
#include <utility>

namespace zorvan {

class TokenStorage;

// The sign-in endpoints under "/app/auth/", the shared token renewal and sign-out. Every request
// carries "skipAuthRefresh", so a 401 here reaches the caller at once.
class AuthApi {
public:
    AuthApi(ApiClient& client, TokenStorage& tokens);

    // The shared renewal of ApiClient; true when a new pair was stored.
    QCoro::Task<bool> refreshTokens();
    // The same renewal with how it ended (a refusal and no answer differ for the stored pair).
    QCoro::Task<ApiClient::Renewal> renewTokens();
    // Tells the service (only with a stored refresh token; every failure of that request is ignored),
    // then always clears the stored tokens. Only a failure of that clearing reaches the caller.
    QCoro::Task<> logout();

    // The answer's "cooldown_seconds" cut to an integer; nothing when it is absent or not a number.
    QCoro::Task<std::optional<qint64>> requestEmailCode(QString email);
    // Each stores the answer's token pair.
    QCoro::Task<> verifyEmailCode(QString email, QString code, DeviceIdentity device);
    QCoro::Task<> loginByCode(QString code, DeviceIdentity device);
    QCoro::Task<> loginWithGoogle(QString idToken, DeviceIdentity device);

    // The answer readers. The code request's cooldown; the token pair of a sign-in answer (ParseError
    // for the wrong shape, StateError when a token is missing).
    static std::optional<qint64> cooldownFromAnswer(const Json& answer);
    static std::pair<QString, QString> tokensFromLoginAnswer(const Json& answer);

private:
    QCoro::Task<> _signIn(QString path, Json body, DeviceIdentity device);
    // Throws ParseError for a malformed answer and StateError when a token is missing; stores nothing then.
    QCoro::Task<> _saveTokensFromLoginResponse(Json response);

    ApiClient& m_client;
    TokenStorage& m_tokens;
};

} // namespace zorvan
