#pragma once

#include "core/json/Json.h"

#include <QString>

#include <optional>

namespace zorvan {

// Client figures and revenue of the admin dashboard (the "stats" object). Built by fromJson: absent or null
// keys take their defaults, a flag is true only for JSON true, numbers are cut to integers where one is
// meant, and a present value of the wrong type throws ParseError.
struct AdminStats {
    qint64 totalClients = 0;     // "total_clients"
    qint64 activeClients = 0;    // "active_clients"
    qint64 trialClients = 0;     // "trial_clients"
    qint64 expiringClients = 0;  // "expiring_clients"
    qint64 expiredClients = 0;   // "expired_clients"
    qint64 activationsToday = 0; // "activations_today"
    qint64 activationsWeek = 0;  // "activations_week"
    qint64 activationsMonth = 0; // "activations_month"
    qint64 paymentsMonth = 0;    // "payments_month"
    double revenueToday = 0;     // "revenue_today"
    double revenueWeek = 0;      // "revenue_week"
    double revenueMonth = 0;     // "revenue_month"

    static AdminStats fromJson(const Json& json);
    bool operator==(const AdminStats&) const = default;
};

} // namespace zorvan
