// The stored token pair in all its stored forms: "auth_tokens_v2" and the older "access_token" and
// "refresh_token" entries. Input: up to three parts separated by "--" lines; a part that is exactly
// "<absent>" leaves that entry out.
#include "FuzzInput.h"

#include "core/storage/MemorySecretStore.h"
#include "core/storage/TokenStorage.h"

#include <QCoroTask>

using namespace zorvan;

namespace {
std::optional<QString> entryText(const QByteArray& part) {
    QByteArray text = part;
    text.chop(1); // the line break the split added
    if (text == "<absent>")
        return std::nullopt;
    return QString::fromUtf8(text);
}

// The memory store answers at once, so the coroutine has finished when this returns.
QCoro::Task<> readBoth(TokenStorage& tokens, std::optional<QString>* access, std::optional<QString>* refresh,
                       bool* done) {
    *access = co_await tokens.getAccessToken();
    *refresh = co_await tokens.getRefreshToken();
    *done = true;
}

// The pair the stored entries must give.
std::optional<std::pair<QString, QString>> expected(const std::optional<QString>& pair,
                                                    const std::optional<QString>& access,
                                                    const std::optional<QString>& refresh) {
    if (pair) {
        const QByteArray utf8 = pair->toUtf8();
        const Json json = Json::parse(utf8.begin(), utf8.end(), nullptr, false);
        if (json.is_object() && json.contains("a") && json.contains("r") && json["a"].is_string() &&
            json["r"].is_string())
            return std::pair{toQString(json["a"].get<std::string>()),
                             toQString(json["r"].get<std::string>())};
    }
    if (access && refresh)
        return std::pair{*access, *refresh};
    return std::nullopt;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QList<QByteArray> entries = fuzz::parts(fuzz::bytes(data, size), 3);
    const auto pair = entryText(entries[0]);
    const auto legacyAccess = entryText(entries[1]);
    const auto legacyRefresh = entryText(entries[2]);

    MemorySecretStore store;
    if (pair)
        store.setEntry(QString::fromLatin1(TokenStorage::pairKey), *pair);
    if (legacyAccess)
        store.setEntry(QString::fromLatin1(TokenStorage::legacyAccessKey), *legacyAccess);
    if (legacyRefresh)
        store.setEntry(QString::fromLatin1(TokenStorage::legacyRefreshKey), *legacyRefresh);
    TokenStorage tokens(store);

    std::optional<QString> access, refresh;
    bool done = false;
    readBoth(tokens, &access, &refresh, &done);
    if (!done)
        fuzz::violated("reading from the memory store finishes at once");
    const auto want = expected(pair, legacyAccess, legacyRefresh);
    if (want ? (access != want->first || refresh != want->second) : (access || refresh))
        fuzz::violated("the stored pair, else the older pair, else nothing");
    return 0;
}
