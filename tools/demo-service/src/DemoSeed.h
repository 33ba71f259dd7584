#pragma once

#include <QDateTime>

namespace zorvan::demo {

class DemoStore;

// The demo accounts: client 42 (client@zorvan.example) and administrator 1 (admin@zorvan.example).
class DemoSeed {
public:
    static constexpr qint64 kClientId = 42;
    static constexpr qint64 kAdminId = 1;

    static void populate(DemoStore& store, const QDateTime& now);
    // Whole minutes read better in the demo.
    static QDateTime roundedToMinute(const QDateTime& t) {
        return QDateTime::fromSecsSinceEpoch(t.toSecsSinceEpoch() / 60 * 60, Qt::UTC);
    }
};

} // namespace zorvan::demo
