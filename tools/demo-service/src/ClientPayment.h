#pragma once

#include <QDateTime>
#include <QString>

namespace zorvan::demo {

// One payment of a client through the payment provider.
struct ClientPayment {
    int id = 0;
    double amount = 0; // roubles
    int months = 1;
    QString status = QStringLiteral("succeeded"); // succeeded, canceled, pending
    QDateTime createdAt;
};

} // namespace zorvan::demo
