#pragma once

#include "core/json/Json.h"
#include "core/models/AdminTicket.h"

#include <QList>

namespace zorvan {

// The tickets list answer: the tickets for the filter asked for and the number of open tickets in all.
struct AdminTicketsPage {
    qint64 openCount = 0;       // "open_count"
    QList<AdminTicket> tickets; // "tickets" (non-object items skipped)

    static AdminTicketsPage fromJson(const Json& json);
    bool operator==(const AdminTicketsPage&) const = default;
};

} // namespace zorvan
