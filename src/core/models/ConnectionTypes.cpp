/*
 * Maps the connection enumerations to the fixed texts shown for them: a Russian label for each
 * ConnectionStatus and a three-letter tag for each log level. It also names the one status treated
 * as positive.
 */
#include "core/models/ConnectionTypes.h"

namespace zorvan::ConnectionTypes {

QString statusLabel(ConnectionStatus status) {
    switch (status) {
    case ConnectionStatus::Idle:
        return QStringLiteral("Ожидание");
    case ConnectionStatus::Connecting:
        return QStringLiteral("Подключение");
    case ConnectionStatus::Connected:
        return QStringLiteral("Подключено");
    case ConnectionStatus::Reconnecting:
        return QStringLiteral("Переподключение");
    case ConnectionStatus::Degraded:
        return QStringLiteral("Нестабильно");
    case ConnectionStatus::Disconnected:
        return QStringLiteral("Отключено");
    case ConnectionStatus::Error:
        return QStringLiteral("Ошибка");
    }
    // Reached only for a value outside the enumerators, such as an integer cast to the enum; the
    // caller then gets an empty string.
    return QString();
}

bool isStatusPositive(ConnectionStatus status) {
    return status == ConnectionStatus::Connected;
}

QString levelTag(ConnectionLogLevel level) {
    switch (level) {
    case ConnectionLogLevel::Info:
        return QStringLiteral("INF");
    case ConnectionLogLevel::Warning:
        return QStringLiteral("WRN");
    case ConnectionLogLevel::Error:
        return QStringLiteral("ERR");
    }
    // As with statusLabel, an out-of-range level gives an empty tag.
    return QString();
}

} // namespace zorvan::ConnectionTypes
