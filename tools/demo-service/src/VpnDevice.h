#pragma once

#include "JsonUtil.h"

#include <QDateTime>
#include <QString>

namespace zorvan::demo {

// A VPN configuration slot of the subscription with its own credentials.
struct VpnDevice {
    int id = 0;
    QString name;
    QString platform;
    QString status = QStringLiteral("pending"); // pending, ready, revoking, revoked, expired
    bool isLegacy = false;
    bool isRevoked = false;
    QString uuid;      // the VLESS user id of this slot
    QDateTime readyAt; // when a pending slot finishes provisioning; unset = stuck until retried
    QDateTime createdAt;
    QDateTime updatedAt;

    // Provisioning runs "in the background": a pending slot is ready once its time has come.
    void settle(const QDateTime& now) {
        if (status == QLatin1String("pending") && !isRevoked && readyAt.isValid() && readyAt <= now) {
            status = QStringLiteral("ready");
            updatedAt = readyAt;
        }
    }
    bool isReady() const { return !isRevoked && status == QLatin1String("ready"); }

    Json toJson() const {
        return Json{{"id", id},
                    {"name", toStd(name)},
                    {"platform", toStd(platform)},
                    {"status", toStd(status)},
                    {"is_legacy", isLegacy},
                    {"is_revoked", isRevoked},
                    {"created_at", isoUtc(createdAt)},
                    {"updated_at", isoUtc(updatedAt)}};
    }
};

} // namespace zorvan::demo
