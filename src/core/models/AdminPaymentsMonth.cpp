/*
 * Reads one month summary: the month key defaults to an empty text, and count and total to 0.
 */
#include "core/models/AdminPaymentsMonth.h"

#include "core/json/JsonReader.h"

namespace zorvan {

AdminPaymentsMonth AdminPaymentsMonth::fromJson(const Json& json) {
    const JsonReader r(json, "admin_payments_month");
    AdminPaymentsMonth v;
    v.month = r.text("month", QString());
    v.count = r.integer("count", 0);
    v.total = r.number("total", 0);
    return v;
}

} // namespace zorvan
