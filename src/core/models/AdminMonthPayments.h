#pragma once

#include "core/json/Json.h"
#include "core/models/AdminMonthPayment.h"

#include <QList>
#include <QString>

namespace zorvan {

// The successful payments of one month. "month", "count" and "total" are checked like those of the
// months list but not shown.
struct AdminMonthPayments {
    QString month;                     // "month"
    qint64 count = 0;                  // "count"
    double total = 0;                  // "total"
    QList<AdminMonthPayment> payments; // "payments" (non-object items skipped)

    static AdminMonthPayments fromJson(const Json& json);
    bool operator==(const AdminMonthPayments&) const = default;
};

} // namespace zorvan
