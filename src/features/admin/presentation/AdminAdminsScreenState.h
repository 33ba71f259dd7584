#pragma once

#include "AdminAdminListModel.h"
#include "shared/widgets/PlatformServices.h"
#include "shared/widgets/ServiceHandle.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace zorvan {

class AdminApi;

// The administrators: adding one by e-mail or Telegram ID with a comment, removing those the service
// lets go. Busy from the confirmation of an add or a remove until its reload has finished.
class AdminAdminsScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(zorvan::ServiceHandle* adminApi READ adminApiHandle WRITE setAdminApiHandle NOTIFY
                   dependenciesChanged)
    Q_PROPERTY(zorvan::PlatformServices* platform READ platform WRITE setPlatform NOTIFY dependenciesChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(ListLook look READ look NOTIFY changed)
    Q_PROPERTY(zorvan::AdminAdminListModel* admins READ admins CONSTANT)
public:
    enum class ListLook { Progress, Error, List };
    Q_ENUM(ListLook)

    explicit AdminAdminsScreenState(QObject* parent = nullptr);
    ~AdminAdminsScreenState() override;

    ServiceHandle* adminApiHandle() const { return m_adminApiHandle; }
    void setAdminApiHandle(ServiceHandle* handle);
    void setAdminApi(AdminApi* api) { m_api = api; }
    PlatformServices* platform() const { return m_platform; }
    void setPlatform(PlatformServices* platform);

    bool loading() const { return m_loading; }
    bool busy() const { return m_busy; }
    QString errorText() const { return m_errorText; }
    ListLook look() const;
    AdminAdminListModel* admins() const { return m_admins; }

    Q_INVOKABLE void load() { _load(); }
    QCoro::Task<> _load();
    Q_INVOKABLE void addAdmin() { _addAdmin(); }
    QCoro::Task<> _addAdmin();
    // The delete button of `row`; an entry without an id does nothing.
    Q_INVOKABLE void removeAdmin(int row);
    QCoro::Task<> _removeAdmin(AdminEntry admin);

    void start();
    void classBegin() override {}
    void componentComplete() override { start(); }

signals:
    void dependenciesChanged();
    void changed();

private:
    void _showMessage(const QString& text);
    void _setBusy(bool busy);

    QPointer<ServiceHandle> m_adminApiHandle;
    AdminApi* m_api = nullptr;
    QPointer<PlatformServices> m_platform;
    AdminAdminListModel* m_admins;
    bool m_loading = true;
    bool m_busy = false;
    QString m_errorText;
    bool m_started = false;
};

} // namespace zorvan
