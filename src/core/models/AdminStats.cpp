/*
 * Reads the dashboard figures; each field has its own key and a default of 0, so a missing figure
 * shows as zero instead of failing the whole record.
 */
#include "core/models/AdminStats.h"

#include "core/json/JsonReader.h"

namespace zorvan {

AdminStats AdminStats::fromJson(const Json& json) {
    const JsonReader r(json, "admin_stats");
    AdminStats v;
    v.totalClients = r.integer("total_clients", 0);
    v.activeClients = r.integer("active_clients", 0);
    v.trialClients = r.integer("trial_clients", 0);
    v.expiringClients = r.integer("expiring_clients", 0);
    v.expiredClients = r.integer("expired_clients", 0);
    v.activationsToday = r.integer("activations_today", 0);
    v.activationsWeek = r.integer("activations_week", 0);
    v.activationsMonth = r.integer("activations_month", 0);
    v.paymentsMonth = r.integer("payments_month", 0);
    // Revenue is read as a number, not cut to an integer like the counters above, so fractional
    // amounts survive.
    v.revenueToday = r.number("revenue_today", 0);
    v.revenueWeek = r.number("revenue_week", 0);
    v.revenueMonth = r.number("revenue_month", 0);
    return v;
}

} // namespace zorvan
