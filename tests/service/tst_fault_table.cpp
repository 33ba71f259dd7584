// Every service operation under every kind of bad answer, against the in-process demo service: an
// error with and without a "detail" text, a 2xx body that is not JSON, one of the wrong shape, a real
// answer with one field of the wrong type, a dropped connection and no answer until the time-out.
// Each must fail (never a success with empty data), give the calling page's exact message, and leave
// the stored sign-in as it was, except where the renewal and sign-out rules clear it. Operations whose
// answer is ignored succeed on any 2xx body.
#include "AsyncTest.h"
#include "ConnectionRig.h"
#include "RecordingMessageHost.h"
#include "ServiceHarness.h"

#include "core/api/AccessApi.h"
#include "core/api/AdminApi.h"
#include "core/api/ApiError.h"
#include "core/api/DevicesApi.h"
#include "core/api/ErrorMessages.h"
#include "core/api/SubscriptionApi.h"
#include "core/api/SupportApi.h"
#include "core/api/VpnDevicesApi.h"
#include "core/storage/MemoryPreferencesStore.h"
#include "features/access/presentation/ConnectionScreenState.h"
#include "features/access/presentation/ServerSelectionScreenState.h"
#include "features/admin/presentation/AdminAdminsScreenState.h"
#include "features/admin/presentation/AdminAuditScreenState.h"
#include "features/admin/presentation/AdminClientDetailsState.h"
#include "features/admin/presentation/AdminClientsScreenState.h"
#include "features/admin/presentation/AdminPaymentsScreenState.h"
#include "features/admin/presentation/AdminScreenState.h"
#include "features/admin/presentation/AdminTicketDetailsState.h"
#include "features/admin/presentation/AdminTicketsScreenState.h"
#include "features/admin/presentation/AdminTrafficScreenState.h"
#include "features/auth/presentation/LoginScreenState.h"
#include "features/devices/presentation/VpnDevicesScreenState.h"
#include "features/home/presentation/HomeScreenState.h"
#include "features/sessions/presentation/DevicesScreenState.h"
#include "features/subscription/presentation/SubscriptionScreenState.h"
#include "shared/bridges/PlatformServices.h"

#include <QTest>

#include <functional>

using namespace zorvan;
using namespace zorvan::test;

namespace {

// The seven kinds of bad answer that arm() can set up on one request path. WrongType applies only
// when the operation names a field to alter, so the _data functions skip that fault for rows
// without a pointer.
enum class Fault { DetailedError, BareError, NotJson, WrongShape, WrongType, Dropped, TimedOut };

// Gives the second half of each row label, for example "AuthApi.logout / time-out". The empty
// string after the switch is reached only for a value outside the enum.
const char* faultName(Fault fault) {
    switch (fault) {
    case Fault::DetailedError:
        return "500 with detail";
    case Fault::BareError:
        return "500 without detail";
    case Fault::NotJson:
        return "200 not JSON";
    case Fault::WrongShape:
        return "200 wrong shape";
    case Fault::WrongType:
        return "200 field of wrong type";
    case Fault::Dropped:
        return "connection dropped";
    case Fault::TimedOut:
        return "time-out";
    }
    return "";
}

// How the calling page turns a failure into its text.
enum class Rule {
    // pageMessage() sends Detail to detailOrFallback() and UserApi to userApiError().
    // expectedMessage() treats both the same way, because none of the faults here raises one of
    // the program's own state failures.
    Detail,  // the "detail" text of an error answer, else the fallback (sign-in and profile pages)
    UserApi, // as Detail, and the program's own state failures give their message
    Fixed,   // always the fallback, whatever the failure
    Silent,  // nothing is shown
};

// What the service must see for an outcome other than a failure.
enum class Outcome {
    // The default for every row. The call must throw, its page message must match
    // expectedMessage(), and the stored secrets must be unchanged.
    Fails,
    Succeeds,        // the answer is ignored (any 2xx body) or has nothing the operation needs
    RenewalFalse,    // the renewal answers false; a refusal clears the stored pair, no answer keeps it
    SignedOutAnyway, // sign-out ignores its request's failure and clears the stored pair
};

// This text goes in the 500 body of the DetailedError fault. expectedMessage() returns it for the
// Detail and UserApi rules, so a matching message proves the page read the "detail" field rather
// than its fallback.
const QString kDetail = QStringLiteral("Сбой на стороне сервиса (проверка)");
// Every Stack takes this as its second and third ApiTimeouts values. The TimedOut fault holds the
// answer for three times this value (4500 ms), so the client's own limit fires first. The page
// tests wait at most 3 × 1500 + 5000 = 9500 ms.
constexpr std::chrono::milliseconds kTimeout{1500};

// One signed-in client stack per test row. Every API object is built on harness.api, and AccessApi
// also takes preferences. Members are initialized in declaration order, so harness and preferences
// must stay declared above the APIs that use them in the initializer list.
struct Stack {
    // The timeouts go straight to the harness, which builds the shared api object the other
    // members are constructed from.
    explicit Stack(ApiTimeouts timeouts)
        : harness(timeouts), subscriptionApi(*harness.api), devicesApi(*harness.api),
          vpnDevicesApi(*harness.api), supportApi(*harness.api), accessApi(*harness.api, preferences),
          adminApi(*harness.api) {}

