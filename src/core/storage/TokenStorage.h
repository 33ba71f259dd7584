#pragma once

#include "core/storage/SecretStore.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace zorvan {

// The token pair in the secret store: "auth_tokens_v2" = {"a": access, "r": refresh}; the older
// "access_token" / "refresh_token" entries are read as a fallback and deleted on clear.
// Store failures surface as StorageError.
class TokenStorage {
public:
    static constexpr const char* pairKey = "auth_tokens_v2";
    static constexpr const char* legacyAccessKey = "access_token";
    static constexpr const char* legacyRefreshKey = "refresh_token";

    explicit TokenStorage(SecretStore& store);

    // Writes only "auth_tokens_v2"; the older entries stay as they are.
    QCoro::Task<> saveTokens(QString accessToken, QString refreshToken);
    // Moves on as soon as a save or a clear is called. Work that began under an older generation (a
    // token renewal that waited for the service) must not touch the pair any more: the person signed
    // out or in meanwhile. The secret store applies operations in the order they start, so a clear
    // called after a save also takes effect after it.
    quint64 generation() const { return m_generation; }
    // Nothing when there is no pair; an empty string can come back (callers treat it as missing).
    QCoro::Task<std::optional<QString>> getAccessToken();
    QCoro::Task<std::optional<QString>> getRefreshToken();
    // Deletes all three entries: started together, awaited together; the first failure is rethrown
    // after all three have finished.
    QCoro::Task<> clear();

    SecretStore& secretStore() const { return m_store; }

private:
    struct Pair {
        QString access;
        QString refresh;
    };
    QCoro::Task<std::optional<Pair>> _readTokens();

    SecretStore& m_store;
    quint64 m_generation = 0;
};

} // namespace zorvan
