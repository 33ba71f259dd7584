#pragma once

#include "TokenPair.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <optional>

namespace zorvan::demo {

// One-time sign-in codes and bearer tokens. Every token belongs to one login session; access tokens
// expire after the configured lifetime, refresh tokens are used once (each renewal rotates the pair).
class AuthState {
public:
    struct Grant {
        qint64 clientId = 0;
        int sessionId = 0;
    };
    enum class AccessCheck { Valid, Missing, Expired };

    // E-mail codes: 6 digits, single use, valid for kCodeLifetimeSecs.
    QString issueEmailCode(const QString& email, const QDateTime& now);
    bool consumeEmailCode(const QString& email, const QString& code, const QDateTime& now);
    QString lastEmailCode(const QString& email) const;
    // Seconds until the address may ask for a new code (0 when it may now).
    int cooldownRemaining(const QString& email, const QDateTime& now) const;

    // Telegram codes: 6 upper-case letters and digits, single use.
    QString issueTelegramCode(qint64 clientId, const QDateTime& now);
    std::optional<qint64> consumeTelegramCode(const QString& code, const QDateTime& now);

    // A fresh pair for the session; every earlier token of that session stops working.
    TokenPair issue(qint64 clientId, int sessionId, const QDateTime& now);
    AccessCheck checkAccess(const QString& accessToken, const QDateTime& now, Grant* grant) const;
    // Uses up the refresh token and gives the session's new pair; nothing for an unknown token.
    std::optional<Grant> takeRefreshToken(const QString& refreshToken);
    std::optional<Grant> peekRefreshToken(const QString& refreshToken) const;
    void revokeSession(qint64 clientId, int sessionId);
    void expireAccessTokens(const QDateTime& now);
    void clear();

    int accessTtlSeconds = 300;
    int cooldownSeconds = 60;
    static constexpr int kCodeLifetimeSecs = 10 * 60;

private:
    struct AccessEntry {
        Grant grant;
        QDateTime expiresAt;
    };
    struct EmailCode {
        QString code;
        QDateTime issuedAt;
        bool used = false;
    };
    struct TelegramCode {
        qint64 clientId = 0;
        QDateTime issuedAt;
    };
    static QString randomToken(const char* prefix);

    QHash<QString, AccessEntry> m_access;
    QHash<QString, Grant> m_refresh;
    QHash<QString, EmailCode> m_emailCodes; // by lower-case address
    QHash<QString, TelegramCode> m_telegramCodes;
};

} // namespace zorvan::demo
