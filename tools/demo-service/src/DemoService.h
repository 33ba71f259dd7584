#pragma once

#include "AuthState.h"
#include "DemoStore.h"
#include "FaultInjector.h"
#include "HttpRequest.h"
#include "JsonUtil.h"
#include "RequestLog.h"
#include "Router.h"
#include "SubscriptionState.h"
#include "TokenPair.h"

#include <QHostAddress>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zorvan::demo {

class HttpConnection;
class HttpServer;

// Stand-in of the Zorvan REST API on loopback, with in-memory demo data and a control surface for
// tests. Runs on the thread (event loop) that creates it; nothing blocks it, delays use timers.
//
//   zorvan::demo::DemoService svc;
//   svc.listen();                                  // 127.0.0.1, free port
//   svc.baseUrl();                                 // QUrl("http://127.0.0.1:PORT")
//   TokenPair t = svc.signIn(DemoService::kClientId);   // session without going through codes
//   svc.failNext("/me", 3, 500, Json{{"detail", "Сбой"}});   // next 3 requests of "/me" answer 500
//   svc.failNextRaw("/me", 1, 502, "<html>bad gateway</html>", "text/html");
//   svc.dropNext("/me/vpn-devices", 10); ...; svc.clearFaults();   // sockets closed without an answer
//   svc.alterNext("/me", 1, "/client/id", "x");   // the real answer with one value replaced
//   svc.setUnreachable(true);                      // connections refused until setUnreachable(false)
//   svc.setRefusingConnections(true);              // new connections refused, open ones carry on
//   svc.setDelay("/me", 300);                      // answer "/me" 300 ms later (0 removes)
//   svc.holdAnswers("/app/auth/refresh"); ...; svc.releaseAnswers();   // handled now, answered later
//   svc.requestCount("POST", "/app/auth/refresh"); svc.requests("GET", "/me")[0].header("Authorization");
//   svc.expireAccessTokens(); svc.setAccessTokenTtl(1);
//   svc.lastEmailCode("client@zorvan.example"); svc.issueTelegramCode(DemoService::kClientId);
//   svc.setSubscriptionExpired(42); svc.setVpnDevicesReady(42, false); svc.setManualUrlsEmpty(42, true);
//   svc.setDeviceLimitNotice(42, 7); svc.reset();
//
// Rules: counted rules (failNext/dropNext) match the exact path (no query) and, when given, the
// method; they are used up in the order added. A delay applies to every matching request, whatever
// its outcome, and the handler runs when the delay is over. Control requests ("/_demo/...") are
// neither recorded nor subject to rules. Seeded data: see DemoSeed and tools/demo-service/README.md.
class DemoService : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kClientId = 42;
    static constexpr qint64 kAdminId = 1;
    static QString clientEmail() { return QStringLiteral("client@zorvan.example"); }
    static QString adminEmail() { return QStringLiteral("admin@zorvan.example"); }

    explicit DemoService(QObject* parent = nullptr);
    ~DemoService() override;

    // --- server
    bool listen(quint16 port = 0, const QHostAddress& address = QHostAddress::LocalHost);
    void close();
    bool isListening() const;
    quint16 port() const;
    QUrl baseUrl() const;
    QString errorString() const;
    // Print issued codes and one line per request on stdout (off by default; the executable turns it on).
    void setConsoleOutput(bool on) { m_console = on; }

    // --- faults
    // Answer the next `count` requests of `path` with `status` and `body` (a JSON value; null gives
    // {"detail": "Сервис временно недоступен"}). A 2xx status scripts an arbitrary successful answer.
    void failNext(const QString& path, int count, int status, const Json& body = nullptr,
                  const QByteArray& method = {});
    void failNextRaw(const QString& path, int count, int status, const QByteArray& body,
                     const QByteArray& contentType = "text/plain; charset=utf-8",
                     const QByteArray& method = {});
    // Closes the socket without an answer for the next `count` requests as they arrive. Qt's HTTP
    // stack re-sends a request whose connection broke before the answer (up to three times, GETs
    // more readily): to make one client call fail for sure, drop a generous count (say 10) and call
    // clearFaults() before the call that should go through; or use setUnreachable().
    void dropNext(const QString& path, int count = 1, const QByteArray& method = {});
    // The next `count` requests of `path` are handled, and the answer gets `value` at the JSON pointer
    // (for example "/client/id" and "x": a field of the wrong type in an otherwise real answer).
    void alterNext(const QString& path, int count, const std::string& pointer, const Json& value,
                   const QByteArray& method = {});
    void setDelay(const QString& path, int ms, const QByteArray& method = {});
    // Matching requests are handled as they arrive (tokens issued, state changed), but their answers
    // are kept back until releaseAnswers(): lets a test act while a client waits for a finished call.
    void holdAnswers(const QString& path, const QByteArray& method = {});
    // Sends every kept answer, in arrival order, and stops holding. clearFaults() and reset() do too.
    void releaseAnswers();
    int heldAnswerCount() const { return int(m_heldAnswers.size()); }
    void clearFaults();
    // true: stop listening (connections are refused, open ones are cut); false: listen again on
    // the same address and port.
    bool setUnreachable(bool unreachable);
    // true: new connections are refused while the open ones carry on, so an answer on its way (a held
    // one, say) still arrives and the client's next connection is refused; false: listen again.
    bool setRefusingConnections(bool refusing);

    // --- recording (headers and body exactly as received)
    QList<RecordedRequest> requests() const;
    QList<RecordedRequest> requests(const QByteArray& method, const QString& path) const;
    int requestCount(const QByteArray& method, const QString& path) const;
    void clearRequests();

    // --- sign-in and tokens
    void expireAccessTokens();
    void setAccessTokenTtl(int seconds);
    int accessTokenTtl() const;
    void setEmailCodeCooldown(int seconds);
    // The last code issued for the address (used or not); empty when none.
    QString lastEmailCode(const QString& email) const;
    QString issueTelegramCode(qint64 clientId);
    // Opens a login session for the account as a sign-in would (same device_uid = same session).
    TokenPair signIn(qint64 clientId, const QString& deviceUid = QStringLiteral("test-device"));
    // One Telegram code per account, announced (the executable does this once at start).
    void issueStartupCodes();

    // --- account state
    SubscriptionState subscription(qint64 clientId) const;
    void setSubscription(qint64 clientId, const SubscriptionState& state);
    void setSubscriptionActive(qint64 clientId, int daysLeft, bool paid = true);
    void setSubscriptionInactive(qint64 clientId);
    void setSubscriptionExpired(qint64 clientId, int daysAgo = 3);
    // How long a new or retried VPN device stays "pending" (default 3000 ms).
    void setVpnProvisioningDelay(int ms);
    // true: every pending device is ready now; false: every live device is "pending" and stuck
    // until retried.
    void setVpnDevicesReady(qint64 clientId, bool ready);
    void setVpnDeviceStatus(qint64 clientId, int deviceId, const QString& status);
    void setManualUrlsEmpty(qint64 clientId, bool empty);
    void setDeviceLimitNotice(qint64 clientId, std::optional<int> noticeId);
    // Delay of the canned support answer after a client message (default 8000 ms).
    void setSupportReplyDelay(int ms);
    // How long "/admin/broadcast" takes before it answers (default 0; the executable uses 1500 ms).
    void setBroadcastPause(int ms);
    // How many generated clients the seeded data holds (300 by default): more are added at once, and
    // reset() keeps the number.
    void setGeneratedClients(int count);
    // Administrators from the service's environment (e-mail addresses or Telegram IDs); default
    // admin@zorvan.example. Kept across reset().
    void setEnvironmentAdmins(const QStringList& entries);
    // Back to the seeded data; drops tokens, codes, orders, rules and the request log. Tunables
    // (token lifetime, cooldown, delays) stay.
    void reset();

    DemoStore& store() { return m_store; }

signals:
    // status -1: the connection was dropped.
    void requestHandled(const QByteArray& method, const QString& path, int status);

private:
    void onRequest(HttpConnection* connection, const HttpRequest& request);
    // Sends the answer (or drops the connection when there is none), logs it and reports it.
    void deliver(HttpConnection* connection, const HttpRequest& request,
                 const std::optional<HttpResponse>& response);
    HttpResponse handle(const HttpRequest& request);
    std::optional<HttpResponse> authenticate(RequestContext& ctx);
    void announce(const QString& line);
    Account& requireAccount(qint64 clientId);

    HttpServer* m_server;
    DemoStore m_store;
    AuthState m_auth;
    FaultInjector m_faults;
    RequestLog m_log;
    Router m_router;
    Router m_controlRouter;
    std::vector<std::shared_ptr<void>> m_handlers;
    std::vector<std::function<void()>> m_heldAnswers;
    bool m_console = false;
    QHostAddress m_address;
    quint16 m_port = 0;
};

} // namespace zorvan::demo
