#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace zorvan::demo {

// One administrator action, as the audit log keeps it.
struct AuditEntry {
    int id = 0;
    QString admin;  // who acted: e-mail, else "tg:<id>"
    QString action; // grant_days, deactivate, set_max_devices, broadcast, ticket_reply, ticket_close,
                    // admin_add, admin_remove
    std::optional<qint64> targetClientId;
    QString details;
    QDateTime createdAt;
};

} // namespace zorvan::demo
