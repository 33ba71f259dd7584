/*
 * Sends the JSON requests of the API. Each call becomes a Request that gets the stored access
 * token as a bearer header and is performed on the main network manager. That step maps time-outs,
 * missing answers and non-2xx statuses to HttpError, and undecodable bodies to ParseError. A 401
 * starts one token renewal, which every request hitting a 401 meanwhile joins through a pending
 * future; the request is then repeated once with the new token. Renewal runs on its own manager
 * and uses the token storage's generation to ignore results that arrive after the stored tokens
 * changed.
 */
#include "core/api/ApiClient.h"

#include "core/api/ApiError.h"
#include "core/storage/TokenStorage.h"

#include <QCoroFuture>
#include <QCoroNetworkReply>
#include <QFuture>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QPromise>
#include <QTimer>

namespace zorvan {

Q_LOGGING_CATEGORY(lcApi, "zorvan.api")

namespace {
const QByteArray authorizationHeader = QByteArrayLiteral("Authorization");

Json decodeBody(const QByteArray& data, bool* ok) {
    *ok = true;
    // A body of only whitespace is decoded as null, so an empty 2xx answer succeeds. A parse
    // failure is reported through `ok`, not by an exception.
    if (data.trimmed().isEmpty())
        return Json();
    Json json = Json::parse(data.begin(), data.end(), nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) {
        *ok = false;
        return Json();
    }
    return json;
}

// A token of the renewal answer: a string or absent; another type fails the renewal.
std::optional<QString> tokenField(const Json& answer, const char* key) {
    if (!answer.is_object())
        throw ParseError(QStringLiteral("refresh: expected a JSON object"));
    const auto it = answer.find(key);
    if (it == answer.end())
        return std::nullopt;
    if (!it->is_string())
        throw ParseError(QStringLiteral("refresh.%1: expected a string").arg(QLatin1String(key)));
    return toQString(it->get_ref<const std::string&>());
}
} // namespace

RequestOptions RequestOptions::skipAuthRefresh() {
    RequestOptions options;
    // _shouldAttemptRefresh reads this flag back, so a 401 of such a request is thrown without any
    // renewal.
    options.extras.insert(QLatin1String(skipAuthRefreshKey), true);
    return options;
}

RequestOptions RequestOptions::ignoringAnswer() {
    RequestOptions options;
    // With this set, a 2xx body that is not JSON yields a null result instead of a ParseError.
    options.answerIgnored = true;
    return options;
}

// Always named before it is awaited on: GCC 12 destroys temporaries built inside a co_await
// expression twice.
struct ApiClient::Request {
    // The options are taken by value and moved from. Headers start empty and are filled through
    // setHeader.
    Request(QByteArray method, QString path, std::optional<Json> body, RequestOptions options = {})
        : method(std::move(method)), path(std::move(path)), body(std::move(body)),
          query(std::move(options.query)), extras(std::move(options.extras)),
          answerIgnored(options.answerIgnored), bodyReader(std::move(options.bodyReader)) {}

    QByteArray method;
    QString path;
    std::optional<Json> body;
    QUrlQuery query;
    QVariantMap extras;
    QList<std::pair<QByteArray, QByteArray>> headers;
    bool answerIgnored = false;
    std::function<bool(const QByteArray&)> bodyReader;

