#pragma once

#include <QDateTime>
#include <QString>

namespace zorvan::demo {

// A checkout waiting on the payment page.
struct PaymentOrder {
    enum class Kind { Renewal, DeviceUpgrade };

    QString id;
    qint64 clientId = 0;
    Kind kind = Kind::Renewal;
    int months = 0;     // renewal only
    int maxDevices = 0; // the device limit after payment
    int amount = 0;     // roubles
    bool paid = false;
    QDateTime createdAt;
    QDateTime paidAt;
};

} // namespace zorvan::demo
