#pragma once

#include <QObject>
#include <QString>

namespace zorvan {

// The connection's enumerations, registered for QML through this namespace.
namespace ConnectionTypes {
Q_NAMESPACE

// smart: the service's first enabled location is used; manual: the user's chosen one.
enum class ConnectionMode { Smart, Manual };
Q_ENUM_NS(ConnectionMode)

enum class ConnectionStatus { Idle, Connecting, Connected, Reconnecting, Degraded, Disconnected, Error };
Q_ENUM_NS(ConnectionStatus)

enum class ConnectionLogLevel { Info, Warning, Error };
Q_ENUM_NS(ConnectionLogLevel)

// The label every screen shows for a status ("Подключено", ...).
QString statusLabel(ConnectionStatus status);
// Whether the label is shown as positive: only for Connected.
bool isStatusPositive(ConnectionStatus status);
// "INF", "WRN", "ERR".
QString levelTag(ConnectionLogLevel level);

// The network labels that name no network kind: offline, and not yet known.
inline const QString noNetworkLabel = QStringLiteral("без сети");
inline const QString unknownNetworkLabel = QStringLiteral("не определена");

} // namespace ConnectionTypes

using ConnectionTypes::ConnectionLogLevel;
using ConnectionTypes::ConnectionMode;
using ConnectionTypes::ConnectionStatus;

} // namespace zorvan
