/*
 * Reads one month's payments; count and total are taken as sent, not recomputed from the list, and
 * each object item of "payments" goes through AdminMonthPayment::fromJson.
 */
#include "core/models/AdminMonthPayments.h"

#include "core/json/JsonReader.h"

namespace zorvan {

AdminMonthPayments AdminMonthPayments::fromJson(const Json& json) {
    const JsonReader r(json, "admin_month_payments");
    AdminMonthPayments v;
    v.month = r.text("month", QString());
    v.count = r.integer("count", 0);
    v.total = r.number("total", 0);
    v.payments = JsonReader::objectRecords<AdminMonthPayment>(r.arrayOrNull("payments"));
    return v;
}

} // namespace zorvan
