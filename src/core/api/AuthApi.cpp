/*
 * Sends the sign-in, code and sign-out requests through ApiClient, each marked skipAuthRefresh,
 * and stores the token pair that a sign-in answer carries. Each of the three sign-in calls builds
 * its own body, then _signIn adds the device fields, posts it and hands the answer to
 * _saveTokensFromLoginResponse. That method reads the pair with tokensFromLoginAnswer before
 * saving, so a malformed answer throws before anything is stored. Renewal is passed on to the
 * client, so it stays the one shared with the client's 401 handling.
 */
#include "core/api/AuthApi.h"

#include "core/api/ApiClient.h"
#include "core/api/ApiError.h"
#include "core/json/JsonReader.h"
#include "core/storage/TokenStorage.h"

namespace zorvan {

namespace {
QString normalisedEmail(const QString& email) {
    return email.trimmed().toLower();
}
} // namespace

AuthApi::AuthApi(ApiClient& client, TokenStorage& tokens) : m_client(client), m_tokens(tokens) {}

QCoro::Task<bool> AuthApi::refreshTokens() {
    co_return co_await m_client.refreshTokens();
}

QCoro::Task<ApiClient::Renewal> AuthApi::renewTokens() {
    co_return co_await m_client.renewTokens();
}

QCoro::Task<> AuthApi::logout() {
    try {
        // A failure of the token read is caught by the same handler, so clear() is still reached.
        const auto refreshToken = co_await m_tokens.getRefreshToken();
        if (refreshToken && !refreshToken->isEmpty()) {
            Json body = Json::object();
            body["refresh_token"] = toStd(*refreshToken);
            co_await m_client.post(QStringLiteral("/app/auth/logout"), std::move(body),
                                   RequestOptions::skipAuthRefresh());
        }
    } catch (...) {
        // Signing out must not depend on the service being reachable.
    }
    // Outside the try, so a failure of clearing is the only one the caller sees.
    co_await m_tokens.clear();
}

QCoro::Task<std::optional<qint64>> AuthApi::requestEmailCode(QString email) {
    Json body = Json::object();
    body["email"] = toStd(normalisedEmail(email));
    const Json answer = co_await m_client.post(QStringLiteral("/app/auth/request-email-code"),
                                               std::move(body), RequestOptions::skipAuthRefresh());
    co_return cooldownFromAnswer(answer);
}

std::optional<qint64> AuthApi::cooldownFromAnswer(const Json& answer) {
    if (!answer.is_object())
        return std::nullopt;
    const auto it = answer.find("cooldown_seconds");
    // A missing key or a non-number, e.g. the string "60", gives nothing rather than a ParseError.
    if (it == answer.end() || !it->is_number())
        return std::nullopt;
    return JsonReader::truncate(*it, "request-email-code", "cooldown_seconds");
}

QCoro::Task<> AuthApi::verifyEmailCode(QString email, QString code, DeviceIdentity device) {
    Json body = Json::object();
    body["email"] = toStd(normalisedEmail(email));
    // The code is trimmed but, unlike the email, keeps its case.
    body["code"] = toStd(code.trimmed());
    co_await _signIn(QStringLiteral("/app/auth/verify-email-code"), std::move(body), device);
}

QCoro::Task<> AuthApi::loginByCode(QString code, DeviceIdentity device) {
    Json body = Json::object();
    body["code"] = toStd(code.trimmed());
    co_await _signIn(QStringLiteral("/app/auth/login-by-code"), std::move(body), device);
}

QCoro::Task<> AuthApi::loginWithGoogle(QString idToken, DeviceIdentity device) {
    Json body = Json::object();
    body["credential"] = toStd(idToken);
    co_await _signIn(QStringLiteral("/app/auth/google"), std::move(body), device);
}

QCoro::Task<> AuthApi::_signIn(QString path, Json body, DeviceIdentity device) {
    // The device fields are set last, so they overwrite any keys of the same name already in the
    // body.
    body["device_uid"] = toStd(device.deviceUid);
    body["platform"] = toStd(device.platform);
    body["device_name"] = toStd(device.deviceName);
    body["app_version"] = toStd(device.appVersion);
    body["os_version"] = toStd(device.osVersion);
    const Json answer =
        co_await m_client.post(std::move(path), std::move(body), RequestOptions::skipAuthRefresh());
    // Reached only when the post succeeded, so an HttpError leaves token storage untouched.
    co_await _saveTokensFromLoginResponse(answer);
}

QCoro::Task<> AuthApi::_saveTokensFromLoginResponse(Json response) {
    auto pair = tokensFromLoginAnswer(response);
    co_await m_tokens.saveTokens(std::move(pair.first), std::move(pair.second));
}

std::pair<QString, QString> AuthApi::tokensFromLoginAnswer(const Json& response) {
    // A missing or non-object "tokens" fails here with ParseError; a missing token inside it is
    // reported below as a StateError.
    const Json tokens = JsonReader(response, "login").requiredObject("tokens");
    const JsonReader r(tokens, "tokens");
    const auto access = r.optText("access_token");
    const auto refresh = r.optText("refresh_token");
    if (!access || !refresh) {
        // The message names each token only as ok or null, e.g. "access=ok, refresh=null", so no
        // token value enters it.
        const auto state = [](const std::optional<QString>& token) {
            return token ? QStringLiteral("ok") : QStringLiteral("null");
        };
        throw StateError(QStringLiteral("Сервер вернул неполные токены: access=%1, refresh=%2")
                             .arg(state(access), state(refresh)));
    }
    return {*access, *refresh};
}

} // namespace zorvan
