#include "core/storage/KeychainSecretStore.h"

#include "core/api/ApiError.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>
#include <QThread>

#include <qt6keychain/keychain.h>

#include <cstdio>
#include <memory>

namespace zorvan {

namespace {

struct DeleteLater {
    void operator()(QObject* object) const {
        if (object)
            object->deleteLater();
    }
};
template <typename T> using JobPtr = std::unique_ptr<T, DeleteLater>;

template <typename T> JobPtr<T> makeJob(const QString& service, const QString& key) {
    JobPtr<T> job(new T(service));
    // The job is awaited through a queued connection; it must outlive its own finished signal.
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

// Whether a Secret Service owns its name on the session bus right now. Asked only after the keyring
// answered with an unspecific error: a failed attempt would already have started an activatable one.
QCoro::Task<bool> secretServiceOnBus() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        co_return false;
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    message << QStringLiteral("org.freedesktop.secrets");
    std::unique_ptr<QDBusPendingCallWatcher, DeleteLater> watcher(
        new QDBusPendingCallWatcher(bus.asyncCall(message, 5000)));
    if (!watcher->isFinished())
        co_await qCoro(watcher.get(), &QDBusPendingCallWatcher::finished);
    QDBusPendingReply<bool> reply = *watcher;
    co_return reply.isValid() && !reply.isError() && reply.value();
}

// The keyring's jobs run on one thread of their own for the whole run. Their D-Bus replies are then
// handled even while the window's thread is busy (building the first page at start), instead of
// waiting for it. One thread only: the keychain library queues its jobs in a single executor that
// lives on the thread of the first job.
QThread* keyringThread() {
    static QThread* const thread = [] {
        auto* created = new QThread;
        created->setObjectName(QStringLiteral("keyring"));
        created->start();
        qAddPostRoutine([] {
            keyringThread()->quit();
            keyringThread()->wait();
        });
        return created;
    }();
    return thread;
}

// Carries a job's end from the keyring thread to the thread that waits for it.
class JobRelay : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    void finished();
};

} // namespace

KeychainSecretStore::KeychainSecretStore(QObject* parent)
    : KeychainSecretStore(QStringLiteral("Zorvan"), parent) {}

KeychainSecretStore::KeychainSecretStore(QString service, QObject* parent)
    : SecretStore(parent), m_service(std::move(service)) {}

KeychainSecretStore::~KeychainSecretStore() = default;

QCoro::Task<KeychainSecretStore::JobOutcome> KeychainSecretStore::runJob(QKeychain::Job* job,
                                                                         const char* operation) {
    QPointer<KeychainSecretStore> self(this);
    JobRelay relay;
    // Queued to this thread, so the end cannot arrive before the wait below has begun.
    connect(job, &QKeychain::Job::finished, &relay, &JobRelay::finished, Qt::QueuedConnection);
    job->moveToThread(keyringThread());
    QMetaObject::invokeMethod(
        job, [job] { job->start(); }, Qt::QueuedConnection);
    co_await qCoro(&relay, &JobRelay::finished);
    if (!self)
        throw StorageError(
            QStringLiteral("The secret store was destroyed during %1").arg(QLatin1String(operation)));

    const QKeychain::Error error = job->error();
    const QString reason = job->errorString();
    const QString key = job->key();
    auto failure = [&] {
        return StorageError(QStringLiteral("Secret store %1 of \"%2\" failed: %3")
                                .arg(QLatin1String(operation), key, reason));
    };
    switch (error) {
    case QKeychain::NoError:
    case QKeychain::EntryNotFound:
        if (m_backend == Backend::Undecided)
            m_backend = Backend::Keyring;
        co_return error == QKeychain::NoError ? JobOutcome::Done : JobOutcome::NotFound;
    case QKeychain::NoBackendAvailable:
    case QKeychain::OtherError:
        break;
    default:
        throw failure();
    }

    if (m_backend == Backend::Keyring)
        throw failure(); // the keyring answered before: it went away, or it is failing now
    if (m_backend == Backend::Undecided && error == QKeychain::OtherError) {
        const bool serviceRunning = co_await secretServiceOnBus();
        if (!self)
            throw StorageError(
                QStringLiteral("The secret store was destroyed during %1").arg(QLatin1String(operation)));
        if (serviceRunning) {
            m_backend = Backend::Keyring;
            throw failure();
        }
        // Another operation may have reached the keyring meanwhile.
        if (m_backend == Backend::Keyring)
            throw failure();
    }
    switchToMemory();
    co_return JobOutcome::NoSecretService;
}

void KeychainSecretStore::switchToMemory() {
    if (m_backend == Backend::Memory)
        return;
    m_backend = Backend::Memory;
    std::fputs("zorvan: Secret Service unavailable; sign-in is kept in memory for this run only\n", stderr);
    std::fflush(stderr);
    emit persistentChanged();
}

QCoro::Task<std::optional<QString>> KeychainSecretStore::read(QString key) {
    if (m_backend != Backend::Memory) {
        auto job = makeJob<QKeychain::ReadPasswordJob>(m_service, key);
        switch (co_await runJob(job.get(), "read")) {
        case JobOutcome::Done:
            co_return job->textData();
        case JobOutcome::NotFound:
            co_return std::nullopt;
        case JobOutcome::NoSecretService:
            break;
        }
    }
    const auto it = m_memory.constFind(key);
    if (it == m_memory.constEnd())
        co_return std::nullopt;
    co_return *it;
}

QCoro::Task<> KeychainSecretStore::write(QString key, QString value) {
    if (m_backend != Backend::Memory) {
        auto job = makeJob<QKeychain::WritePasswordJob>(m_service, key);
        job->setTextData(value);
        switch (co_await runJob(job.get(), "write")) {
        case JobOutcome::Done:
            co_return;
        case JobOutcome::NotFound:
            throw StorageError(
                QStringLiteral("Secret store write of \"%1\" failed: entry not found").arg(key));
        case JobOutcome::NoSecretService:
            break;
        }
    }
    m_memory.insert(key, value);
}

QCoro::Task<> KeychainSecretStore::remove(QString key) {
    if (m_backend != Backend::Memory) {
        auto job = makeJob<QKeychain::DeletePasswordJob>(m_service, key);
        switch (co_await runJob(job.get(), "delete")) {
        case JobOutcome::Done:
        case JobOutcome::NotFound:
            co_return;
        case JobOutcome::NoSecretService:
            break;
        }
    }
    m_memory.remove(key);
}

} // namespace zorvan

#include "KeychainSecretStore.moc"
