#pragma once

#include "core/json/Json.h"
#include "core/models/AdminClientPayment.h"
#include "core/models/AdminClientRow.h"
#include "core/models/AdminDeviceRow.h"
#include "core/models/AdminSubscriptionInfo.h"

#include <QList>
#include <QString>

#include <optional>

namespace zorvan {

// One administered client with the subscription, the devices, the payments and the service's notes.
// Missing or malformed nested parts give defaults; wrong types inside them fail the parse.
struct AdminClientDetails {
    AdminClientRow client;              // "client"
    AdminSubscriptionInfo subscription; // "subscription"
    QList<AdminDeviceRow> devices;      // "devices" (non-object items skipped)
    QList<AdminClientPayment> payments; // "payments" (non-object items skipped)
    std::optional<QString> notes;       // "notes": key=value lines, shown unchanged

    static AdminClientDetails fromJson(const Json& json);
    bool operator==(const AdminClientDetails&) const = default;
};

} // namespace zorvan
