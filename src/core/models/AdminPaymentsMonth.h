#pragma once

#include "core/json/Json.h"

#include <QString>

#include <optional>

namespace zorvan {

// One month of successful payments: its key, the count and the sum in roubles. Built by fromJson: absent or
// null keys take their defaults, a flag is true only for JSON true, numbers are cut to integers where one is
// meant, and a present value of the wrong type throws ParseError.
struct AdminPaymentsMonth {
    QString month;    // "month"
    qint64 count = 0; // "count"
    double total = 0; // "total"

    static AdminPaymentsMonth fromJson(const Json& json);
    bool operator==(const AdminPaymentsMonth&) const = default;
};

} // namespace zorvan