    // Owns the demo service, the stored secrets and the session. The tests arm faults on
    // harness.service and compare harness.secrets before and after each call.
    ServiceHarness harness;
    MemoryPreferencesStore preferences;
    SubscriptionApi subscriptionApi;
    DevicesApi devicesApi;
    VpnDevicesApi vpnDevicesApi;
    SupportApi supportApi;
    AccessApi accessApi;
    AdminApi adminApi;
};

// A fixed device identity, passed to the verify and Telegram-code sign-ins so each row presents
// the same device.
DeviceIdentity testDevice() {
    return {QStringLiteral("zorvan-linux-1765900000000000-0123456789ab"), QStringLiteral("linux"),
            QStringLiteral("Debian GNU/Linux 12"), QStringLiteral("0.1.0"), QStringLiteral("Debian 12")};
}

// One row of the operations table. operations() fills these fields by position, so the order of
// the members below is the order of the values in each row. The defaults apply only where a row
// stops early.
struct Operation {
    QString name;
    QString path; // where the faults are put (the first request of the operation)
    // Chooses how pageMessage() and expectedMessage() turn this operation's failure into the text
    // a page would show.
    Rule rule;
    QString fallback;             // the page's text for a failure without a usable "detail"
    std::string wrongTypePointer; // a field of the real answer to give the wrong type; empty: not read
    // The value written at wrongTypePointer. It is always of a different JSON type from the real
    // field, for example the text "60" where a number of seconds is read, or 5 where a token text
    // is read.
    Json wrongTypeValue;
    bool answerIgnored = false;  // any 2xx body is a success
    bool shapeTolerated = false; // a JSON body of another shape is a success with nothing in it
    // Used by expectedOutcome() whenever answerIgnored and shapeTolerated do not turn the fault
    // into a success.
    Outcome faultOutcome = Outcome::Fails;
    // Runs the operation; the stack is signed in and the service seeded.
    std::function<QCoro::Task<>(Stack&)> call;
    // Set-up before the fault is armed (a code to sign in with, a notice to acknowledge).
    std::function<void(Stack&)> prepare = {};
};

// Awaits a task and discards its value, so operations returning a Task<T> fit the
// std::function<QCoro::Task<>(Stack&)> type of Operation::call. An exception from the awaited task
// passes through to the caller.
template <typename T> QCoro::Task<> drop(QCoro::Task<T> task) {
    co_await std::move(task);
}

// Builds the table afresh on each call. lastCode and lastMonth are shared between a row's prepare
// and call lambdas, so a value prepare reads from the service is what call sends. prepare always
// runs right before call, so a value left over from an earlier row is overwritten before use.
QList<Operation> operations() {
    // Captured by value into the sign-in lambdas, so they keep working after this function
    // returns.
    const QString email = demo::DemoService::clientEmail();
    auto lastCode = std::make_shared<QString>();
    auto lastMonth = std::make_shared<QString>();
    return {
        // --- sign-in (AuthApi): every request skips the renewal
        {"AuthApi.requestEmailCode", "/app/auth/request-email-code", Rule::Detail, "Не удалось отправить код",
         "/cooldown_seconds", "60", false, /*shapeTolerated=*/true, Outcome::Fails,
         [email](Stack& s) { return drop(s.harness.authApi->requestEmailCode(email)); }},
        {"AuthApi.verifyEmailCode", "/app/auth/verify-email-code", Rule::Detail,
         "Не удалось выполнить вход по email", "/tokens/access_token", 5, false, false, Outcome::Fails,
         [email, lastCode](Stack& s) {
             // Sends the code that prepare stored. The fault is armed only on the verify path, so
             // prepare's code request was answered normally.
             return s.harness.authApi->verifyEmailCode(email, *lastCode, testDevice());
         },
         [email, lastCode](Stack& s) {
             // Runs before the fault is armed, so this code request succeeds. The code is then
             // read back from the demo service.
             runTask(s.harness.authApi->requestEmailCode(email));
             *lastCode = s.harness.service.lastEmailCode(email);
         }},
        {"AuthApi.loginByCode", "/app/auth/login-by-code", Rule::Detail,
         "Не удалось выполнить вход по коду из Telegram", "/tokens", "zat_x", false, false, Outcome::Fails,
         [lastCode](Stack& s) { return s.harness.authApi->loginByCode(*lastCode, testDevice()); },
         [lastCode](Stack& s) {
             *lastCode = s.harness.service.issueTelegramCode(demo::DemoService::kClientId);
         }},
        {"AuthApi.refreshTokens",
         "/app/auth/refresh",
         Rule::Silent,
         {},
         "/refresh_token",
         Json::array(),
         false,
         false,
         Outcome::RenewalFalse,
         [](Stack& s) -> QCoro::Task<> {
             // The renewal reports its outcome as a flag. A true result under a fault is turned
             // into a throw so the test sees it as a failure, because RenewalFalse expects no
             // failure at all.
             if (co_await s.harness.authApi->refreshTokens())
                 throw StateError(QStringLiteral("renewed"));
         }},
        {"AuthApi.logout",
         "/app/auth/logout",
         Rule::Silent,
         {},
         "/ok",
         5,
         false,
         false,
         Outcome::SignedOutAnyway,
         [](Stack& s) { return s.harness.authApi->logout(); }},
        // --- the client's own record
        {"ProfileApi.getMe",
         "/me",
         Rule::Silent,
         {},
         "/client/id",
         "42",
         false,
         false,
         Outcome::Fails,
         [](Stack& s) { return drop(s.harness.profileApi->getMe()); }},
        {"ProfileApi.updateProfile", "/me/profile", Rule::Detail, "Не удалось сохранить email",
         "/client/email", Json::object(), false, false, Outcome::Fails,
         [](Stack& s) {
             // The new address is sent to the "/me/profile" path where the fault is armed. Its
             // answer is read, and a wrong-type "/client/email" makes the call fail.
             return drop(s.harness.profileApi->updateProfile(QStringLiteral("new@zorvan.example")));
         }},
        // --- access: the connection controller's rule
        {"AccessApi.getAccess", "/me/vpn-devices", Rule::UserApi, "Не удалось загрузить данные подключения",
         "/limit/max_devices", "3", false, false, Outcome::Fails,
         [](Stack& s) { return drop(s.accessApi.getAccess(demo::DemoService::kClientId)); }},
        // --- subscription page
        {"SubscriptionApi.getSubscription", "/me/subscription", Rule::Fixed, "Не удалось загрузить подписку",
         "/subscription/days_left", "20", false, false, Outcome::Fails,
         [](Stack& s) { return drop(s.subscriptionApi.getSubscription()); }},
        {"SubscriptionApi.pricing", "/web/pricing", Rule::Fixed, "Не удалось загрузить подписку",
         "/device_prices", Json::array(), false, false, Outcome::Fails,
         [](Stack& s) { return drop(s.subscriptionApi.pricing()); }},
        {"SubscriptionApi.createCheckout", "/me/subscription/checkout", Rule::UserApi,
         "Не удалось создать платёж", "/payment_url", 5, false, false, Outcome::Fails,
         [](Stack& s) { return drop(s.subscriptionApi.createCheckout(3, 2)); }},
        // The quote's fields are shown as they come: no field type fails it.
        {"SubscriptionApi.upgradeQuote",
         "/me/subscription/device-upgrade/quote",
         Rule::UserApi,
         "Не удалось докупить устройства",
         {},
         {},
         false,
         false,
         Outcome::Fails,
         [](Stack& s) { return drop(s.subscriptionApi.upgradeQuote(5)); }},
        {"SubscriptionApi.upgradeCheckout", "/me/subscription/device-upgrade/checkout", Rule::UserApi,
         "Не удалось докупить устройства", "/payment_url", Json::object(), false, false, Outcome::Fails,
         [](Stack& s) { return drop(s.subscriptionApi.upgradeCheckout(5)); }},
        // --- login sessions page
        {"DevicesApi.getDevices", "/me/devices", Rule::Fixed, "Не удалось загрузить устройства",
         "/devices/0/device_name", 5, false, false, Outcome::Fails,
         [](Stack& s) { return drop(s.devicesApi.getDevices()); }},
        {"DevicesApi.revokeDevice", "/me/devices/revoke", Rule::Fixed, "Не удалось отозвать устройство",
         "/ok", 5, true, false, Outcome::Fails, [](Stack& s) { return s.devicesApi.revokeDevice(502); }},
        // --- VPN devices page
        {"VpnDevicesApi.list", "/me/vpn-devices", Rule::UserApi, "Не удалось загрузить устройства",
         "/devices/0/name", 301, false, false, Outcome::Fails,
         [](Stack& s) { return drop(s.vpnDevicesApi.list()); }},
        // A link that is not a text is no link (its button does nothing): no field type fails it.
        {"VpnDevicesApi.subscription",
         "/me/vpn-devices/301/subscription",
         Rule::UserApi,
         "Не удалось выполнить действие",
         {},
         {},
         false,
         false,
         Outcome::Fails,
         [](Stack& s) { return drop(s.vpnDevicesApi.subscription(301)); }},
        {"VpnDevicesApi.add", "/me/vpn-devices", Rule::UserApi, "Не удалось выполнить действие", "/device/id",
         "9", false, false, Outcome::Fails,
         [](Stack& s) {
             // The add request goes to "/me/vpn-devices", the same path the list operation uses.
             // Faults armed here hit only the add request.
             return drop(s.vpnDevicesApi.add(QStringLiteral("Ноутбук"), QStringLiteral("linux")));
         },
         // One slot more than the seed takes, so that the real answer is a new device.
         [](Stack& s) {
             // Reads the seeded plan, raises its device limit by one and writes it back. Without
             // this the demo service would refuse the add, and the WrongType row would have no new
             // device to alter.
             demo::SubscriptionState plan = s.harness.service.subscription(demo::DemoService::kClientId);
             ++plan.maxDevices;
             s.harness.service.setSubscription(demo::DemoService::kClientId, plan);
         }},
        {"VpnDevicesApi.rename", "/me/vpn-devices/302", Rule::UserApi, "Не удалось выполнить действие", "/ok",
         5, true, false, Outcome::Fails,
         [](Stack& s) { return s.vpnDevicesApi.rename(302, QStringLiteral("Рабочий ноутбук")); }},
        {"VpnDevicesApi.revoke", "/me/vpn-devices/302/revoke", Rule::UserApi, "Не удалось выполнить действие",
         "/ok", 5, true, false, Outcome::Fails, [](Stack& s) { return s.vpnDevicesApi.revoke(302); }},
        {"VpnDevicesApi.retry", "/me/vpn-devices/302/retry", Rule::UserApi, "Не удалось выполнить действие",
         "/ok", 5, true, false, Outcome::Fails, [](Stack& s) { return s.vpnDevicesApi.retry(302); },
         // Only a device stuck in "pending" can be retried.
         [](Stack& s) { s.harness.service.setVpnDevicesReady(demo::DemoService::kClientId, false); }},
        // --- support page and the device-limit notice (whose failures show nothing)
        {"SupportApi.tickets", "/me/tickets", Rule::UserApi, "Не удалось загрузить обращения", "/tickets",
         Json::object(), false, false, Outcome::Fails, [](Stack& s) { return drop(s.supportApi.tickets()); }},
        // Odd messages show as empty ones: no field type fails the conversation.
        {"SupportApi.details",
         "/me/tickets/701",
         Rule::UserApi,
         "Не удалось загрузить обращения",
         {},
         {},
         false,
         false,
         Outcome::Fails,
         [](Stack& s) { return drop(s.supportApi.details(701)); }},
        {"SupportApi.create", "/me/tickets", Rule::UserApi, "Не удалось отправить сообщение", "/ok", 5, true,
         false, Outcome::Fails,
         [](Stack& s) {
             // create is returned directly, not through drop(), and its answer is ignored. Any 2xx
             // JSON body is therefore a success (see expectedOutcome).
             return s.supportApi.create(QStringLiteral("Вопрос"), QStringLiteral("Как продлить?"));
         }},
        {"SupportApi.reply", "/me/tickets/701/messages", Rule::UserApi, "Не удалось отправить сообщение",
         "/ok", 5, true, false, Outcome::Fails,
         [](Stack& s) { return s.supportApi.reply(701, QStringLiteral("Спасибо")); }},
        {"SupportApi.notice",
         "/me/device-limit-notice",
         Rule::Silent,
         {},
         "/notice/id",
         "7",
         false,
         false,
         Outcome::Fails,
         [](Stack& s) { return drop(s.supportApi.notice()); },
         [](Stack& s) { s.harness.service.setDeviceLimitNotice(demo::DemoService::kClientId, 7); }},
        {"SupportApi.acknowledge",
         "/me/device-limit-notice/7/acknowledge",
         Rule::Silent,
         {},
         "/ok",
         5,
         true,
         false,
         Outcome::Fails,
         [](Stack& s) { return s.supportApi.acknowledge(7); },
         [](Stack& s) { s.harness.service.setDeviceLimitNotice(demo::DemoService::kClientId, 7); }},
        // --- administration pages (signed in as the administrator)
        {"AdminApi.getStats", "/admin/stats", Rule::Detail, "Не удалось загрузить статистику",
         "/stats/total_clients", "300", false, false, Outcome::Fails,
         [](Stack& s) { return drop(s.adminApi.getStats()); }},
        // The traffic answer is read leniently: no field type fails it.
        {"AdminApi.traffic",
         "/admin/traffic",
         Rule::UserApi,
         "Не удалось получить трафик",
         {},
         {},
         false,
         false,
         Outcome::Fails,
         [](Stack& s) { return drop(s.adminApi.traffic()); }},
        {"AdminApi.trafficHistory", "/admin/clients/42/traffic-history", Rule::UserApi,
         "Не удалось загрузить историю", "/history", Json::object(), false, false, Outcome::Fails,
         [](Stack& s) { return drop(s.adminApi.trafficHistory(demo::DemoService::kClientId)); }},
        {"AdminApi.listClients", "/admin/clients", Rule::Detail, "Не удалось загрузить клиентов",
         "/clients/0/id", "42", false, false, Outcome::Fails,
         [](Stack& s) { return drop(s.adminApi.listClients(QStringLiteral(" Анна "))); }},
        {"AdminApi.getClient", "/admin/clients/42", Rule::Detail, "Не удалось загрузить клиента",
         "/client/id", "42", false, false, Outcome::Fails,
         [](Stack& s) { return drop(s.adminApi.getClient(demo::DemoService::kClientId)); }},
        {"AdminApi.grantDays", "/admin/clients/42/grant-days", Rule::Detail, "Не удалось выполнить действие",
         "/ok", 5, true, false, Outcome::Fails,
         [](Stack& s) { return s.adminApi.grantDays(demo::DemoService::kClientId, 30); }},
        {"AdminApi.setMaxDevices", "/admin/clients/42/max-devices", Rule::Detail,
         "Не удалось выполнить действие", "/max_devices", "5", true, false, Outcome::Fails,
         [](Stack& s) { return s.adminApi.setMaxDevices(demo::DemoService::kClientId, 5); }},
        {"AdminApi.deactivateClient", "/admin/clients/42/deactivate", Rule::Detail,
         "Не удалось выполнить действие", "/ok", 5, true, false, Outcome::Fails,
         [](Stack& s) { return s.adminApi.deactivateClient(demo::DemoService::kClientId); }},
        {"AdminApi.listTickets", "/admin/tickets", Rule::Detail, "Не удалось загрузить тикеты", "/open_count",
         "3", false, false, Outcome::Fails,
         [](Stack& s) { return drop(s.adminApi.listTickets(QStringLiteral("open"))); }},
        {"AdminApi.getTicket", "/admin/tickets/701", Rule::Detail, "Не удалось загрузить тикет", "/ticket/id",
         "701", false, false, Outcome::Fails, [](Stack& s) { return drop(s.adminApi.getTicket(701)); }},
        {"AdminApi.replyTicket", "/admin/tickets/701/messages", Rule::Detail, "Не удалось отправить ответ",
         "/ok", 5, true, false, Outcome::Fails,
         [](Stack& s) { return s.adminApi.replyTicket(701, QStringLiteral("Проверили, всё работает")); }},
        {"AdminApi.closeTicket", "/admin/tickets/701/close", Rule::Detail, "Не удалось закрыть тикет", "/ok",
         5, true, false, Outcome::Fails, [](Stack& s) { return s.adminApi.closeTicket(701); }},
        {"AdminApi.broadcast", "/admin/broadcast", Rule::Detail, "Не удалось отправить рассылку", "/sent",
         "95", false, false, Outcome::Fails,
         [](Stack& s) {
             // The broadcast answer's "/sent" count is read, so unlike the ignored-answer rows it
             // fails under WrongShape and WrongType.
             return drop(s.adminApi.broadcast(QStringLiteral("active"), QStringLiteral("Плановые работы")));
         }},
        {"AdminApi.listPaymentMonths", "/admin/payments/months", Rule::Detail, "Не удалось загрузить платежи",
         "/months/0/count", "3", false, false, Outcome::Fails,
         [](Stack& s) { return drop(s.adminApi.listPaymentMonths()); }},
        {"AdminApi.listPaymentsForMonth", "/admin/payments", Rule::Detail, "Не удалось загрузить месяц",
         "/count", "3", false, false, Outcome::Fails,
         [lastMonth](Stack& s) { return drop(s.adminApi.listPaymentsForMonth(*lastMonth)); },
         [lastMonth](Stack& s) { *lastMonth = runTask(s.adminApi.listPaymentMonths()).value(0).month; }},
        {"AdminApi.listAudit", "/admin/audit", Rule::Detail, "Не удалось загрузить журнал", "/entries", 5,
         false, false, Outcome::Fails, [](Stack& s) { return drop(s.adminApi.listAudit()); }},
        {"AdminApi.listAdmins", "/admin/admins", Rule::Detail, "Не удалось загрузить администраторов",
         "/admins/0/id", "1", false, false, Outcome::Fails,
         [](Stack& s) { return drop(s.adminApi.listAdmins()); }},
        {"AdminApi.addAdmin", "/admin/admins", Rule::Detail, "Не удалось добавить администратора", "/ok", 5,
         true, false, Outcome::Fails,
         [](Stack& s) {
             // Only the second argument is given; the first and third are left empty.
             return s.adminApi.addAdmin(std::nullopt, QStringLiteral("555000111"), std::nullopt);
         }},
        // The first stored administrator (not one from the environment) can be removed.
        {"AdminApi.removeAdmin", "/admin/admins/1/delete", Rule::Detail, "Не удалось удалить администратора",
         "/ok", 5, true, false, Outcome::Fails, [](Stack& s) { return s.adminApi.removeAdmin(1); }},
    };
}

// The text the page shows for the failure.
QString pageMessage(Rule rule, const std::exception_ptr& failure, const QString& fallback) {
    // Mirrors how each calling page turns a caught failure into its text. Fixed ignores the
    // failure entirely, and Silent shows nothing.
    switch (rule) {
    case Rule::Detail:
        return detailOrFallback(failure, fallback);
    case Rule::UserApi:
        return userApiError(failure, fallback);
    case Rule::Fixed:
        return fallback;
    case Rule::Silent:
        return QString();
    }
    return QString();
}

// Only a DetailedError under the Detail or UserApi rule yields kDetail. Every other fault,
// including a 500 without a body, a dropped connection and a time-out, yields the fallback. For
// example, getSubscription (Fixed) under DetailedError expects its fallback, because that page
// never reads "detail".
QString expectedMessage(Rule rule, Fault fault, const QString& fallback) {
    if (rule == Rule::Silent)
        return QString();
    if (fault == Fault::DetailedError && rule != Rule::Fixed)
        return kDetail;
    return fallback;
}

// Arms the fault; false when it does not apply to the operation.
bool arm(demo::DemoService& service, const Operation& op, Fault fault) {
    // Each fault is aimed only at op.path, so requests made by prepare or by sign-in are not
    // affected. Returns false only for WrongType without a pointer. Every caller QVERIFYs the
    // result, and the _data functions never create such rows.
    switch (fault) {
    case Fault::DetailedError:
        // A 500 whose JSON body carries the "detail" text.
        service.failNext(op.path, 1, 500, Json{{"detail", kDetail.toStdString()}});
        return true;
    case Fault::BareError:
        // A 500 with an empty plain-text body, so there is no "detail" to read.
        service.failNextRaw(op.path, 1, 500, QByteArray(), "text/plain");
        return true;
    case Fault::NotJson:
        // A 200 whose body is HTML, so JSON parsing must fail.
        service.failNextRaw(op.path, 1, 200, "<html><body>Bad gateway</body></html>", "text/html");
        return true;
    case Fault::WrongShape:
        // Valid JSON, but an array where every operation here expects an object.
        service.failNext(op.path, 1, 200, Json::array({1, 2, 3}));
        return true;
    case Fault::WrongType:
        if (op.wrongTypePointer.empty())
            return false;
        // The service produces its real answer, then replaces the field at the JSON pointer with
        // wrongTypeValue.
        service.alterNext(op.path, 1, op.wrongTypePointer, op.wrongTypeValue);
        return true;
    case Fault::Dropped:
        // Qt re-sends a request whose connection broke before the answer: drop every attempt.
        service.dropNext(op.path, 10);
        return true;
    case Fault::TimedOut:
        // Unlike the other faults, this has no count: it stays on the path until clearFaults().
        // 1500 × 3 = 4500 ms.
        service.setDelay(op.path, int(kTimeout.count()) * 3);
        return true;
    }
    return false;
}

// Whether the client can be told that a request's answer is ignored, so that a 2xx body that is not
// JSON is no failure for it.
template <typename Options> constexpr bool canIgnoreAnswer = requires {
    Options::ignoringAnswer();
};
// Becomes true only if RequestOptions has a static ignoringAnswer(). It is decided at compile
// time, so the NotJson expectation for answer-ignored operations follows whatever the client's
// options offer.
constexpr bool kAnswerCanBeIgnored = canIgnoreAnswer<RequestOptions>;

// Chooses the expected outcome. revokeDevice (answerIgnored) under WrongShape succeeds, and under
// NotJson it succeeds only when kAnswerCanBeIgnored is true. Under BareError it fails.
// requestEmailCode (shapeTolerated) under WrongType succeeds. The renewal row under any fault
// falls through to RenewalFalse.
Outcome expectedOutcome(const Operation& op, Fault fault) {
    // These two faults still deliver a 200 with valid JSON; NotJson does not.
    const bool jsonBody = fault == Fault::WrongShape || fault == Fault::WrongType;
    if (op.answerIgnored && (jsonBody || (fault == Fault::NotJson && kAnswerCanBeIgnored)))
        return Outcome::Succeeds;
    if (op.shapeTolerated && jsonBody)
        return Outcome::Succeeds;
    return op.faultOutcome;
}

} // namespace

