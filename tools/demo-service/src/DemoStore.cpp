#include "DemoStore.h"

#include "DemoSeed.h"

#include <QRandomGenerator>

namespace zorvan::demo {

namespace {
const QString kCannedReply = QStringLiteral(
    "Здравствуйте! Спасибо за обращение. Мы проверили ваш аккаунт: подписка активна, серверы работают "
    "штатно. Попробуйте обновить подписку в приложении и переподключиться. Если не поможет, пришлите, "
    "пожалуйста, время подключения и выбранную локацию.");
}

DemoStore::DemoStore() {
    reset();
}

void DemoStore::reset() {
    m_accounts.clear();
    m_orders.clear();
    m_nextId = 1000;
    m_nextOrder = 10001;
    m_nextClientId = 100;
    DemoSeed::populate(*this, QDateTime::currentDateTimeUtc());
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
    const qint64 id = m_nextClientId++;
    Account& a = m_accounts[id];
    a.id = id;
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
