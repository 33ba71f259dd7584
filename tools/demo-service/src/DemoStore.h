#pragma once

#include "Account.h"
#include "PaymentOrder.h"

#include <QDateTime>
#include <QString>

#include <map>

namespace zorvan::demo {

// The in-memory data of the service: accounts with their sessions, VPN devices and tickets, plus
// payment orders. Time-driven changes (provisioning finishing, support answering) are applied
// lazily by settle() when an account is read.
class DemoStore {
public:
    DemoStore();

    // Back to the seeded accounts; the tunables below keep their values.
    void reset();

    Account* account(qint64 clientId);
    Account* accountByEmail(const QString& email);
    Account& createAccountForEmail(const QString& email, const QDateTime& now);
    std::map<qint64, Account>& accounts() { return m_accounts; }

    // Ids of sessions, VPN devices, tickets and messages come from one sequence.
    int nextId() { return m_nextId++; }

    PaymentOrder& addOrder(PaymentOrder order);
    PaymentOrder* order(const QString& orderId);

    void settle(Account& account, const QDateTime& now);
    // When a slot created or retried now becomes ready.
    QDateTime provisioningDoneAt(const QDateTime& now) const;
    // Schedules the canned support answer for a ticket that just got a client message.
    void scheduleSupportReply(SupportTicket& ticket, const QDateTime& now) const;

    int provisioningDelayMs = 3000;
    int supportReplyDelayMs = 8000;

private:
    std::map<qint64, Account> m_accounts;
    std::map<QString, PaymentOrder> m_orders;
    int m_nextId = 1000;
    int m_nextOrder = 10001;
    qint64 m_nextClientId = 100;
};

} // namespace zorvan::demo
