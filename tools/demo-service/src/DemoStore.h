#pragma once

#include "Account.h"
#include "AdminRecord.h"
#include "AuditEntry.h"
#include "PaymentOrder.h"

#include <QDateTime>
#include <QString>

#include <QStringList>

#include <map>
#include <vector>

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

    // --- administration
    // Administrators set in the service's environment: e-mail addresses or Telegram IDs.
    QStringList envAdmins;
    std::vector<AdminRecord>& admins() { return m_admins; }
    std::vector<AuditEntry>& audit() { return m_audit; }
    int nextAdminId() { return m_nextAdminId++; }
    // The account is an administrator: marked as one, or named by an environment or stored entry.
    bool isAdmin(const Account& account) const;
    void recordAudit(const Account& admin, const QString& action, std::optional<qint64> target,
                     const QString& details, const QDateTime& now);
    // The VPN panels' view moves on with time: online clients use traffic, and every few minutes some
    // clients come online or go offline (with an observation in their history).
    void advanceTraffic(const QDateTime& now);
    // Adds `count` believable clients after the seeded ones (the seeding of reset() is unchanged).
    void addGeneratedClients(int count, const QDateTime& now);
    // Seeded extra clients that reset() brings back (set before or after construction).
    void setGeneratedClientCount(int count);

    int provisioningDelayMs = 3000;
    // How long a broadcast takes before it answers (the executable sets a believable pause).
    int broadcastPauseMs = 0;
    int supportReplyDelayMs = 8000;

private:
    std::map<qint64, Account> m_accounts;
    std::map<QString, PaymentOrder> m_orders;
    int m_nextId = 1000;
    int m_nextOrder = 10001;
    qint64 m_nextClientId = 100;
    std::vector<AdminRecord> m_admins;
    std::vector<AuditEntry> m_audit;
    int m_nextAdminId = 1;
    int m_nextAuditId = 1;
    int m_generatedClients;
    QDateTime m_trafficAt; // when advanceTraffic last ran
};

} // namespace zorvan::demo
