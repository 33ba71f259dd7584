#pragma once

#include "core/json/Json.h"

#include <QString>

#include <optional>

namespace zorvan {

// The outcome of a broadcast: delivered, failed and all recipients. Built by fromJson: absent or null keys
// take their defaults, a flag is true only for JSON true, numbers are cut to integers where one is meant, and
// a present value of the wrong type throws ParseError.
struct AdminBroadcastResult {
    qint64 sent = 0;   // "sent"
    qint64 failed = 0; // "failed"
    qint64 total = 0;  // "total"

    static AdminBroadcastResult fromJson(const Json& json);
    bool operator==(const AdminBroadcastResult&) const = default;
};

} // namespace zorvan
