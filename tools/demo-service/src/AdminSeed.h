#pragma once

#include <QDateTime>

namespace zorvan::demo {

class DemoStore;

// The administration side of the demo data: payments, traffic and notes of the named accounts, the
// stored administrators, an audit history, and the many generated clients (every subscription state,
// tickets in every status, online clients) that make the panel look like a running service.
class AdminSeed {
public:
    static constexpr int kDefaultGeneratedClients = 300;
    static constexpr qint64 kFirstGeneratedId = 5001;

    static void populate(DemoStore& store, const QDateTime& now);
    // Clients with ids from `firstId` on; deterministic for a given id.
    static void generateClients(DemoStore& store, qint64 firstId, int count, const QDateTime& now);
};

} // namespace zorvan::demo
