#pragma once

#include "SessionCardModel.h"
#include "core/models/DeviceInfo.h"
#include "core/session/SessionController.h"
#include "shared/bridges/PlatformServices.h"
#include "shared/bridges/ServiceHandle.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace zorvan {

class DevicesApi;

// The login sessions page's state: the sessions of the last load (current first, revoked last), the
// active count, the current session and the one session whose revocation runs. Created and owned by
// LoginSessionsScreen; whatever runs after a wait checks that this object still exists.
class DevicesScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(
        zorvan::ServiceHandle* devicesApi READ devicesApiHandle WRITE setDevicesApiHandle NOTIFY dependenciesChanged)
    Q_PROPERTY(zorvan::SessionController* sessionController READ sessionController WRITE setSessionController
                   NOTIFY dependenciesChanged)
    Q_PROPERTY(zorvan::PlatformServices* platform READ platform WRITE setPlatform NOTIFY dependenciesChanged)

    Q_PROPERTY(Body body READ body NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString activeText READ activeText NOTIFY changed)
    Q_PROPERTY(QString currentDeviceText READ currentDeviceText NOTIFY changed)
    Q_PROPERTY(zorvan::SessionCardModel* sessions READ sessions CONSTANT)
public:
    enum class Body {
        Loading, // a progress indicator only
        Failed,  // the error text and "Повторить"
        Content,
    };
    Q_ENUM(Body)

    explicit DevicesScreenState(QObject* parent = nullptr);
    ~DevicesScreenState() override;

    ServiceHandle* devicesApiHandle() const { return m_apiHandle; }
    void setDevicesApiHandle(ServiceHandle* handle);
    void setDevicesApi(DevicesApi* api);
    SessionController* sessionController() const { return m_session; }
    void setSessionController(SessionController* session);
    PlatformServices* platform() const { return m_platform; }
    void setPlatform(PlatformServices* platform);

    // The page is shown: the first load. QML calls it through componentComplete.
    void classBegin() override {}
    void componentComplete() override { _load(); }

    Body body() const;
    bool loading() const { return m_loading; }
    QString errorText() const { return m_errorText.value_or(QString()); }
    QString activeText() const;
    QString currentDeviceText() const;
    SessionCardModel* sessions() { return &m_cards; }
    std::optional<qint64> revokingId() const { return m_revokingId; }

    // The rules of the page.
    static QList<DeviceInfo> _sorted(QList<DeviceInfo> sessions, std::optional<qint64> currentId);
    static QString _currentDeviceName(const QList<DeviceInfo>& sorted, std::optional<qint64> currentId);
    static QString _shortDeviceUid(const std::optional<QString>& deviceUid);

    // The page's actions; QML starts them, tests await the underscored forms.
    Q_INVOKABLE void reload() { _load(); }
    // By the card's row: a 64-bit id would lose digits as a QML number.
    Q_INVOKABLE void revokeDevice(int row);
    QCoro::Task<> _load();
    QCoro::Task<> _revokeDevice(qint64 sessionId);

signals:
    void dependenciesChanged();
    void changed();

private:
    void _redraw();
    void _showMessage(const QString& text);

    QPointer<ServiceHandle> m_apiHandle;
    DevicesApi* m_api = nullptr;
    QPointer<SessionController> m_session;
    QPointer<PlatformServices> m_platform;
    SessionCardModel m_cards;
    bool m_loading = true;
    std::optional<QString> m_errorText;
    QList<DeviceInfo> m_sessions; // sorted
    qint64 m_activeCount = 0;
    std::optional<qint64> m_currentId;
    std::optional<qint64> m_revokingId;
};

} // namespace zorvan
