#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class QQmlEngine;
class QJSEngine;

namespace zorvan {

class ApiClient;
class AppLifecycle;
class AccessApi;
class AdminApi;
class AuthApi;
class ConnectionController;
class DevicesApi;
class Clipboard;
class ConnectivityMonitor;
class PlatformServices;
class PreferencesStore;
class ProfileApi;
class QmlDialogHost;
class QmlMessageHost;
class Router;
class SecretStore;
class ServiceHandle;
class SessionController;
class SplitTunnelController;
class SubscriptionApi;
class SupportApi;
class TokenStorage;
class UrlOpener;
class VpnDevicesApi;

// The process-wide objects of the program. Each is created on its first use and lives until the
// process ends; none is ever replaced. The only place that creates and wires them.
class AppServices : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("app/Router.h")
    Q_MOC_INCLUDE("core/session/SessionController.h")
    Q_MOC_INCLUDE("shared/bridges/QmlMessageHost.h")
    Q_MOC_INCLUDE("shared/bridges/QmlDialogHost.h")
    Q_MOC_INCLUDE("shared/bridges/PlatformServices.h")
    Q_MOC_INCLUDE("shared/bridges/ServiceHandle.h")
    Q_MOC_INCLUDE("features/access/application/ConnectionController.h")
    Q_MOC_INCLUDE("features/split_tunnel/application/SplitTunnelController.h")
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(zorvan::Router* router READ router CONSTANT)
    Q_PROPERTY(zorvan::SessionController* sessionController READ sessionController CONSTANT)
    Q_PROPERTY(zorvan::QmlMessageHost* messageHost READ messageHost CONSTANT)
    Q_PROPERTY(zorvan::QmlDialogHost* dialogHost READ dialogHost CONSTANT)
    Q_PROPERTY(zorvan::PlatformServices* platform READ platform CONSTANT)
    Q_PROPERTY(zorvan::ServiceHandle* supportApi READ supportApiHandle CONSTANT)
    Q_PROPERTY(zorvan::ConnectionController* connectionController READ connectionController CONSTANT)
    Q_PROPERTY(zorvan::SplitTunnelController* splitTunnelController READ splitTunnelController CONSTANT)
public:
    // What tests and tools replace before the first use (each factory is called at most once).
    struct Options {
        QUrl apiBaseUrl;
        std::function<std::unique_ptr<SecretStore>()> secretStore;
        std::function<std::unique_ptr<PreferencesStore>()> preferences;
        std::function<std::unique_ptr<UrlOpener>()> urlOpener;
    };
    // Call before the first use of instance(); later calls are ignored.
    static void configure(Options options);

    static AppServices* instance();
    static AppServices* create(QQmlEngine*, QJSEngine*);
    ~AppServices() override;

    // Registers the desktop facilities, each on its own: a failing one writes one line to stderr and the
    // rest go on.
    void registerPlatformFacilities();

    // Starts the restoring of the stored session; only the first call does anything. Not awaited.
    Q_INVOKABLE void startSessionRestore();
    // The object a page receives under the property name `name` ("sessionController", "authApi", ...);
    // null for a name that is not a process-wide object (or one not built yet).
    Q_INVOKABLE QObject* pageInput(const QString& name);
    Q_INVOKABLE void quit();

    // The process-wide objects.
    SecretStore& secretStore();
    PreferencesStore& preferences();
    UrlOpener& urlOpener();
    Clipboard& clipboard();
    ConnectivityMonitor& connectivity();
    AppLifecycle& lifecycle();
    TokenStorage& tokenStorage();
    ApiClient& apiClient();
    AuthApi& authApi();
    ProfileApi& profileApi();
    SessionController* sessionController();
    AccessApi& accessApi();
    SplitTunnelController* splitTunnelController();
    ConnectionController* connectionController();
    SubscriptionApi& subscriptionApi();
    DevicesApi& devicesApi();
    VpnDevicesApi& vpnDevicesApi();
    SupportApi& supportApi();
    AdminApi& adminApi();
    Router* router();
    QmlMessageHost* messageHost();
    QmlDialogHost* dialogHost();
    PlatformServices* platform();

private:
    explicit AppServices(QObject* parent = nullptr);
    ServiceHandle* _handle(const QString& name);
    ServiceHandle* supportApiHandle() { return _handle(QStringLiteral("supportApi")); }

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace zorvan
