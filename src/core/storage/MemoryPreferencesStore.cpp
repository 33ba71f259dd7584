/*
 * Keeps preferences in a QVariantMap and serves the typed reads and writes of PreferencesStore,
 * each task finishing at once. Every read first passes _checkRead and every set or remove first
 * passes _checkWrite. An injected failure therefore throws StorageError before the map is read or
 * changed.
 */
#include "core/storage/MemoryPreferencesStore.h"

#include "core/api/ApiError.h"

namespace zorvan {

void MemoryPreferencesStore::_checkRead(const QString& key) const {
    if (m_failReads)
        throw StorageError(QStringLiteral("Preferences read failed (%1)").arg(key));
}

void MemoryPreferencesStore::_checkWrite(const QString& key) const {
    if (m_failWrites)
        throw StorageError(QStringLiteral("Preferences write failed (%1)").arg(key));
}

QCoro::Task<std::optional<QString>> MemoryPreferencesStore::getString(QString key) {
    _checkRead(key);
    const QVariant v = m_values.value(key);
    // value() gives an invalid QVariant for an absent key, whose type is not QString, so an absent
    // key and a mistyped value both yield nullopt.
    if (v.typeId() != QMetaType::QString)
        co_return std::nullopt;
    co_return v.toString();
}

QCoro::Task<std::optional<bool>> MemoryPreferencesStore::getBool(QString key) {
    _checkRead(key);
    const QVariant v = m_values.value(key);
    if (v.typeId() != QMetaType::Bool)
        co_return std::nullopt;
    co_return v.toBool();
}

QCoro::Task<std::optional<qint64>> MemoryPreferencesStore::getInt(QString key) {
    _checkRead(key);
    const QVariant v = m_values.value(key);
    // Any of the four integer types counts, but a Bool does not: setBool(k, true) then getInt(k)
    // gives nullopt.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        co_return v.toLongLong();
    default:
        co_return std::nullopt;
    }
}

QCoro::Task<> MemoryPreferencesStore::setString(QString key, QString value) {
    _checkWrite(key);
    m_values.insert(key, value);
    co_return;
}

QCoro::Task<> MemoryPreferencesStore::setBool(QString key, bool value) {
    _checkWrite(key);
    m_values.insert(key, value);
    co_return;
}

QCoro::Task<> MemoryPreferencesStore::setInt(QString key, qint64 value) {
    _checkWrite(key);
    // Stored as qlonglong, so getInt reads it back through the LongLong case.
    m_values.insert(key, QVariant::fromValue<qlonglong>(value));
    co_return;
}

QCoro::Task<> MemoryPreferencesStore::remove(QString key) {
    _checkWrite(key);
    m_values.remove(key);
    co_return;
}

} // namespace zorvan
