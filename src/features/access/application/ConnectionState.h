#pragma once

#include "core/models/ConnectionTypes.h"

#include <QString>

#include <optional>

namespace zorvan {

// What the connection controller and its tunnel supervisor both change: the status with the text shown
// under it, the access-load flag, and the generation. A session change, connect, reconnect, disconnect
// or device switch raises the generation; every asynchronous step compares it with the value it
// started in and drops its result when they differ.
struct ConnectionState {
    int generation = 0;
    ConnectionStatus status = ConnectionStatus::Idle;
    std::optional<QString> errorMessage;
    bool isLoadingAccess = false;
};

} // namespace zorvan
