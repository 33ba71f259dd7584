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

    // Writes only "auth_tokens_v2"; the older entries stay as they are. A sign-in's new pair.
    QCoro::Task<> saveTokens(QString accessToken, QString refreshToken);
    // The same write for the pair a token renewal got: still the same sign-in.
    QCoro::Task<> saveRenewedTokens(QString accessToken, QString refreshToken);
    // Moves on as soon as a save or a clear is called. Work that began under an older generation (a
    // token renewal that waited for the service) must not touch the pair any more: the person signed
    // out or in meanwhile. The secret store applies operations in the order they start, so a clear
    // called after a save also takes effect after it.
    quint64 generation() const { return m_generation; }
    // Moves on when the stored sign-in is replaced or removed: a sign-in's save or a clear, not a
    // renewal's save. An answer to a request that began under an older one belongs to a session that
    // has ended (signed out, or signed in again meanwhile).
    quint64 signInGeneration() const { return m_signInGeneration; }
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
    QCoro::Task<> _writePair(QString accessToken, QString refreshToken);

    SecretStore& m_store;
    quint64 m_generation = 0;
    quint64 m_signInGeneration = 0;
};

} // namespace zorvan
