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
};

} // namespace zorvan::demo
