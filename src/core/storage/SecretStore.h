#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

namespace zorvan {

// The desktop's secret store. Failures throw StorageError.
class SecretStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool persistent READ isPersistent NOTIFY persistentChanged)
public:
    using QObject::QObject;

    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    virtual QCoro::Task<> remove(QString key) = 0;

    // False when no Secret Service answers and secrets live in memory for this run only.
    virtual bool isPersistent() const = 0;

signals:
    void persistentChanged();
};

} // namespace zorvan
