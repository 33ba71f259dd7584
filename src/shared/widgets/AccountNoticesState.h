#pragma once

#include "core/session/SessionController.h"
#include "shared/bridges/Navigator.h"
#include "shared/bridges/PlatformServices.h"
#include "shared/bridges/ServiceHandle.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace zorvan {

class SupportApi;

// Around the signed-in screens: asks the service for a device-limit notice and shows it as a dialog,
// otherwise shows the support hint once per client on this machine. Checks after the first frame and
// again whenever the window becomes active; one check at a time; every failure is silent.
class AccountNoticesState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zorvan::ServiceHandle* supportApi READ supportApiHandle WRITE setSupportApiHandle NOTIFY
                   dependenciesChanged)
    Q_PROPERTY(zorvan::SessionController* sessionController READ sessionController WRITE setSessionController
                   NOTIFY dependenciesChanged)
    Q_PROPERTY(zorvan::Navigator* navigator READ navigator WRITE setNavigator NOTIFY dependenciesChanged)
    Q_PROPERTY(zorvan::PlatformServices* platform READ platform WRITE setPlatform NOTIFY dependenciesChanged)
    Q_PROPERTY(bool checking READ checking NOTIFY checkingChanged)
    Q_PROPERTY(bool firstFrameHandled READ firstFrameHandled NOTIFY checkingChanged)
public:
    static QString hintKey(qint64 clientId) {
        return QStringLiteral("zorvan.support_hint.") + QString::number(clientId);
    }

    explicit AccountNoticesState(QObject* parent = nullptr);

    ServiceHandle* supportApiHandle() const { return m_supportApiHandle; }
    void setSupportApiHandle(ServiceHandle* handle);
    void setSupportApi(SupportApi* api);
    SessionController* sessionController() const { return m_session; }
    void setSessionController(SessionController* session);
    Navigator* navigator() const { return m_navigator; }
    void setNavigator(Navigator* navigator);
    PlatformServices* platform() const { return m_platform; }
    void setPlatform(PlatformServices* platform);

    bool checking() const { return m_checking; }
    bool firstFrameHandled() const { return m_firstFrameHandled; }

    // The wrapper drew its first frame: the first check (once).
    Q_INVOKABLE void firstFrameShown();
    QCoro::Task<> _check();

signals:
    void dependenciesChanged();
    void checkingChanged();

private:
    std::optional<qint64> _clientId() const;
    void _resumed();

    QPointer<ServiceHandle> m_supportApiHandle;
    SupportApi* m_supportApi = nullptr;
    QPointer<SessionController> m_session;
    QPointer<Navigator> m_navigator;
    QPointer<PlatformServices> m_platform;
    bool m_checking = false;
    bool m_firstFrameHandled = false;
};

} // namespace zorvan
