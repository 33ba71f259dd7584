#pragma once

#include "core/storage/SecretStore.h"

#include <QHash>
#include <QString>

namespace QKeychain {
class Job;
}

namespace zorvan {

// Secrets in the desktop keyring (Secret Service over D-Bus) under the service name "Zorvan", one
// entry per key. Nothing is ever written in the clear to disk: when no Secret Service answers on the
// session bus, the store keeps its entries in memory for the rest of the run and says so once.
class KeychainSecretStore : public SecretStore {
    Q_OBJECT
public:
    explicit KeychainSecretStore(QObject* parent = nullptr);
    explicit KeychainSecretStore(QString service, QObject* parent = nullptr);
    ~KeychainSecretStore() override;

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    bool isPersistent() const override { return m_persistent; }

    const QString& service() const { return m_service; }

private:
    enum class JobOutcome { Done, NotFound, NoSecretService };

    // Runs a prepared job to its end. Throws StorageError for failures other than a missing entry
    // or a missing Secret Service.
    QCoro::Task<JobOutcome> runJob(QKeychain::Job* job, const char* operation);
    void switchToMemory();

    QString m_service;
    bool m_persistent = true;
    QHash<QString, QString> m_memory;
};

} // namespace zorvan
