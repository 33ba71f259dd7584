/*
 * Reads one payment of an administered client from the service's JSON, one key per field.
 */
#include "core/models/AdminClientPayment.h"

#include "core/json/JsonReader.h"

namespace zorvan {

AdminClientPayment AdminClientPayment::fromJson(const Json& json) {
    const JsonReader r(json, "admin_payment");
    AdminClientPayment v;
    v.id = r.integer("id", 0);
    // The amount is kept in its text form as the service sent it, and "—" when absent.
    v.amount = r.optTextForm("amount").value_or(QStringLiteral("—"));
    v.months = r.optInt("months");
    v.status = r.optText("status");
    v.createdAt = r.optText("created_at");
    return v;
}

} // namespace zorvan
