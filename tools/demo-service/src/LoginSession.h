/*
 * Holds one sign-in of an account and writes it as the JSON of a device entry. Null texts and
 * unset moments become JSON null.
 */
#pragma once

#include "JsonUtil.h"

#include <QDateTime>
#include <QString>

namespace zorvan::demo {

// One sign-in of an account on some device ("/me/devices").
struct LoginSession {
    int id = 0;
    QString deviceUid;
    QString platform;
    QString deviceName;
    QString appVersion;
    QString osVersion;
    bool isRevoked = false;
    QDateTime createdAt;
    QDateTime updatedAt;
    QDateTime lastSeenAt;

    // is_active is always the inverse of is_revoked, and both flags are sent.
    Json toJson() const {
        return Json{{"id", id},
                    {"device_uid", optText(deviceUid)},
                    {"platform", optText(platform)},
                    {"device_name", optText(deviceName)},
                    {"app_version", optText(appVersion)},
                    {"os_version", optText(osVersion)},
                    {"is_active", !isRevoked},
                    {"is_revoked", isRevoked},
                    {"last_seen_at", isoUtc(lastSeenAt)},
                    {"created_at", isoUtc(createdAt)},
                    {"updated_at", isoUtc(updatedAt)}};
    }
};

} // namespace zorvan::demo
