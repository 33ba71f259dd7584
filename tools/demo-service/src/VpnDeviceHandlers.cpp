/*
 * Serves a client's VPN configuration slots: listing them with the limit, adding, renaming,
 * revoking and retrying them, their connection data, and the /vpn/access answer that picks one
 * ready slot. Every route needs a bearer token and works on ctx.account, changing its vpnDevices
 * vector in place, with ctx.now as the time. No handler here marks a slot ready: a new or retried
 * slot is pending with a readyAt from the store, and VpnDevice::settle moves it on once that time
 * has passed.
 */
#include "VpnDeviceHandlers.h"

#include "ConnectionProfile.h"
#include "DemoStore.h"

#include <QUuid>

namespace zorvan::demo {

namespace {
// Shared by every handler that looks a device up by the id in its path.
const QString kNotFound = QStringLiteral("Устройство не найдено");

// Accepts only the six listed names, compared exactly, so "Android" is refused.
bool isPlatform(const QString& p) {
    static const QStringList known{QStringLiteral("android"), QStringLiteral("ios"),
                                   QStringLiteral("windows"), QStringLiteral("macos"),
                                   QStringLiteral("linux"),   QStringLiteral("other")};
    return known.contains(p);
}
} // namespace

// Paths with {id} hand that number to the handlers through ctx.intParam(0).
void VpnDeviceHandlers::registerRoutes(Router& router) {
    using A = Router::Access;
    router.add("GET", QStringLiteral("/me/vpn-devices"), A::Bearer,
               [this](RequestContext& c) { return list(c); });
    router.add("POST", QStringLiteral("/me/vpn-devices"), A::Bearer,
               [this](RequestContext& c) { return add(c); });
    router.add("GET", QStringLiteral("/me/vpn-devices/{id}/subscription"), A::Bearer,
               [this](RequestContext& c) { return connectionData(c); });
    router.add("PATCH", QStringLiteral("/me/vpn-devices/{id}"), A::Bearer,
               [this](RequestContext& c) { return rename(c); });
    router.add("POST", QStringLiteral("/me/vpn-devices/{id}/revoke"), A::Bearer,
               [this](RequestContext& c) { return revoke(c); });
    router.add("POST", QStringLiteral("/me/vpn-devices/{id}/retry"), A::Bearer,
               [this](RequestContext& c) { return retry(c); });
    router.add("GET", QStringLiteral("/vpn/access"), A::Bearer,
               [this](RequestContext& c) { return access(c); });
}

// can_add_more needs both an active subscription and a free slot. With maxDevices 3 and 3 active
// it is false even while paid, and an inactive subscription makes it false at any count.
Json VpnDeviceHandlers::limitJson(const RequestContext& ctx) {
    const Account& a = *ctx.account;
    const int active = a.activeVpnDevices();
    const int max = a.subscription.maxDevices;
    return Json{{"active_devices", active},
                {"max_devices", max},
                {"can_add_more", a.subscription.isActiveAt(ctx.now) && active < max}};
}

// Lists every slot in stored order, revoked and expired ones included.
HttpResponse VpnDeviceHandlers::list(RequestContext& ctx) {
    Json devices = Json::array();
    for (const VpnDevice& d : ctx.account->vpnDevices)
        devices.push_back(d.toJson());
    return HttpResponse::ok(Json{{"devices", std::move(devices)}, {"limit", limitJson(ctx)}});
}

// A missing id gives 404. A revoked slot gives 409 before the readiness check, so it gets its own
// text. Only a ready slot gets its profile.
HttpResponse VpnDeviceHandlers::connectionData(RequestContext& ctx) {
    const VpnDevice* device = ctx.account->vpnDevice(ctx.intParam(0));
    if (!device)
        return HttpResponse::error(404, kNotFound);
    if (device->isRevoked)
        return HttpResponse::error(409, QStringLiteral("Устройство отключено"));
    if (!device->isReady())
        return HttpResponse::error(409, QStringLiteral("Доступ для устройства ещё настраивается"));
    return HttpResponse::ok(ConnectionProfile::forDevice(*ctx.account, *device, ctx.now));
}

// Trimming comes before both checks, so a name of only spaces counts as empty and surrounding
// spaces don't count toward the limit. On success name holds the trimmed text.
std::optional<HttpResponse> VpnDeviceHandlers::readName(const Json& body, QString& name) {
    if (auto err = RequestContext::text(body, "name", name))
        return err;
    name = name.trimmed();
    if (name.isEmpty())
        return HttpResponse::error(400, QStringLiteral("Укажите название"));
    if (name.size() > kMaxNameLength)
        return HttpResponse::error(400, QStringLiteral("Название не длиннее 80 символов"));
    return std::nullopt;
}

// Checks run body, name, platform, then subscription and limit, so a malformed request gets 400
// even when the subscription would give 403.
HttpResponse VpnDeviceHandlers::add(RequestContext& ctx) {
    Json body;
    QString name, platform;
    if (auto err = ctx.readObject(body))
        return *err;
    if (auto err = readName(body, name))
        return *err;
    if (auto err = RequestContext::text(body, "platform", platform))
        return *err;
    if (!isPlatform(platform))
        return HttpResponse::error(400, QStringLiteral("Неизвестная платформа"));
    Account& a = *ctx.account;
    if (!a.subscription.isActiveAt(ctx.now))
        return HttpResponse::error(403, QStringLiteral("Нужна активная подписка"));
    // Compares the count before the new slot: with maxDevices 2, two active slots are refused with
    // 409, and one active slot lets the request through.
    if (a.activeVpnDevices() >= a.subscription.maxDevices) {
        return HttpResponse::error(
            409, QStringLiteral("Достигнут лимит устройств (%1). Увеличьте лимит на экране подписки.")
                     .arg(a.subscription.maxDevices));
    }
    VpnDevice d;
    d.id = m_deps.store.nextId();
    d.name = name;
    d.platform = platform;
    d.status = QStringLiteral("pending");
    // Each slot gets its own fresh random UUID, written without braces.
    d.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The store decides when provisioning ends. Until then the slot answers as pending.
    d.readyAt = m_deps.store.provisioningDoneAt(ctx.now);
    d.createdAt = ctx.now;
    d.updatedAt = ctx.now;
    // A copy goes into the account; the response is built from the local d, which holds the same
    // values.
    a.vpnDevices.push_back(d);
    return HttpResponse::json(201, Json{{"device", d.toJson()}});
}

// The device is looked up before the body is read, so an unknown id answers 404 whatever the body.
// Revoked slots can still be renamed.
HttpResponse VpnDeviceHandlers::rename(RequestContext& ctx) {
    VpnDevice* device = ctx.account->vpnDevice(ctx.intParam(0));
    if (!device)
        return HttpResponse::error(404, kNotFound);
    Json body;
    QString name;
    if (auto err = ctx.readObject(body))
        return *err;
    if (auto err = readName(body, name))
        return *err;
    device->name = name;
    device->updatedAt = ctx.now;
    return HttpResponse::ok(Json{{"device", device->toJson()}});
}

// Revoking twice is allowed. The second call changes nothing, keeps the first updatedAt, and still
// answers 200 with the device.
HttpResponse VpnDeviceHandlers::revoke(RequestContext& ctx) {
    VpnDevice* device = ctx.account->vpnDevice(ctx.intParam(0));
    if (!device)
        return HttpResponse::error(404, kNotFound);
    if (!device->isRevoked) {
        device->isRevoked = true;
        device->status = QStringLiteral("revoked");
        // With readyAt cleared, the revoked slot keeps no provisioning time.
        device->readyAt = {};
        device->updatedAt = ctx.now;
    }
    return HttpResponse::ok(Json{{"device", device->toJson()}});
}

// Revoked and ready slots are refused with 409. A revoking slot is finished as revoked. Any other
// status, pending or expired included, goes back to pending with a new readyAt from the store.
HttpResponse VpnDeviceHandlers::retry(RequestContext& ctx) {
    VpnDevice* device = ctx.account->vpnDevice(ctx.intParam(0));
    if (!device)
        return HttpResponse::error(404, kNotFound);
    if (device->isRevoked)
        return HttpResponse::error(409, QStringLiteral("Устройство отключено"));
    if (device->status == QLatin1String("ready"))
        return HttpResponse::error(409, QStringLiteral("Устройство уже готово к подключению"));
    if (device->status == QLatin1String("revoking")) {
        // Finishing the revocation frees the slot.
        device->isRevoked = true;
        device->status = QStringLiteral("revoked");
    } else {
        device->status = QStringLiteral("pending");
        device->readyAt = m_deps.store.provisioningDoneAt(ctx.now);
    }
    device->updatedAt = ctx.now;
    return HttpResponse::ok(Json{{"device", device->toJson()}});
}

// The first ready slot is taken, and a later one replaces it only if it is legacy and the current
// pick is not. With ready slots A (not legacy) then B (legacy), B is used. With two legacy slots,
// the first one stays.
HttpResponse VpnDeviceHandlers::access(RequestContext& ctx) {
    const Account& a = *ctx.account;
    const VpnDevice* chosen = nullptr;
    for (const VpnDevice& d : a.vpnDevices) {
        if (d.isReady() && (!chosen || (d.isLegacy && !chosen->isLegacy)))
            chosen = &d;
    }
    const bool subscriptionActive = a.subscription.isActiveAt(ctx.now);
    Json vpn = chosen ? ConnectionProfile::forDevice(a, *chosen, ctx.now) : Json::object();
    // When no slot is ready, vpn is an empty object, so access is false and vpn is sent as {}. An
    // active subscription also needs a non-empty manual_urls list to give access.
    const bool access = subscriptionActive && vpn.contains("manual_urls") && !vpn["manual_urls"].empty();
    return HttpResponse::ok(Json{{"access",
                                  {{"access", access},
                                   {"subscription_active", subscriptionActive},
                                   {"expires_at", isoUtc(a.subscription.paidUntil)},
                                   {"vpn", std::move(vpn)}}}});
}

} // namespace zorvan::demo
