/*
 * Keeps the access/refresh pair in a SecretStore as one JSON entry, and reads the two older
 * separate entries only when that entry is missing or unreadable. Every save goes through
 * _writePair, which advances generation() before its first await; saveTokens and clear also
 * advance signInGeneration(). Reads go through _readTokens, so each getter reads the whole pair
 * and hands back one half.
 */
#include "core/storage/TokenStorage.h"

#include "core/json/Json.h"

namespace zorvan {

namespace {
// The pair in "auth_tokens_v2" when it is an object with both "a" and "r" as strings.
std::optional<std::pair<QString, QString>> decodePair(const QString& text) {
    // With exceptions turned off, text that is not JSON comes back as a discarded value instead of
    // throwing, and the next check turns that into nothing.
    const QByteArray utf8 = text.toUtf8();
    const Json json = Json::parse(utf8.begin(), utf8.end(), nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded() || !json.is_object())
        return std::nullopt;
    const auto a = json.find("a");
    const auto r = json.find("r");
    // Missing keys or non-string values, e.g. {"a": 1, "r": "x"}, reject the whole pair rather
    // than giving back one half.
    if (a == json.end() || r == json.end() || !a->is_string() || !r->is_string())
        return std::nullopt;
    return std::pair{toQString(a->get_ref<const std::string&>()),
                     toQString(r->get_ref<const std::string&>())};
}
} // namespace

TokenStorage::TokenStorage(SecretStore& store) : m_store(store) {}

QCoro::Task<> TokenStorage::saveTokens(QString accessToken, QString refreshToken) {
    // Advanced before the write's first suspension, so a renewal in flight sees the new sign-in
    // while the write is still pending.
    ++m_signInGeneration;
    co_await _writePair(std::move(accessToken), std::move(refreshToken));
}

QCoro::Task<> TokenStorage::saveRenewedTokens(QString accessToken, QString refreshToken) {
    co_await _writePair(std::move(accessToken), std::move(refreshToken));
}

QCoro::Task<> TokenStorage::_writePair(QString accessToken, QString refreshToken) {
    // Counts every write, from a sign-in or a renewal, before anything is awaited.
    ++m_generation;
    Json pair = Json::object();
    pair["a"] = toStd(accessToken);
    pair["r"] = toStd(refreshToken);
    co_await m_store.write(QString::fromLatin1(pairKey), toQString(pair.dump()));
}

QCoro::Task<std::optional<QString>> TokenStorage::getAccessToken() {
    const auto pair = co_await _readTokens();
    co_return pair ? std::optional<QString>(pair->access) : std::nullopt;
}

QCoro::Task<std::optional<QString>> TokenStorage::getRefreshToken() {
    const auto pair = co_await _readTokens();
    co_return pair ? std::optional<QString>(pair->refresh) : std::nullopt;
}

QCoro::Task<> TokenStorage::clear() {
    ++m_generation;
    // Both counters move before any removal starts, so work that checks them stops treating the
    // old pair as current at once.
    ++m_signInGeneration;
    // Tasks start eagerly: the three deletions run side by side.
    QCoro::Task<> removals[] = {m_store.remove(QString::fromLatin1(pairKey)),
                                m_store.remove(QString::fromLatin1(legacyAccessKey)),
                                m_store.remove(QString::fromLatin1(legacyRefreshKey))};
    std::exception_ptr firstFailure;
    for (auto& removal : removals) {
        try {
            co_await removal;
        } catch (...) {
            if (!firstFailure)
                firstFailure = std::current_exception();
        }
    }
    if (firstFailure)
        std::rethrow_exception(firstFailure);
}

QCoro::Task<std::optional<TokenStorage::Pair>> TokenStorage::_readTokens() {
    // A damaged current entry is not an error: it falls back to the older entries.
    if (const auto stored = co_await m_store.read(QString::fromLatin1(pairKey))) {
        if (auto pair = decodePair(*stored))
            co_return Pair{std::move(pair->first), std::move(pair->second)};
    }
    // A pair is formed only when both older entries exist; either one alone reads as no tokens.
    const auto access = co_await m_store.read(QString::fromLatin1(legacyAccessKey));
    const auto refresh = co_await m_store.read(QString::fromLatin1(legacyRefreshKey));
    if (access && refresh)
        co_return Pair{*access, *refresh};
    co_return std::nullopt;
}

} // namespace zorvan
