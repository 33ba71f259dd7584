/*
 * Keeps the in-memory sign-in state in four hash tables: e-mail codes keyed by lower-cased
 * address, Telegram codes keyed by the code itself, and access and refresh tokens keyed by the
 * token string. Each token maps to a Grant, the client and session pair that revokeSession and
 * issue use to find every token of one session. Codes are checked against kCodeLifetimeSecs by
 * comparing their issue time with the caller's `now`. Refresh tokens have no expiry; they leave
 * the table only when taken, revoked or cleared.
 */
#include "AuthState.h"

#include <QRandomGenerator>

namespace zorvan::demo {

namespace {
bool sameSession(const AuthState::Grant& g, qint64 clientId, int sessionId) {
    return g.clientId == clientId && g.sessionId == sessionId;
}
} // namespace

// 32 random bytes are written as 8 quint32 words. Base64url without padding turns them into 43
// characters, so an access token is "zat_" plus 43 characters, 47 in all.
QString AuthState::randomToken(const char* prefix) {
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return QString::fromLatin1(prefix) + QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding |
                                                                            QByteArray::OmitTrailingEquals));
}

// bounded(1000000) yields 0 to 999999, zero-padded to six digits, so 42 becomes "000042". The
// insert replaces any earlier code for the address, which kills the old code and restarts the
// cooldown from `now`.
QString AuthState::issueEmailCode(const QString& email, const QDateTime& now) {
    const QString code =
        QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10, QLatin1Char('0'));
    m_emailCodes.insert(email.toLower(), EmailCode{code, now, false});
    return code;
}

bool AuthState::consumeEmailCode(const QString& email, const QString& code, const QDateTime& now) {
    auto it = m_emailCodes.find(email.toLower());
    // Rejects an unknown address, a used or different code, or one whose age has reached the
    // lifetime. With a 600-second lifetime, a code issued 600 seconds ago already fails.
    if (it == m_emailCodes.end() || it->used || it->code != code ||
        it->issuedAt.secsTo(now) >= kCodeLifetimeSecs)
        return false;
    // The code is marked used rather than removed, so lastEmailCode still returns it and
    // cooldownRemaining still counts from its issue time.
    it->used = true;
    return true;
}

QString AuthState::lastEmailCode(const QString& email) const {
    // For an unknown address value() gives a default EmailCode, so the result is an empty string.
    return m_emailCodes.value(email.toLower()).code;
}

int AuthState::cooldownRemaining(const QString& email, const QDateTime& now) const {
    auto it = m_emailCodes.constFind(email.toLower());
    if (it == m_emailCodes.constEnd())
        return 0;
    // With a 60-second cooldown and a code issued 45 seconds ago, 15 is left. Once the difference
    // is zero or negative, 0 is returned.
    const qint64 left = cooldownSeconds - it->issuedAt.secsTo(now);
    return left > 0 ? int(left) : 0;
}

QString AuthState::issueTelegramCode(qint64 clientId, const QDateTime& now) {
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString code;
    // Draws again while the code is still in the table. Unconsumed codes stay there even after
    // they expire, so they keep blocking reuse.
    do {
        code.clear();
        for (int i = 0; i < 6; ++i)
            code += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof(alphabet) - 1))]);
    } while (m_telegramCodes.contains(code));
    m_telegramCodes.insert(code, TelegramCode{clientId, now});
    return code;
}

std::optional<qint64> AuthState::consumeTelegramCode(const QString& code, const QDateTime& now) {
    auto it = m_telegramCodes.find(code);
    if (it == m_telegramCodes.end())
        return std::nullopt;
    // The entry is copied and erased before the age check, so an expired code is used up as well
    // and cannot be tried again.
    const TelegramCode entry = *it;
    m_telegramCodes.erase(it);
    if (entry.issuedAt.secsTo(now) >= kCodeLifetimeSecs)
        return std::nullopt;
    return entry.clientId;
}

TokenPair AuthState::issue(qint64 clientId, int sessionId, const QDateTime& now) {
    // Revoking first removes every earlier access and refresh token of this client and session
    // before the new pair is stored.
    revokeSession(clientId, sessionId);
    TokenPair pair{randomToken("zat_"), randomToken("zrt_")};
    m_access.insert(pair.accessToken, AccessEntry{{clientId, sessionId}, now.addSecs(accessTtlSeconds)});
    m_refresh.insert(pair.refreshToken, Grant{clientId, sessionId});
    return pair;
}

AuthState::AccessCheck AuthState::checkAccess(const QString& accessToken, const QDateTime& now,
                                              Grant* grant) const {
    auto it = m_access.constFind(accessToken);
    if (it == m_access.constEnd())
        return AccessCheck::Missing;
    // At exactly the expiry time the token already counts as Expired. Expired is kept apart from
    // Missing, which means an unknown or revoked token.
    if (it->expiresAt <= now)
        return AccessCheck::Expired;
    if (grant)
        *grant = it->grant;
    return AccessCheck::Valid;
}

// Removes the token and hands back only its grant. A new pair comes from a separate call to issue.
std::optional<AuthState::Grant> AuthState::takeRefreshToken(const QString& refreshToken) {
    auto it = m_refresh.find(refreshToken);
    if (it == m_refresh.end())
        return std::nullopt;
    const Grant grant = *it;
    m_refresh.erase(it);
    return grant;
}

std::optional<AuthState::Grant> AuthState::peekRefreshToken(const QString& refreshToken) const {
    auto it = m_refresh.constFind(refreshToken);
    if (it == m_refresh.constEnd())
        return std::nullopt;
    return *it;
}

void AuthState::revokeSession(qint64 clientId, int sessionId) {
    // QHash::removeIf passes an iterator, so the grant is reached through value().
    m_access.removeIf([&](auto it) { return sameSession(it.value().grant, clientId, sessionId); });
    m_refresh.removeIf([&](auto it) { return sameSession(it.value(), clientId, sessionId); });
}

void AuthState::expireAccessTokens(const QDateTime& now) {
    // std::min keeps any earlier expiry, and moves later ones to `now`. Entries stay in the table,
    // so checkAccess then reports Expired rather than Missing.
    for (AccessEntry& e : m_access)
        e.expiresAt = std::min(e.expiresAt, now);
}

// Only the tables are emptied; accessTtlSeconds and cooldownSeconds keep their current values.
void AuthState::clear() {
    m_access.clear();
    m_refresh.clear();
    m_emailCodes.clear();
    m_telegramCodes.clear();
}

} // namespace zorvan::demo
