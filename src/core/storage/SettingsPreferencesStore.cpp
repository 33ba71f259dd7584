/*
 * Keeps preferences in a QSettings: the native per-user settings under Zorvan, or an INI file at a
 * given path. Reads go through value, which throws StorageError when the settings status is not
 * NoError, and then through textOf, flagOf or integerOf. These accept the types a value has right
 * after it is set as well as the strings it reads back as from the file. Writes go through store,
 * which sets or removes the key, syncs at once and throws when the status after the sync is an
 * error.
 */
#include "core/storage/SettingsPreferencesStore.h"

#include "core/api/ApiError.h"

#include <QRegularExpression>

namespace zorvan {

namespace {

QString statusText(QSettings::Status status) {
    switch (status) {
    case QSettings::AccessError:
        return QStringLiteral("access error");
    case QSettings::FormatError:
        return QStringLiteral("format error");
    case QSettings::NoError:
        break;
    }
    // Reached for NoError and for any status outside the three listed.
    return QStringLiteral("no error");
}

} // namespace

SettingsPreferencesStore::SettingsPreferencesStore()
    : m_settings(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                             QStringLiteral("Zorvan"), QStringLiteral("Zorvan"))) {}

SettingsPreferencesStore::SettingsPreferencesStore(const QString& iniFilePath)
    : m_settings(std::make_unique<QSettings>(iniFilePath, QSettings::IniFormat)) {}

SettingsPreferencesStore::~SettingsPreferencesStore() = default;

std::optional<QString> SettingsPreferencesStore::textOf(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        // What the same value reads as once it has gone through the file.
        return value.toString();
    default:
        return std::nullopt;
    }
}

std::optional<bool> SettingsPreferencesStore::flagOf(const QVariant& value) {
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        // Only the exact lowercase words count; "True", "1" or "yes" give nullopt.
        if (text == QLatin1String("true"))
            return true;
        if (text == QLatin1String("false"))
            return false;
    }
    return std::nullopt;
}

std::optional<qint64> SettingsPreferencesStore::integerOf(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::UInt:
        // Every UInt fits in qint64, so 4294967295 stays positive.
        return qint64(value.toUInt());
    case QMetaType::ULongLong: {
        const qulonglong v = value.toULongLong();
        // Values above 9223372036854775807 cannot be represented and are refused rather than
        // wrapped to a negative number.
        if (v > qulonglong(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(v);
    }
    case QMetaType::QString: {
        // Only an optional sign followed by decimal digits passes: " 12", "1.0" or "0x1f" give
        // nullopt.
        static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
        const QString text = value.toString();
        if (!decimal.match(text).hasMatch())
            return std::nullopt;
        bool ok = false;
        const qint64 v = text.toLongLong(&ok, 10);
        // Digits alone can still overflow qint64, as "99999999999999999999" does; toLongLong then
        // reports failure through ok.
        if (!ok)
            return std::nullopt;
        return v;
    }
    default:
        return std::nullopt;
    }
}

QVariant SettingsPreferencesStore::value(const QString& key) const {
    if (m_settings->status() != QSettings::NoError)
        throw StorageError(QStringLiteral("Preferences file %1 cannot be read: %2")
                               .arg(m_settings->fileName(), statusText(m_settings->status())));
    return m_settings->value(key);
}

void SettingsPreferencesStore::store(const QString& key, const QVariant& value) {
    // An invalid QVariant, which remove passes, deletes the key instead of storing it.
    if (value.isValid())
        m_settings->setValue(key, value);
    else
        m_settings->remove(key);
    // Synced on every write, so a file error is thrown from the call that caused it.
    m_settings->sync();
    if (m_settings->status() != QSettings::NoError)
        throw StorageError(QStringLiteral("Preferences file %1 cannot be written: %2")
                               .arg(m_settings->fileName(), statusText(m_settings->status())));
}

QCoro::Task<std::optional<QString>> SettingsPreferencesStore::getString(QString key) {
    co_return textOf(value(key));
}

QCoro::Task<std::optional<bool>> SettingsPreferencesStore::getBool(QString key) {
    co_return flagOf(value(key));
}

QCoro::Task<std::optional<qint64>> SettingsPreferencesStore::getInt(QString key) {
    co_return integerOf(value(key));
}

QCoro::Task<> SettingsPreferencesStore::setString(QString key, QString value) {
    store(key, value);
    co_return;
}

QCoro::Task<> SettingsPreferencesStore::setBool(QString key, bool value) {
    store(key, value);
    co_return;
}

QCoro::Task<> SettingsPreferencesStore::setInt(QString key, qint64 value) {
    store(key, QVariant::fromValue<qlonglong>(value));
    co_return;
}

QCoro::Task<> SettingsPreferencesStore::remove(QString key) {
    store(key, QVariant());
    co_return;
}

} // namespace zorvan