// Three data-driven tests: raw API calls, the connection and sign-in pages, and the account and
// admin pages, each run under every applicable fault.
class FaultTableTest : public QObject {
    Q_OBJECT

private slots:
    void operationsUnderFaults_data();
    void operationsUnderFaults();
    void pagesUnderFaults_data();
    void pagesUnderFaults();
    void accountAndAdminPagesUnderFaults_data();
    void accountAndAdminPagesUnderFaults();
};

// One row per operation and fault. The row stores the operation's index, so the test function must
// see operations() in the same order, and it does, because both call the same function.
void FaultTableTest::operationsUnderFaults_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("fault");
    const QList<Operation> ops = operations();
    for (int i = 0; i < ops.size(); ++i) {
        for (Fault fault : {Fault::DetailedError, Fault::BareError, Fault::NotJson, Fault::WrongShape,
                            Fault::WrongType, Fault::Dropped, Fault::TimedOut}) {
            // Matches arm(), which returns false for this case.
            if (fault == Fault::WrongType && ops[i].wrongTypePointer.empty())
                continue; // the answer is handed on as a map; its reader is the page's
            QTest::addRow("%s / %s", qPrintable(ops[i].name), faultName(fault)) << i << int(fault);
        }
    }
}

void FaultTableTest::operationsUnderFaults() {
    QFETCH(int, index);
    QFETCH(int, fault);
    // Built once for all rows. Its shared lastCode and lastMonth strings live across rows but are
    // refreshed by prepare each time.
    static const QList<Operation> ops = operations();
    const Operation& op = ops[index];
    const Fault kind = Fault(fault);

    // kTimeout fills the two values the TimedOut delay is meant to exceed. A fresh stack for every
    // row keeps faults and sign-ins from leaking between rows.
    Stack stack({std::chrono::seconds(5), kTimeout, kTimeout});
    // AdminApi rows sign in as the administrator; all others sign in as the client.
    stack.harness.signIn(op.name.startsWith(QLatin1String("AdminApi.")) ? demo::DemoService::kAdminId
                                                                        : demo::DemoService::kClientId);
    // prepare runs before the snapshot and before arming. Its requests are answered normally, and
    // only the faulted call is judged against the stored secrets.
    if (op.prepare)
        op.prepare(stack);
    const auto storedBefore = stack.harness.secrets.entries();
    QVERIFY(arm(stack.harness.service, op, kind));

    // A null result means the call succeeded. The 15 s limit is well above the 4500 ms delay, so a
    // TaskTimeout here means the client's own time-out never fired.
    const std::exception_ptr failure = failureOf(op.call(stack), std::chrono::seconds(15));
    // Removes the delay and any unused drop counts before the checks run, so nothing armed
    // outlives the call.
    stack.harness.service.clearFaults();

    switch (expectedOutcome(op, kind)) {
    case Outcome::Fails:
        QVERIFY2(failure, "the operation must fail, not succeed with empty data");
        // The failure must come from the client, not from failureOf giving up after 15 s.
        QVERIFY(!errorAs<TaskTimeout>(failure));
        QCOMPARE(pageMessage(op.rule, failure, op.fallback), expectedMessage(op.rule, kind, op.fallback));
        QCOMPARE(stack.harness.secrets.entries(), storedBefore);
        // A time-out must surface as an HttpError of Kind::Timeout, not as some other error.
        if (kind == Fault::TimedOut) {
            const auto http = errorAs<HttpError>(failure);
            QVERIFY(http);
            QCOMPARE(http->kind(), HttpError::Kind::Timeout);
        }
        break;
    case Outcome::Succeeds:
        QVERIFY2(!failure, "any 2xx answer is a success here");
        QCOMPARE(stack.harness.secrets.entries(), storedBefore);
        break;
    case Outcome::RenewalFalse:
        QVERIFY2(!failure, "the renewal answers with a flag, not a failure");
        // Two 500 answers, a dropped connection and a time-out all keep the stored pair. The three
        // 200 faults (NotJson, WrongShape, WrongType) must clear it.
        if (kind == Fault::DetailedError || kind == Fault::BareError || kind == Fault::Dropped ||
            kind == Fault::TimedOut)
            QCOMPARE(stack.harness.secrets.entries(), storedBefore); // the service was out of reach
        else
            QVERIFY(!stack.harness.secrets.contains(QString::fromLatin1(TokenStorage::pairKey)));
        break;
    case Outcome::SignedOutAnyway:
        QVERIFY2(!failure, "signing out does not depend on the service");
        // After every fault, sign-out leaves the secret store completely empty.
        QVERIFY(stack.harness.secrets.entries().isEmpty());
        break;
    }
}

