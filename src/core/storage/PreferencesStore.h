#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

namespace zorvan {

// Key-value preferences ("zorvan.connection.mode", ...). Typed reads give nothing for an absent key
// or a value that is not of the asked type. Failures throw StorageError.
class PreferencesStore {
public:
    virtual ~PreferencesStore() = default;

    virtual QCoro::Task<std::optional<QString>> getString(QString key) = 0;
    virtual QCoro::Task<std::optional<bool>> getBool(QString key) = 0;
    virtual QCoro::Task<std::optional<qint64>> getInt(QString key) = 0;

    virtual QCoro::Task<> setString(QString key, QString value) = 0;
    virtual QCoro::Task<> setBool(QString key, bool value) = 0;
    virtual QCoro::Task<> setInt(QString key, qint64 value) = 0;
    virtual QCoro::Task<> remove(QString key) = 0;
};

} // namespace zorvan
