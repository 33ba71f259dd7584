#pragma once

#include "core/storage/SecretStore.h"

#include <QHash>
#include <QString>

namespace QKeychain {
class Job;
}

namespace zorvan {

// Secrets in the desktop keyring (Secret Service over D-Bus) under the service name "Zorvan", one
// entry per key. Nothing is ever written in the clear to disk: when the first operation of the run
// finds no Secret Service on the session bus, the store keeps its entries in memory for the rest of
// the run and says so once. Once the keyring has answered, a Secret Service that goes away later is
// a failure of every operation: memory would only pretend that a delete worked.
class KeychainSecretStore : public SecretStore {
    Q_OBJECT
public:
    explicit KeychainSecretStore(QObject* parent = nullptr);
    explicit KeychainSecretStore(QString service, QObject* parent = nullptr);
    ~KeychainSecretStore() override;

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    bool isPersistent() const override { return m_backend != Backend::Memory; }

    const QString& service() const { return m_service; }

private:
    enum class JobOutcome { Done, NotFound, NoSecretService };
    // Undecided until the first operation has an answer from the bus.
    enum class Backend { Undecided, Keyring, Memory };

    // Runs a prepared job to its end. Throws StorageError for failures other than a missing entry,
    // and for a missing Secret Service unless this is the run's first answer.
    QCoro::Task<JobOutcome> runJob(QKeychain::Job* job, const char* operation);
    void switchToMemory();

    QString m_service;
    Backend m_backend = Backend::Undecided;
    QHash<QString, QString> m_memory;
};

} // namespace zorvan
