#pragma once

#include "core/storage/SecretStore.h"

#include <QList>
#include <QMap>
#include <QSet>

#include <chrono>

namespace zorvan {

// Secrets in memory for this run only. Used when no Secret Service answers and by tests, which can
// seed entries, inspect every operation, add latency and make operations fail.
class MemorySecretStore : public SecretStore {
    Q_OBJECT
public:
    enum class Op { Read, Write, Remove };

    struct Operation {
        Op op;
        QString key;
        bool operator==(const Operation&) const = default;
    };

    explicit MemorySecretStore(QObject* parent = nullptr);

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;
    bool isPersistent() const override { return m_persistent; }
    // Lets a test stand in for a keyring that keeps its entries across runs.
    void setPersistent(bool persistent);

    // Synchronous access for set-up and checks; not recorded as operations.
    void setEntry(const QString& key, const QString& value) { m_entries.insert(key, value); }
    std::optional<QString> entry(const QString& key) const;
    bool contains(const QString& key) const { return m_entries.contains(key); }
    const QMap<QString, QString>& entries() const { return m_entries; }

    // Every operation in the order it started.
    const QList<Operation>& operations() const { return m_operations; }
    QStringList keysOf(Op op) const;
    void clearOperations() { m_operations.clear(); }

    // Each operation waits this long (a timer) before it takes effect; zero completes at once.
    void setLatency(std::chrono::milliseconds latency) { m_latency = latency; }
    // The most operations that were in flight at the same time.
    int maxConcurrent() const { return m_maxConcurrent; }

    // While held, writes wait until released: lets a test stop an operation right where it stores.
    void holdWrites(bool hold);
    bool writesHeld() const { return m_holdWrites; }

    // Failure injection: every operation of the kind (optionally only for one key) throws StorageError.
    void setFailing(Op op, bool failing, const QString& key = QString());

signals:
    void writesReleased();

private:
    QCoro::Task<> _begin(Op op, const QString& key);
    void _end();

    QMap<QString, QString> m_entries;
    QList<Operation> m_operations;
    std::chrono::milliseconds m_latency{0};
    int m_inFlight = 0;
    int m_maxConcurrent = 0;
    bool m_holdWrites = false;
    bool m_persistent = false;
    QSet<QString> m_failing[3]; // per Op; an empty key means every key
};

} // namespace zorvan
