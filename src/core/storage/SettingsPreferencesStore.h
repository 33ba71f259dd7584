#pragma once

#include "core/storage/PreferencesStore.h"

#include <QSettings>

#include <memory>

namespace zorvan {

// Preferences in the native INI file under the user's config dir (organisation and application
// "Zorvan"). Flags and integers are written as native values, so the file holds "true"/"false" and
// decimal text. Typed reads are strict:
// - text: any single stored value, as its text form;
// - flag: a stored bool, or the text "true" or "false" exactly;
// - integer: a stored integer, or a decimal integer text ("-12", "+7") that fits in 64 bits.
// Anything else reads as nothing. Every write is synced to disk; a failed sync throws StorageError.
class SettingsPreferencesStore : public PreferencesStore {
public:
    SettingsPreferencesStore();
    // An explicit INI file, for tests and for running against a separate profile.
    explicit SettingsPreferencesStore(const QString& iniFilePath);
    ~SettingsPreferencesStore() override;

    QCoro::Task<std::optional<QString>> getString(QString key) override;
    QCoro::Task<std::optional<bool>> getBool(QString key) override;
    QCoro::Task<std::optional<qint64>> getInt(QString key) override;

    QCoro::Task<> setString(QString key, QString value) override;
    QCoro::Task<> setBool(QString key, bool value) override;
    QCoro::Task<> setInt(QString key, qint64 value) override;
    QCoro::Task<> remove(QString key) override;

    QString fileName() const { return m_settings->fileName(); }

    // The strict conversions, shared with anything that reads the same file.
    static std::optional<QString> textOf(const QVariant& value);
    static std::optional<bool> flagOf(const QVariant& value);
    static std::optional<qint64> integerOf(const QVariant& value);

private:
    QVariant value(const QString& key) const;
    void store(const QString& key, const QVariant& value);

    std::unique_ptr<QSettings> m_settings;
};

} // namespace zorvan
