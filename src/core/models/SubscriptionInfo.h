#pragma once

#include "core/json/Json.h"

#include <QMetaType>
#include <QString>

#include <optional>

namespace zorvan {

// The account's subscription (the "subscription" object of "/me/subscription"). Optional values are
// exposed to QML as "" / 0 with has* properties where an absent value must be told apart.
struct SubscriptionInfo {
    Q_GADGET
    Q_PROPERTY(bool isActive MEMBER isActive)
    Q_PROPERTY(bool isPaid MEMBER isPaid)
    Q_PROPERTY(QString paidUntil READ paidUntilText)
    Q_PROPERTY(bool hasPaidUntil READ hasPaidUntil)
    Q_PROPERTY(bool isExpired MEMBER isExpired)
    Q_PROPERTY(qint64 daysLeft MEMBER daysLeft)
    Q_PROPERTY(QString planCode READ planCodeText)
    Q_PROPERTY(bool hasPlanCode READ hasPlanCode)
    Q_PROPERTY(qint64 maxDevices MEMBER maxDevices)
public:
    bool isActive = false;
    bool isPaid = false;
    std::optional<QString> paidUntil; // date-time text as the service writes it
    bool isExpired = false;
    qint64 daysLeft = 0;
    std::optional<qint64> secondsLeft;
    std::optional<QString> planCode; // "1m", "3m", "12m", "trial_7d", ...
    qint64 maxDevices = 0;

    // Throws ParseError on a value of the wrong JSON type.
    static SubscriptionInfo fromJson(const Json& json);

    QString paidUntilText() const { return paidUntil.value_or(QString()); }
    bool hasPaidUntil() const { return paidUntil.has_value(); }
    QString planCodeText() const { return planCode.value_or(QString()); }
    bool hasPlanCode() const { return planCode.has_value(); }

    bool operator==(const SubscriptionInfo&) const = default;
};

} // namespace zorvan
