#pragma once

#include <QObject>

namespace zorvan {

namespace SplitTunnelTypes {
Q_NAMESPACE

// all: every application uses the VPN; includeOnly: only the chosen ones; excludeOnly: all but them.
// Stored by its name ("all", "includeOnly", "excludeOnly").
enum class SplitTunnelMode { All, IncludeOnly, ExcludeOnly };
Q_ENUM_NS(SplitTunnelMode)

} // namespace SplitTunnelTypes

using SplitTunnelTypes::SplitTunnelMode;

} // namespace zorvan
