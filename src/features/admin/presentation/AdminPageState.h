#pragma once

#include "shared/bridges/PlatformServices.h"
#include "shared/bridges/ServiceHandle.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <exception>
#include <functional>

namespace zorvan {

class AdminApi;

// What the admin pages of the panel share: the admin API and the desktop facilities they get from the
// route, the loading flag and error text of their load, the busy flag of their actions, and the
// frames of a load and of an action. The page loads once when it is built.
class AdminPageState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ANONYMOUS
    Q_PROPERTY(zorvan::ServiceHandle* adminApi READ adminApiHandle WRITE setAdminApiHandle NOTIFY
                   dependenciesChanged)
    Q_PROPERTY(zorvan::PlatformServices* platform READ platform WRITE setPlatform NOTIFY dependenciesChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
public:
    ServiceHandle* adminApiHandle() const { return m_adminApiHandle; }
    void setAdminApiHandle(ServiceHandle* handle);
    void setAdminApi(AdminApi* api) { m_api = api; }
    PlatformServices* platform() const { return m_platform; }
    void setPlatform(PlatformServices* platform);

    bool loading() const { return m_loading; }
    bool busy() const { return m_busy; }
    QString errorText() const { return m_errorText; }

    Q_INVOKABLE void load() { _load(); }
    virtual QCoro::Task<> _load() { co_return; }

    void start();
    void classBegin() override {}
    void componentComplete() override { start(); }

signals:
    void dependenciesChanged();
    void changed();

protected:
    explicit AdminPageState(bool loading, QObject* parent);

    // The API, or a failure that the caller turns into its fallback text.
    AdminApi& _requireApi() const;
    void _showMessage(const QString& text);
    void _setBusy(bool busy);
    // Before a load: the loading flag set, the error text cleared.
    void _beginLoad();
    // After a load: the error text from `failure` (none on success), the loading flag cleared.
    void _endLoad(const std::exception_ptr& failure, const QString& fallback);
    // An action that changes the service's data: busy meanwhile; on success the message `done` and a
    // reload (awaited); on failure one message with the service's text or `fallback`.
    QCoro::Task<> _runAction(std::function<QCoro::Task<>()> request, QString fallback, QString done);

    AdminApi* m_api = nullptr;
    bool m_loading;
    QString m_errorText;

private:
    QPointer<ServiceHandle> m_adminApiHandle;
    QPointer<PlatformServices> m_platform;
    bool m_busy = false;
    bool m_started = false;
};

} // namespace zorvan