// The same faults through the pages' own loads: the page shows its error look or message, stays
// usable, and its retry works once the fault is gone.
void FaultTableTest::pagesUnderFaults_data() {
    // 5 pages × 7 faults = 35 rows. WrongType is kept for every page because each branch of the
    // test sets its own field pointer.
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("fault");
    for (const char* page : {"home", "connection", "locations", "sign-in code", "sign-in"}) {
        for (Fault fault : {Fault::DetailedError, Fault::BareError, Fault::NotJson, Fault::WrongShape,
                            Fault::WrongType, Fault::Dropped, Fault::TimedOut})
            QTest::addRow("%s / %s", page, faultName(fault)) << QString::fromLatin1(page) << int(fault);
    }
}

void FaultTableTest::pagesUnderFaults() {
    QFETCH(QString, page);
    QFETCH(int, fault);
    const Fault kind = Fault(fault);
    const ApiTimeouts timeouts{std::chrono::seconds(5), kTimeout, kTimeout};
    // QTRY_VERIFY_WITH_TIMEOUT keeps the event loop running while it polls. Inside this lambda, a
    // failure returns only from the lambda, which is why the test checks currentTestFailed()
    // afterwards.
    const auto finish = [](std::chrono::milliseconds limit, const std::function<bool()>& done) {
        QTRY_VERIFY_WITH_TIMEOUT(done(), int(limit.count()));
    };
    // 1500 × 3 + 5000 = 9500 ms, which covers the delayed answer with room for the time-out to
    // land.
    const auto limit = std::chrono::milliseconds(kTimeout * 3 + std::chrono::seconds(5));

    // Both sign-in pages run on a fresh harness that is never signed in, with the login page wired
    // to its api, session and platform.
    if (page == QLatin1String("sign-in code") || page == QLatin1String("sign-in")) {
        ServiceHarness harness(timeouts);
        testing::RecordingMessageHost messages;
        MemorySecretStore deviceSecrets;
        PlatformServices platform{nullptr};
        platform.setMessages(&messages);
        platform.setSecretStore(&deviceSecrets);
        LoginScreenState login;
        login.setApi(harness.authApi.get());
        login.setSessionController(harness.session.get());
        login.setPlatform(&platform);
        // Restores the session from an empty store before any step; the test later expects it to
        // stay unauthenticated.
        runTask(harness.session->restoreSession());
        // A zero cooldown lets the same row request a code two or three times: once before arming
        // for the verify step, once under the fault and once for the retry.
        harness.service.setEmailCodeCooldown(0);
        const QString email = demo::DemoService::clientEmail();
        login.setEmail(email);

        const bool codeStep = page == QLatin1String("sign-in code");
        // A local row built only for arm(); just path, wrongTypePointer and wrongTypeValue are
        // used.
        Operation op;
        op.path = codeStep ? QStringLiteral("/app/auth/request-email-code")
                           : QStringLiteral("/app/auth/verify-email-code");
        op.wrongTypePointer = codeStep ? "/cooldown_seconds" : "/tokens/refresh_token";
        op.wrongTypeValue = codeStep ? Json("60") : Json(5);
        if (!codeStep) {
            // For the verify step, the code is requested and entered before the fault is armed, so
            // only the verify request meets it.
            runTask(login._requestEmailCode());
            login.setEmailCode(harness.service.lastEmailCode(email));
        }
        QVERIFY(arm(harness.service, op, kind));
        // Runs the faulted step with the 9500 ms limit, then clears the fault so the retry below
        // meets a healthy service.
        runTask(codeStep ? login._requestEmailCode() : login._verifyEmailCode(), limit);
        harness.service.clearFaults();

        const QString fallback = codeStep ? QStringLiteral("Не удалось отправить код")
                                          : QStringLiteral("Не удалось выполнить вход по email");
        // Matches the shapeTolerated flag of requestEmailCode: a 200 with readable JSON counts as
        // a sent code, with no error text.
        if (codeStep && (kind == Fault::WrongShape || kind == Fault::WrongType)) {
            // The code went out; only the cooldown is unreadable.
            QVERIFY(login.codeSent());
            QCOMPARE(login.errorText(), QString());
            return;
        }
        QCOMPARE(login.errorText(), expectedMessage(Rule::Detail, kind, fallback));
        // Neither busy flag may stay set after a failure, or the page's buttons would stay
        // blocked.
        QVERIFY(!login.sendingEmailCode() && !login.checkingEmailCode());
        QVERIFY(!harness.session->isAuthenticated());
        // Retry once the service is well again.
        if (codeStep) {
            runTask(login._requestEmailCode());
            QVERIFY(login.codeSent());
        } else {
            // A code the service did take (the altered and the late answers) is used up: ask anew.
            runTask(login._requestEmailCode());
            // A fresh code is read from the service, because the one used under the fault may
            // already have been taken.
            login.setEmailCode(harness.service.lastEmailCode(email));
            runTask(login._verifyEmailCode());
            QVERIFY(harness.session->isAuthenticated());
        }
        // A successful retry must also clear the error text left by the failure.
        QCOMPARE(login.errorText(), QString());
        return;
    }

    // The pages of the connection controller: each first load goes to "/me/vpn-devices".
    ConnectionRig rig(timeouts);
    // The connection pages start signed in, with an initialized controller. The fault is armed
    // after that, so only the pages' own loads meet it.
    rig.signIn();
    ConnectionController& controller = rig.makeController();
    runFuture(controller.initialize());
    auto& secrets = static_cast<MemorySecretStore&>(rig.tokens().secretStore());
    // Taken after initialization, so the comparison judges only the faulted load and not sign-in.
    const auto storedBefore = secrets.entries();
    Operation op;
    op.path = QStringLiteral("/me/vpn-devices");
    // The field and value arm() writes for WrongType: the text "2" where the device count is read.
    op.wrongTypePointer = "/limit/active_devices";
    op.wrongTypeValue = "2";
    QVERIFY(arm(rig.service(), op, kind));
    // Uses the same rule and fallback as the AccessApi.getAccess row, since these pages' loads go
    // through the same request.
    const QString expected =
        expectedMessage(Rule::UserApi, kind, QStringLiteral("Не удалось загрузить данные подключения"));

    // Per-page closures set by the branches below. checkFailed and retry hold raw pointers into
    // the page owned by state. checkFailed runs only before retry, which for the home page
    // replaces state.
    std::function<void()> retry;
    std::function<void()> checkFailed;
    std::unique_ptr<QObject> state;
    if (page == QLatin1String("home")) {
        auto home = std::make_unique<HomeScreenState>();
        home->setSessionController(&rig.session());
        home->setConnectionController(&controller);
        home->start();
        HomeScreenState* h = home.get();
        checkFailed = [h, &controller, expected] {
            QCOMPARE(controller.errorMessageText(), expected);
            QVERIFY(!controller.isBusy());
            // With no access loaded, the home page must not offer to connect.
            QVERIFY(!h->connectEnabled()); // nothing to connect with until the access is there
        };
        // The home page loads when it is shown without access: showing it again is its retry.
        retry = [&state, &rig, &controller] {
            auto again = std::make_unique<HomeScreenState>();
            again->setSessionController(&rig.session());
            again->setConnectionController(&controller);
            again->start();
            // Replacing state destroys the first home page. Only the controller's state is checked
            // after this.
            state = std::move(again);
        };
        state = std::move(home);
    } else if (page == QLatin1String("connection")) {
        auto screen = std::make_unique<ConnectionScreenState>();
        screen->setController(&controller);
        // Completing the component starts the page's first load. The test then waits on the
        // controller rather than on the page.
        screen->componentComplete();
        ConnectionScreenState* c = screen.get();
        checkFailed = [c, expected] {
            QCOMPARE(c->look(), PageState::Look::Failed);
            QCOMPARE(c->errorText(), expected);
        };
        retry = [c] { c->load(); };
        state = std::move(screen);
    } else {
        auto screen = std::make_unique<ServerSelectionScreenState>();
        screen->setController(&controller);
        // refresh() starts the locations load; afterwards, hasServers() tells whether anything
        // arrived.
        screen->refresh();
        ServerSelectionScreenState* l = screen.get();
        checkFailed = [l, &controller, expected] {
            QVERIFY(!l->hasServers());
            QCOMPARE(controller.errorMessageText(), expected);
        };
        retry = [l] { l->refresh(); };
        state = std::move(screen);
    }
    // Waits until the load has stopped and has left an error message, with the 9500 ms limit.
    finish(limit, [&] { return !controller.isLoadingAccess() && controller.hasErrorMessage(); });
    checkFailed();
    // A failed QCOMPARE inside checkFailed returns only from that lambda, so this check stops the
    // test before it goes on to the retry.
    if (QTest::currentTestFailed())
        return;
    // A failed load must neither touch the stored secrets nor sign the user out.
    QCOMPARE(secrets.entries(), storedBefore);
    QVERIFY(rig.session().isAuthenticated());
    rig.service().clearFaults();
    retry();
    // The retry runs with the fault cleared. It counts as working once access is loaded and
    // loading has stopped.
    finish(limit, [&] { return controller.hasAccess() && !controller.isLoadingAccess(); });
    if (page == QLatin1String("connection"))
        QCOMPARE(static_cast<ConnectionScreenState*>(state.get())->look(), PageState::Look::Content);
    if (page == QLatin1String("locations"))
        QVERIFY(static_cast<ServerSelectionScreenState*>(state.get())->hasServers());
}

