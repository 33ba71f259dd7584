#pragma once

#include "VpnDeviceCardModel.h"
#include "core/models/VpnDevicesSnapshot.h"
#include "core/platform/DialogHost.h"
#include "core/session/SessionController.h"
#include "features/access/application/ConnectionController.h"
#include "shared/frame/PageState.h"

#include <QCoroTask>
#include <QPointer>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace zorvan {

class VpnAppLauncher;
class VpnDevicesApi;

// The VPN devices page's state: the last device list with its slot limit, the error of the last
// load (shown beside the list, and kept while the next load runs), and the actions (add, rename,
// disable, retry, links, use here). Created and owned by VpnDevicesScreen.
class VpnDevicesScreenState : public zorvan::PageState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        zorvan::ServiceHandle* vpnDevicesApi READ apiHandle WRITE setApiHandle NOTIFY dependenciesChanged)
    Q_PROPERTY(zorvan::ConnectionController* connectionController READ connectionController WRITE
                   setConnectionController NOTIFY dependenciesChanged)
    Q_PROPERTY(zorvan::SessionController* sessionController READ sessionController WRITE setSessionController
                   NOTIFY dependenciesChanged)

    Q_PROPERTY(bool hasSnapshot READ hasSnapshot NOTIFY changed)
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

    ConnectionController* connectionController() const { return m_connection; }
    void setConnectionController(ConnectionController* controller);
    SessionController* sessionController() const { return m_session; }
    void setSessionController(SessionController* session);
    bool hasSnapshot() const { return m_snapshot.has_value(); }
    const std::optional<VpnDevicesSnapshot>& snapshot() const { return m_snapshot; }
    QString slotsText() const;
    bool addEnabled() const;
    VpnDeviceCardModel* devices() { return &m_cards; }
    // The app bar's refresh button is disabled while an action runs.
    bool refreshEnabled() const override { return !busy(); }

    // The rules of the page.
    static QString _statusLabel(const QString& status);
    static DeviceActions _actionsFor(const VpnDeviceInfo& device);
    static QString _hostPlatformCode();
    static QStringList platformCodes();

    // The page's actions on the device of a card (by its row: a 64-bit id would lose digits as a
    // QML number); QML starts them, tests await the underscored forms.
    Q_INVOKABLE void addDevice() { _edit(std::nullopt); }
    Q_INVOKABLE void renameDevice(int row);
    Q_INVOKABLE void disableDevice(int row);
    Q_INVOKABLE void retryDevice(int row);
    Q_INVOKABLE void useHere(int row);
    Q_INVOKABLE void showLinks(int row);
    Q_INVOKABLE void openSubscription();
    Q_INVOKABLE void openSessions();
    Q_INVOKABLE void openSupport();

    QCoro::Task<> _load() override;
    // Callers name the action first: GCC 12 destroys a temporary made inside a co_await twice.
    QCoro::Task<> _run(Action action);
    QCoro::Task<> _edit(std::optional<VpnDeviceInfo> device);
    QCoro::Task<> _disable(VpnDeviceInfo device);
    QCoro::Task<> _retry(qint64 deviceId);
    QCoro::Task<> _useHere(qint64 deviceId);
    QCoro::Task<> _links(VpnDeviceInfo device);

protected:
    bool _hasContent() const override { return m_snapshot.has_value(); }

private:
    std::optional<VpnDeviceInfo> _device(qint64 deviceId) const;
    std::optional<VpnDeviceInfo> _deviceOfCard(int row) const;
    void _redraw();
    std::shared_ptr<VpnAppLauncher> _launcher();
    QCoro::Task<DialogVerdict> _copyLink(std::optional<QString> url);
    QCoro::Task<DialogVerdict> _launch(QString appName, std::optional<QString> importUrl,
                                       std::optional<QString> pageUrl);

    QPointer<ConnectionController> m_connection;
    QPointer<SessionController> m_session;
    QPointer<PlatformServices> m_launcherPlatform;
    // Shared with a hand-over that is still running when the page goes away.
    std::shared_ptr<VpnAppLauncher> m_launcher;
    VpnDeviceCardModel m_cards;
    std::optional<VpnDevicesSnapshot> m_snapshot;
    // The busy flag the cards were last drawn with.
    bool m_drawnBusy = false;
};

} // namespace zorvan
