#pragma once

#include "JsonUtil.h"

#include <QDateTime>
#include <QString>

namespace zorvan::demo {

// A client's subscription as stored; expiry and the days left are derived from paidUntil at read time.
struct SubscriptionState {
    bool active = false; // switched on (paid or trial); false = never bought / switched off
    bool paid = false;   // a paid period rather than a trial
    QDateTime paidUntil; // end of the period; unset for none
    QString planCode;    // "1m", "3m", "12m", "trial_7d"; null for none
    int maxDevices = 1;

    bool isExpired(const QDateTime& now) const { return paidUntil.isValid() && paidUntil <= now; }
    bool isActiveAt(const QDateTime& now) const { return active && !isExpired(now); }
    qint64 secondsLeft(const QDateTime& now) const {
        return isActiveAt(now) && paidUntil.isValid() ? now.secsTo(paidUntil) : 0;
    }

    // The "subscription" object of "/me/subscription".
    Json toJson(const QDateTime& now) const {
        const qint64 seconds = secondsLeft(now);
        return Json{{"is_active", isActiveAt(now)},    {"is_paid", paid},
                    {"paid_until", isoUtc(paidUntil)}, {"is_expired", isExpired(now)},
                    {"days_left", seconds / 86400},    {"seconds_left", seconds},
                    {"plan_code", optText(planCode)},  {"max_devices", maxDevices}};
    }
};

} // namespace zorvan::demo