// The account and administration pages' first loads: each shows its error text in the words of its
// operation, keeps no loading flag, and loads once the fault is gone.
namespace {

// state owns the page. load calls the page's _load() through a raw pointer, so load may run only
// while state still holds that page.
struct PageUnderTest {
    std::unique_ptr<QObject> state;
    std::function<QCoro::Task<>()> load;
};

struct PageCase {
    const char* page;
    // operationNamed() looks this up. The row's path, rule, fallback and field pointer decide the
    // fault and the expected text.
    const char* operation; // the row of the operations table whose request the page's load makes first
    std::function<PageUnderTest(Stack&, PlatformServices&)> make;
};

// Wraps a page so that every case exposes the same load call whatever its concrete type.
template <typename State> PageUnderTest page(std::unique_ptr<State> state) {
    State* raw = state.get();
    return {std::move(state), [raw] { return raw->_load(); }};
}

// Twelve pages. Each make function wires the page to the stack's API objects, and to the session
// and platform where the page takes them. Client pages and admin pages are told apart later by the
// operation name.
QList<PageCase> pageCases() {
    return {
        {"subscription", "SubscriptionApi.getSubscription",
         [](Stack& s, PlatformServices& platform) {
             auto state = std::make_unique<SubscriptionScreenState>();
             state->setApi(&s.subscriptionApi);
             state->setPlatform(&platform);
             return page(std::move(state));
         }},
        {"VPN devices", "VpnDevicesApi.list",
         [](Stack& s, PlatformServices& platform) {
             auto state = std::make_unique<VpnDevicesScreenState>();
             state->setApi(&s.vpnDevicesApi);
             state->setSessionController(s.harness.session.get());
             state->setPlatform(&platform);
             return page(std::move(state));
         }},
        {"login sessions", "DevicesApi.getDevices",
         [](Stack& s, PlatformServices& platform) {
             auto state = std::make_unique<DevicesScreenState>();
             state->setApi(&s.devicesApi);
             state->setSessionController(s.harness.session.get());
             state->setPlatform(&platform);
             return page(std::move(state));
         }},
        {"admin dashboard", "AdminApi.getStats",
         [](Stack& s, PlatformServices&) {
             auto state = std::make_unique<AdminScreenState>();
             state->setApi(&s.adminApi);
             return page(std::move(state));
         }},
        {"admin clients", "AdminApi.listClients",
         [](Stack& s, PlatformServices&) {
             auto state = std::make_unique<AdminClientsScreenState>();
             state->setApi(&s.adminApi);
             return page(std::move(state));
         }},
        {"admin client", "AdminApi.getClient",
         [](Stack& s, PlatformServices& platform) {
             auto state = std::make_unique<AdminClientDetailsState>();
             state->setApi(&s.adminApi);
             state->setPlatform(&platform);
             state->setClientId(demo::DemoService::kClientId);
             return page(std::move(state));
         }},
        {"admin traffic", "AdminApi.traffic",
         [](Stack& s, PlatformServices& platform) {
             auto state = std::make_unique<AdminTrafficScreenState>();
             state->setApi(&s.adminApi);
             state->setPlatform(&platform);
             return page(std::move(state));
         }},
        {"admin tickets", "AdminApi.listTickets",
         [](Stack& s, PlatformServices&) {
             auto state = std::make_unique<AdminTicketsScreenState>();
             state->setApi(&s.adminApi);
             return page(std::move(state));
         }},
        {"admin ticket", "AdminApi.getTicket",
         [](Stack& s, PlatformServices& platform) {
             auto state = std::make_unique<AdminTicketDetailsState>();
             state->setApi(&s.adminApi);
             state->setPlatform(&platform);
             // 701 is the same ticket the AdminApi.getTicket row faults, at "/admin/tickets/701".
             state->setTicketId(701);
             return page(std::move(state));
         }},
        {"admin payments", "AdminApi.listPaymentMonths",
         [](Stack& s, PlatformServices& platform) {
             auto state = std::make_unique<AdminPaymentsScreenState>();
             state->setApi(&s.adminApi);
             state->setPlatform(&platform);
             return page(std::move(state));
         }},
        {"admin audit log", "AdminApi.listAudit",
         [](Stack& s, PlatformServices&) {
             auto state = std::make_unique<AdminAuditScreenState>();
             state->setApi(&s.adminApi);
             return page(std::move(state));
         }},
        {"administrators", "AdminApi.listAdmins",
         [](Stack& s, PlatformServices& platform) {
             auto state = std::make_unique<AdminAdminsScreenState>();
             state->setApi(&s.adminApi);
             state->setPlatform(&platform);
             return page(std::move(state));
         }},
    };
}

// A linear search over a freshly built table. An unknown name returns an empty Operation, which
// the test catches by checking that its path is not empty.
Operation operationNamed(const char* name) {
    for (const Operation& candidate : operations())
        if (candidate.name == QLatin1String(name))
            return candidate;
    return {};
}

} // namespace

