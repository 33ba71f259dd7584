#pragma once

#include "core/json/Json.h"

#include <QMetaType>
#include <QString>

namespace zorvan {

// One VPN device: a configuration slot of the subscription with its own connection links.
struct VpnDeviceInfo {
    Q_GADGET
    Q_PROPERTY(qint64 id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString platform MEMBER platform)
    Q_PROPERTY(QString status MEMBER status)
    Q_PROPERTY(bool isLegacy MEMBER isLegacy)
    Q_PROPERTY(bool isRevoked MEMBER isRevoked)
    Q_PROPERTY(bool isReady READ isReady)
public:
    qint64 id = 0;
    QString name;
    QString platform = QStringLiteral("other");
    QString status = QStringLiteral("pending");
    bool isLegacy = false;
    bool isRevoked = false;

    // "id" and "name" are required; throws ParseError on a missing one or a value of the wrong type.
    static VpnDeviceInfo fromJson(const Json& json);

    bool isReady() const { return !isRevoked && status == QLatin1String("ready"); }
    bool operator==(const VpnDeviceInfo&) const = default;
};

} // namespace zorvan
