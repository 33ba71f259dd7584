#pragma once

#include "core/storage/SecretStore.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace zorvan {

// The token pair in the secret store: "auth_tokens_v2" = {"a": access, "r": refresh}; the older
// "access_token" / "refresh_token" entries are read as a fallback and deleted on clear.
class TokenStorage {
public:
    explicit TokenStorage(SecretStore& store);

    QCoro::Task<> saveTokens(QString accessToken, QString refreshToken);
    QCoro::Task<std::optional<QString>> getAccessToken();
    QCoro::Task<std::optional<QString>> getRefreshToken();
    QCoro::Task<> clear();

    SecretStore& secretStore() const { return m_store; }

private:
    struct Pair {
        QString access;
        QString refresh;
    };
    QCoro::Task<std::optional<Pair>> _readTokens();

    SecretStore& m_store;
};

} // namespace zorvan