void FaultTableTest::accountAndAdminPagesUnderFaults_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("fault");
    const QList<PageCase> cases = pageCases();
    for (int i = 0; i < cases.size(); ++i) {
        // Whether the page's first request has a field pointer, and so whether a WrongType row
        // makes sense for it.
        const bool typed = !operationNamed(cases[i].operation).wrongTypePointer.empty();
        for (Fault fault : {Fault::DetailedError, Fault::BareError, Fault::NotJson, Fault::WrongShape,
                            Fault::WrongType, Fault::Dropped, Fault::TimedOut}) {
            if (fault == Fault::WrongType && !typed)
                continue; // an untyped answer: the page reads what it can
            QTest::addRow("%s / %s", cases[i].page, faultName(fault)) << i << int(fault);
        }
    }
}

void FaultTableTest::accountAndAdminPagesUnderFaults() {
    QFETCH(int, index);
    QFETCH(int, fault);
    const PageCase pageCase = pageCases().at(index);
    // The page's first request is faulted with the same settings the operations table uses for
    // that request.
    const Operation op = operationNamed(pageCase.operation);
    QVERIFY(!op.path.isEmpty());

    Stack stack({std::chrono::seconds(5), kTimeout, kTimeout});
    const bool admin = op.name.startsWith(QLatin1String("AdminApi."));
    stack.harness.signIn(admin ? demo::DemoService::kAdminId : demo::DemoService::kClientId);
    // Restores the signed-in session before the page is made, so pages that read the session start
    // authenticated.
    runTask(stack.harness.session->restoreSession());
    testing::RecordingMessageHost messages;
    PlatformServices platform{nullptr};
    platform.setMessages(&messages);
    PageUnderTest screen = pageCase.make(stack, platform);
    // Taken after sign-in and page set-up, so only the faulted load is judged.
    const auto storedBefore = stack.harness.secrets.entries();

    QVERIFY(arm(stack.harness.service, op, Fault(fault)));
    // The 15 s limit exceeds the 4500 ms delay, so a TimedOut row ends by the client's time-out.
    runTask(screen.load(), std::chrono::seconds(15));
    stack.harness.service.clearFaults();
    // Read through Qt's property system by name. Each page must expose "errorText" and "loading"
    // properties for these checks to mean anything.
    QCOMPARE(screen.state->property("errorText").toString(),
             expectedMessage(op.rule, Fault(fault), op.fallback));
    QCOMPARE(screen.state->property("loading").toBool(), false);
    QCOMPARE(stack.harness.secrets.entries(), storedBefore);
    // Failures must show in the page's own text, not through the platform's messages.
    QVERIFY(messages.texts().isEmpty());

    // Still usable: the retry loads.
    runTask(screen.load(), std::chrono::seconds(15));
    QCOMPARE(screen.state->property("errorText").toString(), QString());
}

#include "TestMain.h"
ZORVAN_TEST_GUILESS_MAIN(FaultTableTest)
#include "tst_fault_table.moc"