    void setHeader(const QByteArray& name, const QByteArray& value) {
        // Names are compared without regard to case, so only one header of each name is kept and
        // the newest value wins.
        removeHeader(name);
        headers.append({name, value});
    }
    void removeHeader(const QByteArray& name) {
        headers.removeIf([&](const auto& h) { return h.first.compare(name, Qt::CaseInsensitive) == 0; });
    }
    // An absent key reads as false.
    bool flag(const char* key) const { return extras.value(QLatin1String(key)).toBool(); }
};

// How a renewal ended and, when the service did not answer it, why.
struct ApiClient::RenewalResult {
    Renewal outcome = Renewal::Refused;
    std::optional<HttpError> unanswered;
};

struct ApiClient::Private {
    QNetworkAccessManager* main = nullptr;
    QNetworkAccessManager* renewal = nullptr;
    // Set only while a renewal runs; concurrent callers of _sharedRenewal await this future
    // instead of starting a second renewal.
    std::optional<QFuture<RenewalResult>> pendingRenewal;
};

ApiClient::ApiClient(TokenStorage& tokens, QUrl baseUrl, ApiTimeouts timeouts, QObject* parent)
    : QObject(parent), m_tokens(tokens), m_baseUrl(std::move(baseUrl)), m_timeouts(timeouts),
      d(std::make_unique<Private>()) {
    d->main = new QNetworkAccessManager(this);
    // _renew calls _perform on this manager directly, not _send. The renewal request therefore
    // gets no bearer header and is never itself renewed.
    d->renewal = new QNetworkAccessManager(this);
    // TLS errors are never ignored: no sslErrors handler, so a bad certificate fails the request.
}

ApiClient::~ApiClient() = default;

QCoro::Task<Json> ApiClient::get(QString path, RequestOptions options) {
    Request request("GET", std::move(path), std::nullopt, std::move(options));
    co_return co_await _send(std::move(request));
}

QCoro::Task<Json> ApiClient::post(QString path, std::optional<Json> body, RequestOptions options) {
    Request request("POST", std::move(path), std::move(body), std::move(options));
    co_return co_await _send(std::move(request));
}

QCoro::Task<Json> ApiClient::patch(QString path, std::optional<Json> body, RequestOptions options) {
    Request request("PATCH", std::move(path), std::move(body), std::move(options));
    co_return co_await _send(std::move(request));
}

QCoro::Task<> ApiClient::_applyBearer(Request& request) {
    const auto token = co_await m_tokens.getAccessToken();
    // With no stored token, or an empty one, the request goes out without an Authorization header.
    if (token && !token->isEmpty())
        request.setHeader(authorizationHeader, "Bearer " + token->toUtf8());
}

bool ApiClient::_shouldAttemptRefresh(const HttpError& failure, const Request& request) {
    // hasResponse rules out time-outs and network failures. The retry flag limits each request to
    // one renewal, and the path check keeps the refresh request from renewing itself.
    return failure.hasResponse() && failure.status() == 401 &&
           !request.flag(RequestOptions::skipAuthRefreshKey) &&
           !request.flag(RequestOptions::retryAfterRefreshKey) &&
           !request.path.endsWith(QLatin1String(refreshPath));
}

QCoro::Task<Json> ApiClient::_send(Request request) {
    QPointer<ApiClient> self(this);
    co_await _applyBearer(request);
    // The QPointer turns destruction of the client during an await into an error instead of a use
    // of freed members.
    if (!self)
        throw HttpError(HttpError::Kind::Network, request.method, request.path, 0, Json(), "Client is gone");

    std::optional<HttpError> failure;
    // Only HttpError is caught, so a ParseError from a 2xx answer goes straight to the caller. The
    // failure is copied out because a co_await cannot appear inside a catch handler.
    try {
        co_return co_await _perform(*d->main, request);
    } catch (const HttpError& e) {
        failure = e;
    }
    if (!self || !_shouldAttemptRefresh(*failure, request))
        throw *failure;

    const RenewalResult renewal = co_await _sharedRenewal();
    if (!self)
        throw *failure;
    // The service was out of reach, not refusing the sign-in: say so rather than "unauthorised".
    if (renewal.outcome == Renewal::Unanswered && renewal.unanswered)
        throw *renewal.unanswered;
    // Refused and Overtaken both end with the original 401.
    if (renewal.outcome != Renewal::Renewed)
        throw *failure;

    // This is a copy, so the original request stays untouched.
    Request repetition = request;
    const auto token = co_await m_tokens.getAccessToken();
    if (!self)
        throw *failure;
    // _send applies the bearer again when it starts. The header set here matters mainly when the
    // token is gone: the removal then stops the rejected token from being sent.
    if (token && !token->isEmpty())
        repetition.setHeader(authorizationHeader, "Bearer " + token->toUtf8());
    else
        repetition.removeHeader(authorizationHeader);
    repetition.extras.insert(QLatin1String(RequestOptions::retryAfterRefreshKey), true);

    // The repetition passes both interceptors again; its 401 is not renewed a second time.
    std::optional<HttpError> repetitionFailure;
    try {
        co_return co_await _send(std::move(repetition));
    } catch (const HttpError& e) {
        repetitionFailure = e;
    } catch (...) {
    }
    // If the repetition fails with anything other than an HttpError, the first failure is reported
    // instead.
    throw repetitionFailure ? *repetitionFailure : *failure;
}

QCoro::Task<Json> ApiClient::_perform(QNetworkAccessManager& client, Request request) {
    QUrl url = m_baseUrl;
    QString basePath = url.path();
    while (basePath.endsWith(QLatin1Char('/')))
        basePath.chop(1);
    url.setPath(basePath + request.path);
    // An empty query leaves the URL without "?".
    if (!request.query.isEmpty())
        url.setQuery(request.query);

    QNetworkRequest networkRequest(url);
    networkRequest.setRawHeader("Accept", "application/json");
    for (const auto& [name, value] : request.headers)
        networkRequest.setRawHeader(name, value);
    // One transfer time-out, the larger of the send and receive limits, covers both directions.
    networkRequest.setTransferTimeout(int(std::max(m_timeouts.send, m_timeouts.receive).count()));

    QByteArray payload;
    if (request.body) {
        networkRequest.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        // The body is dumped compactly. Without a body, no Content-Type is set and the payload
        // stays empty.
        payload = QByteArray::fromStdString(request.body->dump());
    }

    // Only GET uses get(); POST and PATCH go through sendCustomRequest with the method as the
    // verb.
    QNetworkReply* reply = request.method == "GET"
                               ? client.get(networkRequest)
                               : client.sendCustomRequest(networkRequest, request.method, payload);

    // The connect phase ends once the request has been written or anything has come back.
    auto connectTimedOut = std::make_shared<bool>(false);
    // Parented to the reply, the timer is deleted with it. Its abort() ends the reply as
    // cancelled.
    auto* connectTimer = new QTimer(reply);
    connectTimer->setSingleShot(true);
    QObject::connect(connectTimer, &QTimer::timeout, reply, [reply, connectTimedOut] {
        *connectTimedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::requestSent, connectTimer, &QTimer::stop);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, connectTimer, &QTimer::stop);
    QObject::connect(reply, &QIODevice::readyRead, connectTimer, &QTimer::stop);
    connectTimer->start(m_timeouts.connect);

    co_await reply;

    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusAttribute.isValid() ? statusAttribute.toInt() : 0;
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    // Everything is read before deleteLater, which deletes the reply only once control returns to
    // the event loop.
    const QByteArray data = reply->readAll();
    reply->deleteLater();

    const QString method = QString::fromLatin1(request.method);
    // Any cancelled operation is reported as a time-out, not only the connect timer's abort.
    const bool timedOut = *connectTimedOut || error == QNetworkReply::OperationCanceledError ||
                          error == QNetworkReply::TimeoutError;
    if (timedOut) {
        qCDebug(lcApi) << method << request.path << "timed out";
        throw HttpError(HttpError::Kind::Timeout, method, request.path, 0, Json(),
                        QStringLiteral("%1 %2: time-out").arg(method, request.path));
    }
    // Status 0 means no HTTP status came back, so this is a network error with no response
    // attached.
    if (status == 0) {
        qCDebug(lcApi) << method << request.path << "failed:" << error;
        throw HttpError(HttpError::Kind::Network, method, request.path, 0, Json(),
                        QStringLiteral("%1 %2: %3").arg(method, request.path, errorText));
    }

    qCDebug(lcApi) << method << request.path << "->" << status;
    const bool success = status >= 200 && status <= 299;
    bool decoded = false;
    // A body that its caller reads itself is not decoded here.
    Json body = success && request.bodyReader ? Json() : decodeBody(data, &decoded);
    if (!success)
        throw HttpError(HttpError::Kind::Status, method, request.path, status, std::move(body),
                        QStringLiteral("%1 %2: HTTP %3").arg(method, request.path, QString::number(status)));
    if (request.bodyReader)
        decoded = request.bodyReader(data);
    if (!decoded && request.answerIgnored)
        co_return Json();
    if (!decoded)
        throw ParseError(QStringLiteral("%1 %2: the answer is not JSON").arg(method, request.path));
    co_return body;
}

QCoro::Task<ApiClient::Renewal> ApiClient::renewTokens() {
    const RenewalResult renewal = co_await _sharedRenewal();
    co_return renewal.outcome;
}

QCoro::Task<ApiClient::RenewalResult> ApiClient::_sharedRenewal() {
    if (d->pendingRenewal) {
        // A waiter copies the future and receives the same outcome as the first caller. An
        // exception from that renewal is not passed on, so waiters then see the default Refused.
        const QFuture<RenewalResult> pending = *d->pendingRenewal;
        co_return co_await pending;
    }

    QPointer<ApiClient> self(this);
    QPromise<RenewalResult> promise;
    // The future is published before the first await, so any 401 arriving meanwhile joins this
    // renewal.
    promise.start();
    d->pendingRenewal = promise.future();

    RenewalResult renewal;
    std::exception_ptr failure;
    try {
        renewal = co_await _renew();
    } catch (...) {
        failure = std::current_exception(); // only the clearing itself can fail here
    }
    // Every waiter gets the result before the pending mark goes, so a later 401 renews afresh.
    promise.addResult(renewal);
    promise.finish();
    // `d` is gone if the client was destroyed during the renewal.
    if (self)
        d->pendingRenewal.reset();
    if (failure)
        std::rethrow_exception(failure);
    co_return renewal;
}

QCoro::Task<bool> ApiClient::refreshTokens() {
    const Renewal renewal = co_await renewTokens();
    co_return renewal == Renewal::Renewed;
}

std::optional<std::pair<QString, QString>> ApiClient::renewedTokensFromAnswer(const Json& answer) {
    auto access = tokenField(answer, "access_token");
    auto refresh = tokenField(answer, "refresh_token");
    // Both tokens must be present and non-empty. For example, an answer with only "access_token"
    // is unusable and leads to the stored pair being cleared. A token of another type throws
    // through tokenField.
    if (!access || access->isEmpty() || !refresh || refresh->isEmpty())
        return std::nullopt;
    return std::pair{std::move(*access), std::move(*refresh)};
}

QCoro::Task<ApiClient::RenewalResult> ApiClient::_renew() {
    QPointer<ApiClient> self(this);
    // A sign-out (or a new sign-in) while the service answers makes this renewal stale: its pair
    // must not be stored, and its failure says nothing about the pair stored now.
    quint64 generation = m_tokens.generation();
    try {
        const auto refreshToken = co_await m_tokens.getRefreshToken();
        if (!self)
            co_return {Renewal::Overtaken};
        // A missing or empty refresh token skips the request and falls through to clearing the
        // stored pair.
        if (refreshToken && !refreshToken->isEmpty()) {
            Json body = Json::object();
            body["refresh_token"] = toStd(*refreshToken);
            Request request("POST", QLatin1String(refreshPath), std::move(body));
            // A 401 or another error status here is a plain HttpError and ends as a refusal below.
            const Json answer = co_await _perform(*d->renewal, std::move(request));
            if (!self)
                co_return {Renewal::Overtaken};
            if (auto pair = renewedTokensFromAnswer(answer)) {
                if (m_tokens.generation() != generation) {
                    qCDebug(lcApi) << "token renewal dropped: the stored tokens changed meanwhile";
                    co_return {Renewal::Overtaken};
                }
                // The save moves the generation on by one; if its write fails, the pair is unusable.
                ++generation;
                co_await m_tokens.saveRenewedTokens(std::move(pair->first), std::move(pair->second));
                co_return {Renewal::Renewed};
            }
        }
    } catch (const HttpError& e) {
        // The service may be out of reach for a while (no network yet, a captive portal, a network
        // that blocks it): that is no reason to lose the sign-in.
        if (e.isPassing()) {
            qCDebug(lcApi) << "token renewal got no answer, the stored tokens stay:" << e.what();
            if (!self || m_tokens.generation() != generation)
                co_return {Renewal::Overtaken};
            // The HttpError is kept so that _send can throw it in place of the original 401.
            co_return {Renewal::Unanswered, e};
        }
        qCDebug(lcApi) << "token renewal refused:" << e.what();
    } catch (const std::exception& e) {
        qCDebug(lcApi) << "token renewal failed:" << e.what();
    } catch (...) {
        qCDebug(lcApi) << "token renewal failed";
    }
    if (!self)
        co_return {Renewal::Overtaken};
    // No refresh token, a refusal or an unusable answer: the stored pair is no longer usable, unless
    // it is no longer the pair this renewal started from.
    if (m_tokens.generation() != generation)
        co_return {Renewal::Overtaken};
    // Only the pair this renewal started from is cleared; Refused then makes _send throw the
    // original 401.
    co_await m_tokens.clear();
    co_return {Renewal::Refused};
}

} // namespace zorvan
