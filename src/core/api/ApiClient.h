#pragma once

#include "core/json/Json.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QUrlQuery>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QNetworkAccessManager;

namespace zorvan {

class HttpError;
class TokenStorage;

// Per-request values: query parameters and the extras the interceptors read
// ("skipAuthRefresh", "retryAfterRefresh").
struct RequestOptions {
    static constexpr const char* skipAuthRefreshKey = "skipAuthRefresh";
    static constexpr const char* retryAfterRefreshKey = "retryAfterRefresh";

    QUrlQuery query;
    QVariantMap extras;
    // The caller ignores the answer: any 2xx is a success, whatever its body (the result is null).
    bool answerIgnored = false;
    // The caller reads the body of a 2xx answer itself, from its bytes, in place of the usual decode
    // into a JSON tree (the result is then null); it returns false for bytes that are not JSON, which
    // fail the request as an undecodable body does. Error answers are decoded as ever, and the 401
    // handling is unchanged: the reader sees only the body of the answer that the caller gets.
    std::function<bool(const QByteArray& body)> bodyReader;

    static RequestOptions skipAuthRefresh();
    static RequestOptions ignoringAnswer();
    bool flag(const char* key) const { return extras.value(QLatin1String(key)).toBool(); }
};

struct ApiTimeouts {
    // Until the request has been written (the connection is up) or anything has been received.
    std::chrono::milliseconds connect{15000};
    // Longest pause without data moving, while sending and while receiving.
    std::chrono::milliseconds send{20000};
    std::chrono::milliseconds receive{20000};
};

// The one HTTP client of the program. The main client adds the bearer token to every request and,
// on a 401, waits for one shared token renewal and repeats the request once. The renewal itself goes
// through a second client without interceptors. Answers are decoded JSON (null for an empty body);
// failures throw HttpError (or ParseError for a 2xx answer that is not JSON, unless the request
// says that its answer is ignored).
class ApiClient : public QObject {
    Q_OBJECT
public:
    static constexpr const char* refreshPath = "/app/auth/refresh";

    // `baseUrl` is an origin (scheme, host, optional port); every path begins with "/".
    ApiClient(TokenStorage& tokens, QUrl baseUrl, ApiTimeouts timeouts = {}, QObject* parent = nullptr);
    ~ApiClient() override;

    QCoro::Task<Json> get(QString path, RequestOptions options = {});
    QCoro::Task<Json> post(QString path, std::optional<Json> body = std::nullopt,
                           RequestOptions options = {});
    QCoro::Task<Json> patch(QString path, std::optional<Json> body = std::nullopt,
                            RequestOptions options = {});

    // How a token renewal ended.
    enum class Renewal {
        Renewed,    // a new pair is stored
        Refused,    // the service refused it, its answer was unusable, or there was no refresh token:
                    // the stored pair is cleared
        Unanswered, // no answer, or a 5xx: the stored pair stays for a later attempt
        Overtaken,  // the pair was saved or cleared meanwhile (a sign-out): nothing stored or cleared
    };
    Q_ENUM(Renewal)

    // Renews the token pair. Concurrent callers share one renewal and its outcome. Only a failure of
    // the clearing itself reaches the caller that started the renewal (the others get Refused). A
    // request whose 401 waited for a renewal without an answer fails with that renewal's failure.
    QCoro::Task<Renewal> renewTokens();
    // renewTokens() as a flag: true when a new pair was stored.
    QCoro::Task<bool> refreshTokens();

    // The new pair of a renewal answer when both tokens are non-empty strings; nothing when one is
    // missing or empty; ParseError for an answer of the wrong shape.
    static std::optional<std::pair<QString, QString>> renewedTokensFromAnswer(const Json& answer);

    const QUrl& baseUrl() const { return m_baseUrl; }
    const ApiTimeouts& timeouts() const { return m_timeouts; }
    TokenStorage& tokenStorage() const { return m_tokens; }

private:
    struct Request;
    struct Private;
    struct RenewalResult;

    QCoro::Task<Json> _send(Request request);
    QCoro::Task<> _applyBearer(Request& request);
    static bool _shouldAttemptRefresh(const HttpError& failure, const Request& request);
    QCoro::Task<Json> _perform(QNetworkAccessManager& client, Request request);
    QCoro::Task<RenewalResult> _sharedRenewal();
    QCoro::Task<RenewalResult> _renew();

    TokenStorage& m_tokens;
    QUrl m_baseUrl;
    ApiTimeouts m_timeouts;
    std::unique_ptr<Private> d;
};

} // namespace zorvan
