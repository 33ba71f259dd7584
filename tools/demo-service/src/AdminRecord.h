#pragma once

#include <QDateTime>
#include <QString>

namespace zorvan::demo {

// An administrator kept by the service ("db"); those from the environment are never stored.
struct AdminRecord {
    int id = 0;
    QString email;      // empty when none
    QString telegramId; // empty when none
    QString comment;
    QDateTime createdAt;
};

} // namespace zorvan::demo
