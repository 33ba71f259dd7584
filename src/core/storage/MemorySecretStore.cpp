/*
 * Runs read, write and remove against a QMap, each passing through _begin and then _end. _begin
 * records the operation, counts it in flight, waits for the latency timer and, for a held write,
 * for writesReleased, then throws if that kind of operation is set to fail. The map changes only
 * after _begin returns, so a failing operation leaves the entries as they were.
 */
#include "core/storage/MemorySecretStore.h"

#include "core/api/ApiError.h"

#include <QCoroSignal>
#include <QCoroTimer>
#include <QPointer>
#include <QTimer>

namespace zorvan {

MemorySecretStore::MemorySecretStore(QObject* parent) : SecretStore(parent) {}

std::optional<QString> MemorySecretStore::entry(const QString& key) const {
    const auto it = m_entries.constFind(key);
    if (it == m_entries.constEnd())
        return std::nullopt;
    return *it;
}

QStringList MemorySecretStore::keysOf(Op op) const {
    QStringList keys;
    for (const auto& operation : m_operations)
        if (operation.op == op)
            keys << operation.key;
    return keys;
}

void MemorySecretStore::setPersistent(bool persistent) {
    if (m_persistent == persistent)
        return;
    m_persistent = persistent;
    emit persistentChanged();
}

void MemorySecretStore::holdWrites(bool hold) {
    m_holdWrites = hold;
    // Releasing resumes every write waiting in _begin; holding again affects only writes that
    // reach the wait afterwards.
    if (!hold)
        emit writesReleased();
}

void MemorySecretStore::setFailing(Op op, bool failing, const QString& key) {
    auto& set = m_failing[int(op)];
    if (failing)
        set.insert(key);
    else
        set.remove(key);
}

QCoro::Task<> MemorySecretStore::_begin(Op op, const QString& key) {
    m_operations.append({op, key});
    ++m_inFlight;
    // Taken right after the increment, so overlapping operations each count: two reads started
    // together under a 50 ms latency give 2.
    m_maxConcurrent = std::max(m_maxConcurrent, m_inFlight);
    if (m_latency.count() > 0) {
        QPointer<MemorySecretStore> self(this);
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(m_latency);
        // The store may be destroyed during the wait; self is then null and the operation throws
        // instead of touching freed members.
        co_await timer;
        if (!self)
            throw StorageError(QStringLiteral("Secret store is gone"));
    }
    if (op == Op::Write && m_holdWrites) {
        QPointer<MemorySecretStore> self(this);
        co_await qCoro(this, &MemorySecretStore::writesReleased);
        if (!self)
            throw StorageError(QStringLiteral("Secret store is gone"));
    }
    const auto& failing = m_failing[int(op)];
    // An empty key, setFailing's default, fails every key of the kind. _end runs here because the
    // caller never reaches its own _end after the throw.
    if (failing.contains(QString()) || failing.contains(key)) {
        _end();
        throw StorageError(QStringLiteral("Secret store failure (%1)").arg(key));
    }
}

void MemorySecretStore::_end() {
    --m_inFlight;
}

QCoro::Task<std::optional<QString>> MemorySecretStore::read(QString key) {
    co_await _begin(Op::Read, key);
    _end();
    co_return entry(key);
}

QCoro::Task<> MemorySecretStore::write(QString key, QString value) {
    co_await _begin(Op::Write, key);
    _end();
    m_entries.insert(key, value);
}

QCoro::Task<> MemorySecretStore::remove(QString key) {
    co_await _begin(Op::Remove, key);
    _end();
    m_entries.remove(key);
}

} // namespace zorvan
