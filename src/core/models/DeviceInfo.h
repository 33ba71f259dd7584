/*
 * Declares the device record as a Q_GADGET so QML can read it by value. The id and the two flags
 * are exposed directly as members. Each optional text goes through a *Text getter that returns an
 * empty QString when the value is absent. Unlike ClientProfile, it has no has* properties, so QML
 * cannot tell an absent text from an empty one.
 */
#pragma once

#include "core/json/Json.h"

#include <QMetaType>
#include <QString>

#include <optional>

namespace zorvan {

// One login session of the account (an element of "devices" in "/me/devices"). Absent texts are
// exposed to QML as "".
struct DeviceInfo {
    Q_GADGET
    Q_PROPERTY(qint64 id MEMBER id)
    Q_PROPERTY(QString deviceUid READ deviceUidText)
    Q_PROPERTY(QString platform READ platformText)
    Q_PROPERTY(QString deviceName READ deviceNameText)
    Q_PROPERTY(QString appVersion READ appVersionText)
    Q_PROPERTY(QString osVersion READ osVersionText)
    Q_PROPERTY(bool isActive MEMBER isActive)
    Q_PROPERTY(bool isRevoked MEMBER isRevoked)
    Q_PROPERTY(QString lastSeenAt READ lastSeenAtText)
    Q_PROPERTY(QString createdAt READ createdAtText)
    Q_PROPERTY(QString updatedAt READ updatedAtText)
public:
    qint64 id = 0;
    std::optional<QString> deviceUid;
    std::optional<QString> platform;
    std::optional<QString> deviceName;
    std::optional<QString> appVersion;
    std::optional<QString> osVersion;
    bool isActive = false;
    bool isRevoked = false;
    // Date-time texts are kept as the service sends them; fromJson stores them without parsing.
    std::optional<QString> lastSeenAt;
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;

    // Throws ParseError on a value of the wrong JSON type.
    static DeviceInfo fromJson(const Json& json);

    QString deviceUidText() const { return deviceUid.value_or(QString()); }
    QString platformText() const { return platform.value_or(QString()); }
    QString deviceNameText() const { return deviceName.value_or(QString()); }
    QString appVersionText() const { return appVersion.value_or(QString()); }
    QString osVersionText() const { return osVersion.value_or(QString()); }
    QString lastSeenAtText() const { return lastSeenAt.value_or(QString()); }
    QString createdAtText() const { return createdAt.value_or(QString()); }
    QString updatedAtText() const { return updatedAt.value_or(QString()); }

    // Member-wise comparison; the defaulted == of DevicesResponse needs it to compare its devices
    // list.
    bool operator==(const DeviceInfo&) const = default;
};

} // namespace zorvan
