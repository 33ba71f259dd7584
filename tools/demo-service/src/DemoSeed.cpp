/*
 * Fills a DemoStore with two fixed accounts, an administrator and a client. All of their
 * timestamps are offsets from one reference time, so the data looks equally old whenever it is
 * loaded. populate rounds that time to the minute and hands each account to a seeding function.
 * Small builders create login sessions and VPN devices with matching timestamps. The client holds
 * the richer state: three sessions (one revoked), three VPN devices (one stuck in "revoking") and
 * two support tickets.
 */
#include "DemoSeed.h"

#include "DemoStore.h"

namespace zorvan::demo {

namespace {

// Steps back whole days, then hours: daysAgo(now, 2, 3) is now minus 2 days minus 10800 s. Hours
// default to 0, so most calls step back whole days.
QDateTime daysAgo(const QDateTime& now, int days, int hours = 0) {
    return now.addDays(-days).addSecs(-hours * 3600);
}

// The session's updatedAt and lastSeenAt both take the last-seen time. A session stays live unless
// revoked is passed as true.
LoginSession session(int id, const QString& uid, const QString& platform, const QString& name,
                     const QString& app, const QString& os, const QDateTime& created,
                     const QDateTime& lastSeen, bool revoked = false) {
    LoginSession s;
    s.id = id;
    s.deviceUid = uid;
    s.platform = platform;
    s.deviceName = name;
    s.appVersion = app;
    s.osVersion = os;
    s.isRevoked = revoked;
    s.createdAt = created;
    s.updatedAt = lastSeen;
    s.lastSeenAt = lastSeen;
    return s;
}

// Every device starts "ready", with readyAt and updatedAt 3 seconds after creation: a device
// created at 12:00:00 reports ready at 12:00:03. Callers overwrite status and times afterwards for
// other states.
VpnDevice vpnDevice(int id, const QString& name, const QString& platform, bool legacy, const QString& uuid,
                    const QDateTime& created) {
    VpnDevice d;
    d.id = id;
    d.name = name;
    d.platform = platform;
    d.status = QStringLiteral("ready");
    d.isLegacy = legacy;
    d.uuid = uuid;
    d.readyAt = created.addSecs(3);
    d.createdAt = created;
    d.updatedAt = created.addSecs(3);
    return d;
}

// The client's seeded ids sit in separate ranges (sessions 501–503, VPN devices 301–303, tickets
// and messages 701–706), so no two of its objects share an id.
void seedClient(Account& a, const QDateTime& now) {
    a.id = DemoSeed::kClientId;
    a.publicId = QStringLiteral("ZRV-7K3M9Q");
    a.telegramId = QStringLiteral("583920174");
    a.fullName = QStringLiteral("Анна Смирнова");
    a.login = QStringLiteral("anna_smirnova");
    a.email = QStringLiteral("client@zorvan.example");
    a.createdVia = QStringLiteral("telegram");
    a.createdAt = daysAgo(now, 243, 5);
    a.updatedAt = daysAgo(now, 10, 2);
    a.lastLoginAt = daysAgo(now, 2, 3);
    a.subscription.active = true;
    a.subscription.paid = true;
    // With now at 10:00 on day D, paidUntil is 14:00 on day D+20.
    a.subscription.paidUntil = now.addDays(20).addSecs(4 * 3600);
    a.subscription.planCode = QStringLiteral("1m");
    a.subscription.maxDevices = 3;

    a.sessions.push_back(session(501, QStringLiteral("zorvan-android-1714032000123456-3fa9c2d81b07"),
                                 QStringLiteral("android"), QStringLiteral("Pixel 7"),
                                 QStringLiteral("2.3.1+87"), QStringLiteral("Android 14"), daysAgo(now, 96),
                                 daysAgo(now, 0, 1)));
    a.sessions.push_back(session(502, QStringLiteral("zorvan-macos-1719835200654321-a41e0c9f7d25"),
                                 QStringLiteral("macos"), QStringLiteral("MacBook Air Анны"),
                                 QStringLiteral("2.2.0+80"), QStringLiteral("macOS 14.4"), daysAgo(now, 64),
                                 daysAgo(now, 6, 4)));
    // This session is revoked and was last seen 21 days ago; the other two stay live.
    a.sessions.push_back(session(503, QStringLiteral("zorvan-windows-1709251200987654-5c2b8e41f0a3"),
                                 QStringLiteral("windows"), QStringLiteral("Рабочий ноутбук"),
                                 QStringLiteral("2.0.4+61"), QStringLiteral("Windows 11 Pro 23H2"),
                                 daysAgo(now, 150), daysAgo(now, 21), true));

    a.vpnDevices.push_back(vpnDevice(301, QStringLiteral("Основное устройство"), QStringLiteral("android"),
                                     true, QStringLiteral("5f1c7a2e-9b4d-4c8e-a6f3-2d7b9e0c4a11"),
                                     daysAgo(now, 243, 4)));
    a.vpnDevices.push_back(vpnDevice(302, QStringLiteral("Ноутбук Windows"), QStringLiteral("windows"), false,
                                     QStringLiteral("b8e24d91-3a6f-4f20-9c57-71e0d3a8f5c2"),
                                     daysAgo(now, 41, 7)));
    // Its revocation got stuck on one server: the slot stays taken until the user retries.
    VpnDevice tablet =
        vpnDevice(303, QStringLiteral("Старый планшет"), QStringLiteral("android"), false,
                  QStringLiteral("7d3e9a10-4c2b-4e8f-b1a6-90c5d2e7f318"), daysAgo(now, 120, 2));
    // A revoking device has no ready time, and its last update (1 day 6 h ago) comes well after
    // its creation 120 days back.
    tablet.status = QStringLiteral("revoking");
    tablet.readyAt = {};
    tablet.updatedAt = daysAgo(now, 1, 6);
    a.vpnDevices.push_back(tablet);

    SupportTicket t1;
    t1.id = 701;
    t1.subject = QStringLiteral("Не подключается сервер в Германии");
    t1.status = QStringLiteral("answered");
    t1.createdAt = daysAgo(now, 3, 5);
    // The first message reuses the ticket's creation time. The support reply follows two hours
    // later (3 days 5 h ago versus 3 days 3 h ago).
    t1.messages.push_back(
        {702, QStringLiteral("client"),
         QStringLiteral("Здравствуйте! С утра не могу подключиться к серверу во Франкфурте, "
                        "Нидерланды работают нормально. Happ пишет «timeout»."),
         t1.createdAt});
    t1.messages.push_back(
        {703, QStringLiteral("support"),
         QStringLiteral("Здравствуйте, Анна! Ночью на узле во Франкфурте шли плановые работы, "
                        "сейчас всё восстановлено. Обновите подписку в приложении и "
                        "переподключитесь, пожалуйста."),
         daysAgo(now, 3, 3)});
    a.tickets.push_back(t1);

    SupportTicket t2;
    t2.id = 704;
    t2.subject = QStringLiteral("Оплата прошла, а срок не продлился");
    t2.status = QStringLiteral("closed");
    t2.createdAt = daysAgo(now, 38, 2);
    t2.messages.push_back(
        {705, QStringLiteral("client"),
         QStringLiteral("Оплатила подписку картой, деньги списались, но в приложении всё ещё "
                        "старая дата окончания."),
         t2.createdAt});
    t2.messages.push_back(
        {706, QStringLiteral("support"),
         QStringLiteral("Платёж зачислен, срок подписки продлён. Нажмите «Обновить» на экране "
                        "подписки. Спасибо, что остаётесь с нами!"),
         daysAgo(now, 38, 1)});
    // Closed 37 days ago: a day and two hours after the ticket opened, and after the reply at 38
    // days 1 h ago.
    t2.closedAt = daysAgo(now, 37);
    a.tickets.push_back(t2);
}

// The administrator gets one live session and one legacy VPN device created with the account 412
// days back. Its subscription runs 200 days ahead with room for 5 devices.
void seedAdmin(Account& a, const QDateTime& now) {
    a.id = DemoSeed::kAdminId;
    a.publicId = QStringLiteral("ZRV-0001AD");
    a.telegramId = QStringLiteral("100200300");
    a.fullName = QStringLiteral("Дмитрий Орлов");
    a.login = QStringLiteral("admin");
    a.email = QStringLiteral("admin@zorvan.example");
    a.createdVia = QStringLiteral("email");
    a.isAdmin = true;
    a.createdAt = daysAgo(now, 412);
    a.updatedAt = daysAgo(now, 30);
    a.lastLoginAt = daysAgo(now, 0, 5);
    a.subscription.active = true;
    a.subscription.paid = true;
    a.subscription.paidUntil = now.addDays(200);
    a.subscription.planCode = QStringLiteral("12m");
    a.subscription.maxDevices = 5;
    a.sessions.push_back(session(511, QStringLiteral("zorvan-linux-1701388800112233-9d0e4b7a6c15"),
                                 QStringLiteral("linux"), QStringLiteral("ThinkPad X1"),
                                 QStringLiteral("2.3.1+87"), QStringLiteral("Debian GNU/Linux 12"),
                                 daysAgo(now, 200), daysAgo(now, 0, 5)));
    a.vpnDevices.push_back(vpnDevice(311, QStringLiteral("Рабочий ПК"), QStringLiteral("linux"), true,
                                     QStringLiteral("0c9d8e7f-6a5b-4c3d-8e2f-1a0b9c8d7e6f"),
                                     daysAgo(now, 412)));
}

} // namespace

// Rounds the given time down first, so 10:15:42 becomes 10:15:00. Every seeded time then falls on
// a whole minute, except the 3-second ready offsets. Both accounts are reached through
// store.accounts() by their fixed ids and filled in place.
void DemoSeed::populate(DemoStore& store, const QDateTime& nowExact) {
    const QDateTime now = DemoSeed::roundedToMinute(nowExact);
    seedAdmin(store.accounts()[kAdminId], now);
    seedClient(store.accounts()[kClientId], now);
}

} // namespace zorvan::demo
