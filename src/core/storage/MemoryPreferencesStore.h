#pragma once

#include "core/storage/PreferencesStore.h"

#include <QVariantMap>

namespace zorvan {

// Preferences in memory, for tests and for runs without a settings file. Values keep their type, so a
// typed read of a value of another type gives nothing, as the real store does.
class MemoryPreferencesStore : public PreferencesStore {
public:
    QCoro::Task<std::optional<QString>> getString(QString key) override;
    QCoro::Task<std::optional<bool>> getBool(QString key) override;
    QCoro::Task<std::optional<qint64>> getInt(QString key) override;

    QCoro::Task<> setString(QString key, QString value) override;
    QCoro::Task<> setBool(QString key, bool value) override;
    QCoro::Task<> setInt(QString key, qint64 value) override;
    QCoro::Task<> remove(QString key) override;

    // Synchronous access for set-up and checks.
    void setValue(const QString& key, const QVariant& value) { m_values.insert(key, value); }
    QVariant value(const QString& key) const { return m_values.value(key); }
    bool contains(const QString& key) const { return m_values.contains(key); }
    const QVariantMap& values() const { return m_values; }

    // Failure injection: reads and/or writes (set and remove) throw StorageError.
    void setFailReads(bool fail) { m_failReads = fail; }
    void setFailWrites(bool fail) { m_failWrites = fail; }

private:
    void _checkRead(const QString& key) const;
    void _checkWrite(const QString& key) const;

    QVariantMap m_values;
    bool m_failReads = false;
    bool m_failWrites = false;
};

} // namespace zorvan
