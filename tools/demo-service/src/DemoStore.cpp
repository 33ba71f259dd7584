/*
 * Keeps the demo service's state in memory: accounts in a map keyed by client id, payment orders
 * keyed by their "ord-" id, administrator records and an audit list. reset() clears all of it,
 * restarts every counter and refills the store from DemoSeed and AdminSeed plus the configured
 * number of generated clients. Nothing runs on a timer. settle() posts due support replies and
 * settles devices, and advanceTraffic() moves the simulated panel traffic forward, each only when
 * called with the current moment.
 */
#include "DemoStore.h"

#include "AdminSeed.h"
#include "DemoSeed.h"

#include <QRandomGenerator>

#include <algorithm>

namespace zorvan::demo {

namespace {
// Posted by settle() as the support side's message in each ticket whose reply has come due.
const QString kCannedReply = QStringLiteral(
    "Здравствуйте! Спасибо за обращение. Мы проверили ваш аккаунт: подписка активна, серверы работают "
    "штатно. Попробуйте обновить подписку в приложении и переподключиться. Если не поможет, пришлите, "
    "пожалуйста, время подключения и выбранную локацию.");
}

DemoStore::DemoStore() : m_generatedClients(AdminSeed::kDefaultGeneratedClients) {
    // reset() never touches this list, so entries assigned after construction survive it.
    envAdmins = {QStringLiteral("admin@zorvan.example")};
    reset();
}

void DemoStore::reset() {
    m_accounts.clear();
    m_orders.clear();
    m_nextId = 1000;
    m_nextOrder = 10001;
    m_nextClientId = 100;
    m_admins.clear();
    m_audit.clear();
    m_nextAdminId = 1;
    m_nextAuditId = 1;
    // Seed moments are whole minutes, while the traffic clock starts at the exact current moment.
    const QDateTime now = DemoSeed::roundedToMinute(QDateTime::currentDateTimeUtc());
    m_trafficAt = QDateTime::currentDateTimeUtc();
    DemoSeed::populate(*this, now);
    AdminSeed::populate(*this, now);
    AdminSeed::generateClients(*this, AdminSeed::kFirstGeneratedId, m_generatedClients, now);
}

void DemoStore::setGeneratedClientCount(int count) {
    // Raising the count adds the difference at once, so going from 20 to 25 adds 5 clients.
    // Lowering it removes nothing until the next reset(), and a negative count is stored as 0.
    const int extra = count - m_generatedClients;
    if (extra > 0)
        addGeneratedClients(extra, QDateTime::currentDateTimeUtc());
    m_generatedClients = std::max(0, count);
}

void DemoStore::addGeneratedClients(int count, const QDateTime& now) {
    // Starts at the first id at or above kFirstGeneratedId that is not in use yet.
    qint64 firstId = AdminSeed::kFirstGeneratedId;
    while (m_accounts.count(firstId))
        ++firstId;
    AdminSeed::generateClients(*this, firstId, count, now);
}

void DemoStore::advanceTraffic(const QDateTime& now) {
    // The first call, or a clock that did not move forward, only records the moment.
    if (!m_trafficAt.isValid() || now <= m_trafficAt) {
        m_trafficAt = now;
        return;
    }
    constexpr qint64 kSlot = 300; // seconds between changes of who is online
    // Gaps longer than an hour count as one hour of traffic.
    const qint64 elapsed = std::min<qint64>(m_trafficAt.secsTo(now), 3600);
    const qint64 firstSlot = m_trafficAt.toSecsSinceEpoch() / kSlot;
    const qint64 lastSlot = now.toSecsSinceEpoch() / kSlot;
    for (auto& [id, a] : m_accounts) {
        TrafficState& t = a.traffic;
        if (t.bytes <= 0 && !t.lastOnlineAt.isValid())
            continue; // never seen by the panels
        if (t.onlineNow) {
            // Online accounts use a fixed per-id rate in KiB/s: id 1003 gives 150 + 2*120 = 390,
            // so 300 s adds 300*390*1024 = 119,808,000 bytes. This runs before the subscription
            // check, so an online account that is disabled or lapsed still counts traffic.
            t.bytes += elapsed * (150 + (id % 7) * 120) * 1024;
            t.lastOnlineAt = now;
        }
        if (!a.subscription.isActiveAt(now) || !a.isEnabled)
            continue;
        // Walks the 300-second slot boundaries crossed since the last call, at most 12 of them.
        // The account flips its online state in a slot when id + slot is a multiple of 17, and
        // each flip is logged with whether its IP count exceeds the device limit.
        for (qint64 slot = firstSlot + 1; slot <= lastSlot && slot - firstSlot <= 12; ++slot) {
            if ((id + slot) % 17 != 0)
                continue;
            t.onlineNow = !t.onlineNow;
            // Online means 1 or 2 IPs, by the parity of id + slot; offline means 0.
            t.ipCount = t.onlineNow ? 1 + int((id + slot) % 2) : 0;
            if (t.onlineNow)
                t.lastOnlineAt = now;
            TrafficState::Observation o;
            o.observedAt = now;
            o.online = t.onlineNow;
            o.ipCount = t.ipCount;
            o.maxDevices = a.subscription.maxDevices;
            o.exceeded = o.ipCount > o.maxDevices;
            t.history.push_back(o);
        }
    }
    m_trafficAt = now;
}

bool DemoStore::isAdmin(const Account& account) const {
    if (account.isAdmin)
        return true;
    auto named = [&](const QString& email, const QString& telegramId) {
        return (!email.isEmpty() && email.compare(account.email, Qt::CaseInsensitive) == 0) ||
               (!telegramId.isEmpty() && telegramId == account.telegramId);
    };
    // An entry containing '@' is matched as an e-mail, case-insensitively; any other entry must
    // equal the Telegram ID exactly. Empty values never match.
    for (const QString& entry : envAdmins) {
        if (named(entry.contains(QLatin1Char('@')) ? entry : QString(),
                  entry.contains(QLatin1Char('@')) ? QString() : entry))
            return true;
    }
    for (const AdminRecord& admin : m_admins) {
        if (named(admin.email, admin.telegramId))
            return true;
    }
    return false;
}

void DemoStore::recordAudit(const Account& admin, const QString& action, std::optional<qint64> target,
                            const QString& details, const QDateTime& now) {
    const QString who = admin.email.isEmpty() ? QStringLiteral("tg:") + admin.telegramId : admin.email;
    m_audit.push_back({m_nextAuditId++, who, action, target, details, now});
}

Account* DemoStore::account(qint64 clientId) {
    auto it = m_accounts.find(clientId);
    return it == m_accounts.end() ? nullptr : &it->second;
}

Account* DemoStore::accountByEmail(const QString& email) {
    for (auto& [id, account] : m_accounts) {
        if (!account.email.isEmpty() && account.email.compare(email, Qt::CaseInsensitive) == 0)
            return &account;
    }
    return nullptr;
}

Account& DemoStore::createAccountForEmail(const QString& email, const QDateTime& now) {
    // Skips ids already taken by seeded or generated clients.
    while (m_accounts.count(m_nextClientId))
        ++m_nextClientId;
    const qint64 id = m_nextClientId++;
    Account& a = m_accounts[id];
    a.id = id;
    // Six upper-case hex digits drawn from [0x100000, 0xFFFFFF), so the zero padding never
    // applies.
    a.publicId = QStringLiteral("ZRV-%1")
                     .arg(QRandomGenerator::global()->bounded(0x100000, 0xFFFFFF), 6, 16, QLatin1Char('0'))
                     .toUpper();
    a.email = email;
    a.createdVia = QStringLiteral("email");
    a.createdAt = now;
    a.updatedAt = now;
    a.subscription = SubscriptionState{};
    return a;
}

PaymentOrder& DemoStore::addOrder(PaymentOrder order) {
    order.id = QStringLiteral("ord-%1").arg(m_nextOrder++);
    return m_orders[order.id] = std::move(order);
}

PaymentOrder* DemoStore::order(const QString& orderId) {
    auto it = m_orders.find(orderId);
    return it == m_orders.end() ? nullptr : &it->second;
}

void DemoStore::settle(Account& account, const QDateTime& now) {
    for (VpnDevice& d : account.vpnDevices)
        d.settle(now);
    for (SupportTicket& t : account.tickets) {
        if (t.replyDueAt.isValid() && t.replyDueAt <= now) {
            // The reply is stamped with its due moment rather than now, and clearing replyDueAt
            // keeps it from being posted twice.
            t.messages.push_back({nextId(), QStringLiteral("support"), kCannedReply, t.replyDueAt});
            t.status = QStringLiteral("answered");
            t.replyDueAt = {};
        }
    }
}

QDateTime DemoStore::provisioningDoneAt(const QDateTime& now) const {
    return now.addMSecs(provisioningDelayMs);
}

void DemoStore::scheduleSupportReply(SupportTicket& ticket, const QDateTime& now) const {
    ticket.replyDueAt = now.addMSecs(supportReplyDelayMs);
}

} // namespace zorvan::demo
