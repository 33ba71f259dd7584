#pragma once

#include "VpnDeviceCardModel.h"
#include "core/models/VpnDevicesSnapshot.h"
#include "core/platform/DialogHost.h"
#include "core/session/SessionController.h"
#include "features/access/application/ConnectionController.h"
#include "shared/bridges/Navigator.h"
#include "shared/bridges/PlatformServices.h"
#include "shared/bridges/ServiceHandle.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace zorvan {

class VpnAppLauncher;
class VpnDevicesApi;

// The VPN devices page's state: the last device list with its slot limit, the error of the last
// load, the one busy flag of the actions, and the actions (add, rename, disable, retry, links, use
// here). Created and owned by VpnDevicesScreen; whatever runs after a wait checks that this object
// still exists.
class VpnDevicesScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(zorvan::ServiceHandle* vpnDevicesApi READ vpnDevicesApiHandle WRITE setVpnDevicesApiHandle NOTIFY
                   dependenciesChanged)
    Q_PROPERTY(zorvan::ConnectionController* connectionController READ connectionController WRITE
                   setConnectionController NOTIFY dependenciesChanged)
    Q_PROPERTY(zorvan::SessionController* sessionController READ sessionController WRITE setSessionController
                   NOTIFY dependenciesChanged)
    Q_PROPERTY(zorvan::PlatformServices* platform READ platform WRITE setPlatform NOTIFY dependenciesChanged)
    Q_PROPERTY(zorvan::Navigator* navigator READ navigator WRITE setNavigator NOTIFY dependenciesChanged)

    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool hasSnapshot READ hasSnapshot NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    Q_PROPERTY(bool initialLoading READ initialLoading NOTIFY changed)
    Q_PROPERTY(QString slotsText READ slotsText NOTIFY changed)
    Q_PROPERTY(bool addEnabled READ addEnabled NOTIFY changed)
    Q_PROPERTY(zorvan::VpnDeviceCardModel* devices READ devices CONSTANT)
public:
    using Action = std::function<QCoro::Task<>()>;

    // What a device offers, by its state.
    struct DeviceActions {
        bool useHere = false;
        bool links = false;
        bool rename = false;
        bool disable = false;
        bool retry = false;
        bool operator==(const DeviceActions&) const = default;
    };

    static constexpr int maxNameLength = 80;
    static constexpr std::chrono::milliseconds releaseDelay{250};

    explicit VpnDevicesScreenState(QObject* parent = nullptr);
    ~VpnDevicesScreenState() override;

    ServiceHandle* vpnDevicesApiHandle() const { return m_apiHandle; }
    void setVpnDevicesApiHandle(ServiceHandle* handle);
    void setVpnDevicesApi(VpnDevicesApi* api);
    ConnectionController* connectionController() const { return m_connection; }
    void setConnectionController(ConnectionController* controller);
    SessionController* sessionController() const { return m_session; }
    void setSessionController(SessionController* session);
    PlatformServices* platform() const { return m_platform; }
    void setPlatform(PlatformServices* platform);
    Navigator* navigator() const { return m_navigator; }
    void setNavigator(Navigator* navigator);

    // The page is shown: the first load. QML calls it through componentComplete.
    void classBegin() override {}
    void componentComplete() override { _load(); }

    bool busy() const { return m_busy; }
    bool hasSnapshot() const { return m_snapshot.has_value(); }
    const std::optional<VpnDevicesSnapshot>& snapshot() const { return m_snapshot; }
    QString errorText() const { return m_errorText.value_or(QString()); }
    bool hasError() const { return m_errorText.has_value(); }
    bool initialLoading() const { return !m_snapshot && !m_errorText; }
    QString slotsText() const;
    bool addEnabled() const;
    VpnDeviceCardModel* devices() { return &m_cards; }

    // The rules of the page.
    static QString _statusLabel(const QString& status);
    static DeviceActions _actionsFor(const VpnDeviceInfo& device);
    static QString _hostPlatformCode();
    static QStringList platformCodes();

    // The page's actions on the device of a card (by its row: a 64-bit id would lose digits as a
    // QML number); QML starts them, tests await the underscored forms.
    Q_INVOKABLE void reload() { _load(); }
    Q_INVOKABLE void addDevice() { _edit(std::nullopt); }
    Q_INVOKABLE void renameDevice(int row);
    Q_INVOKABLE void disableDevice(int row);
    Q_INVOKABLE void retryDevice(int row);
    Q_INVOKABLE void useHere(int row);
    Q_INVOKABLE void showLinks(int row);
    Q_INVOKABLE void openSubscription();
    Q_INVOKABLE void openSessions();
    Q_INVOKABLE void openSupport();

    QCoro::Task<> _load();
    // Callers name the action first: GCC 12 destroys a temporary made inside a co_await twice.
    QCoro::Task<> _run(Action action);
    QCoro::Task<> _edit(std::optional<VpnDeviceInfo> device);
    QCoro::Task<> _disable(VpnDeviceInfo device);
    QCoro::Task<> _retry(qint64 deviceId);
    QCoro::Task<> _useHere(qint64 deviceId);
    QCoro::Task<> _links(VpnDeviceInfo device);

signals:
    void dependenciesChanged();
    void changed();

private:
    std::optional<VpnDeviceInfo> _device(qint64 deviceId) const;
    std::optional<VpnDeviceInfo> _deviceOfCard(int row) const;
    void _redraw();
    void _showMessage(const QString& text);
    std::shared_ptr<VpnAppLauncher> _launcher();
    QCoro::Task<DialogVerdict> _copyLink(std::optional<QString> url);
    QCoro::Task<DialogVerdict> _launch(QString appName, std::optional<QString> importUrl,
                                       std::optional<QString> pageUrl);

    QPointer<ServiceHandle> m_apiHandle;
    VpnDevicesApi* m_api = nullptr;
    QPointer<ConnectionController> m_connection;
    QPointer<SessionController> m_session;
    QPointer<PlatformServices> m_platform;
    QPointer<Navigator> m_navigator;
    // Shared with a hand-over that is still running when the page goes away.
    std::shared_ptr<VpnAppLauncher> m_launcher;
    VpnDeviceCardModel m_cards;
    std::optional<VpnDevicesSnapshot> m_snapshot;
    std::optional<QString> m_errorText;
    bool m_busy = false;
};

} // namespace zorvan
