/*
 * Builds the program's process-wide objects on first use and wires them together. Each getter
 * creates its object once in Private and builds its dependencies by calling the other getters, so
 * the order of construction follows what is needed first. Options chosen through configure() must
 * be set before the constructor runs, because the created() flag then freezes them. The QML side
 * reaches the same instance through create(), platform() and pageInput(), which wraps the service
 * clients in cached ServiceHandle objects.
 */
#include "AppServices.h"

#include "PlatformRegistration.h"
#include "Router.h"
#include "core/api/AccessApi.h"
#include "core/api/AdminApi.h"
#include "core/api/ApiClient.h"
#include "core/api/AuthApi.h"
#include "core/api/DevicesApi.h"
#include "core/api/ProfileApi.h"
#include "core/api/SubscriptionApi.h"
#include "core/api/SupportApi.h"
#include "core/api/VpnDevicesApi.h"
#include "core/platform/AppLifecycle.h"
#include "core/platform/Clipboard.h"
#include "core/platform/ConnectivityMonitor.h"
#include "core/platform/GioUrlOpener.h"
#include "core/platform/NetworkInformationMonitor.h"
#include "core/platform/QtAppLifecycle.h"
#include "core/platform/QtClipboard.h"
#include "core/platform/UrlOpener.h"
#include "core/session/SessionController.h"
#include "core/storage/KeychainSecretStore.h"
#include "core/storage/PreferencesStore.h"
#include "core/storage/SecretStore.h"
#include "core/storage/SettingsPreferencesStore.h"
#include "core/storage/TokenStorage.h"
#include "features/access/application/ConnectionController.h"
#include "features/split_tunnel/application/SplitTunnelController.h"
#include "shared/bridges/PlatformServices.h"
#include "shared/bridges/QmlDialogHost.h"
#include "shared/bridges/QmlMessageHost.h"
#include "shared/bridges/ServiceHandle.h"

#include "BuildConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QQmlEngine>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>

#include <stdexcept>

namespace zorvan {

namespace {

// Function-local statics keep the options and the flag outside the instance, so configure() can
// run before instance() builds the object.
AppServices::Options& options() {
    static AppServices::Options value;
    return value;
}
// Set by the constructor; from then on configure() does nothing, so every factory in Options is
// chosen once.
bool& created() {
    static bool value = false;
    return value;
}
} // namespace

// C++ destroys members in reverse order of declaration, and each object here is constructed from
// ones declared above it, so dependants go first.
struct AppServices::Private {
    // Platform facilities.
    std::unique_ptr<SecretStore> secretStore;
    std::unique_ptr<PreferencesStore> preferences;
    // Only registerPlatformFacilities() creates it, and no getter returns it.
    std::unique_ptr<PreferencesStore> extraStore; // registered only
    std::unique_ptr<UrlOpener> urlOpener;
    std::unique_ptr<Clipboard> clipboard;
    std::unique_ptr<ConnectivityMonitor> connectivity;
    std::unique_ptr<AppLifecycle> lifecycle;
    std::unique_ptr<QmlMessageHost> messageHost;
    std::unique_ptr<QmlDialogHost> dialogHost;

    // Service client and session.
    std::unique_ptr<TokenStorage> tokenStorage;
    std::unique_ptr<ApiClient> apiClient;
    std::unique_ptr<AuthApi> authApi;
    std::unique_ptr<ProfileApi> profileApi;
    std::unique_ptr<SessionController> sessionController;

    // Connection and account resources.
    std::unique_ptr<AccessApi> accessApi;
    std::unique_ptr<SplitTunnelController> splitTunnelController;
    std::unique_ptr<ConnectionController> connectionController;
    std::unique_ptr<SubscriptionApi> subscriptionApi;
    std::unique_ptr<DevicesApi> devicesApi;
    std::unique_ptr<VpnDevicesApi> vpnDevicesApi;
    std::unique_ptr<SupportApi> supportApi;
    std::unique_ptr<AdminApi> adminApi;

    std::unique_ptr<Router> router;
    // Keyed by the name pageInput() receives; every handle is a QObject child of this.
    QHash<QString, ServiceHandle*> handles;
    bool restoreStarted = false;
};

// Ignored once the instance exists, since its getters may already have called the old factories.
void AppServices::configure(Options value) {
    if (created())
        return;
    options() = std::move(value);
}

AppServices::AppServices(QObject* parent) : QObject(parent), d(std::make_unique<Private>()) {
    created() = true;
}

AppServices::~AppServices() = default;

// Allocated on the first call and never deleted, so it lives until the process ends.
AppServices* AppServices::instance() {
    static AppServices* services = new AppServices();
    return services;
}

// The QML singleton factory ignores the engines and returns the shared instance; C++ ownership
// keeps the engine from deleting it.
AppServices* AppServices::create(QQmlEngine*, QJSEngine*) {
    AppServices* services = instance();
    QQmlEngine::setObjectOwnership(services, QQmlEngine::CppOwnership);
    return services;
}

// Each facility is checked on its own; a lambda signals failure by throwing runtime_error, and the
// ones calling a getter create that object now instead of on first use.
void AppServices::registerPlatformFacilities() {
    PlatformRegistration::run({
        {QStringLiteral("connectivity monitor"), [this] { connectivity(); }},
        {QStringLiteral("device information"),
         [] {
             if (QSysInfo::prettyProductName().isEmpty())
                 throw std::runtime_error("no system description");
         }},
        {QStringLiteral("key-value store"),
         [this] {
             // A second call keeps the first store.
             if (!d->extraStore)
                 d->extraStore = std::make_unique<SettingsPreferencesStore>();
         }},
        {QStringLiteral("package information"),
         [] {
             if (QString::fromLatin1(build::appVersion).isEmpty())
                 throw std::runtime_error("no application version");
         }},
        {QStringLiteral("standard directories"),
         [] {
             const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
             // An empty path means Qt found no writable data location.
             if (dir.isEmpty())
                 throw std::runtime_error("no application data directory");
         }},
        {QStringLiteral("preferences store"), [this] { preferences(); }},
        {QStringLiteral("URL opener"), [this] { urlOpener(); }},
    });
}

// A factory from Options wins; otherwise the keychain store is used. preferences() and urlOpener()
// choose the same way.
SecretStore& AppServices::secretStore() {
    if (!d->secretStore)
        d->secretStore =
            options().secretStore ? options().secretStore() : std::make_unique<KeychainSecretStore>();
    return *d->secretStore;
}

PreferencesStore& AppServices::preferences() {
    if (!d->preferences)
        d->preferences =
            options().preferences ? options().preferences() : std::make_unique<SettingsPreferencesStore>();
    return *d->preferences;
}

UrlOpener& AppServices::urlOpener() {
    if (!d->urlOpener)
        d->urlOpener = options().urlOpener ? options().urlOpener() : std::make_unique<GioUrlOpener>();
    return *d->urlOpener;
}

Clipboard& AppServices::clipboard() {
    if (!d->clipboard)
        d->clipboard = std::make_unique<QtClipboard>();
    return *d->clipboard;
}

// This single monitor serves platform() and the session controller; the connection controller gets
// a monitor of its own.
ConnectivityMonitor& AppServices::connectivity() {
    if (!d->connectivity)
        d->connectivity = std::make_unique<NetworkInformationMonitor>();
    return *d->connectivity;
}

AppLifecycle& AppServices::lifecycle() {
    if (!d->lifecycle)
        d->lifecycle = std::make_unique<QtAppLifecycle>();
    return *d->lifecycle;
}

QmlMessageHost* AppServices::messageHost() {
    if (!d->messageHost)
        d->messageHost = std::make_unique<QmlMessageHost>();
    return d->messageHost.get();
}

QmlDialogHost* AppServices::dialogHost() {
    if (!d->dialogHost)
        d->dialogHost = std::make_unique<QmlDialogHost>();
    return d->dialogHost.get();
}

PlatformServices* AppServices::platform() {
    PlatformServices* services = PlatformServices::instance();
    // A null message host marks the shared PlatformServices as not yet filled; filling it creates
    // all eight facilities at once.
    if (!services->messages()) {
        services->setMessages(messageHost());
        services->setDialogs(dialogHost());
        services->setUrlOpener(&urlOpener());
        services->setClipboard(&clipboard());
        services->setSecretStore(&secretStore());
        services->setPreferences(&preferences());
        services->setLifecycle(&lifecycle());
        services->setConnectivity(&connectivity());
    }
    return services;
}

TokenStorage& AppServices::tokenStorage() {
    if (!d->tokenStorage)
        d->tokenStorage = std::make_unique<TokenStorage>(secretStore());
    return *d->tokenStorage;
}

ApiClient& AppServices::apiClient() {
    if (!d->apiClient) {
        // An empty base URL in Options falls back to the build's default service address.
        QUrl baseUrl = options().apiBaseUrl;
        if (baseUrl.isEmpty())
            baseUrl = QUrl(QString::fromUtf8(build::defaultApiBaseUrl));
        d->apiClient = std::make_unique<ApiClient>(tokenStorage(), baseUrl);
    }
    return *d->apiClient;
}

AuthApi& AppServices::authApi() {
    if (!d->authApi)
        d->authApi = std::make_unique<AuthApi>(apiClient(), tokenStorage());
    return *d->authApi;
}

ProfileApi& AppServices::profileApi() {
    if (!d->profileApi)
        d->profileApi = std::make_unique<ProfileApi>(apiClient());
    return *d->profileApi;
}

SessionController* AppServices::sessionController() {
    if (!d->sessionController) {
        // C++ leaves the order of argument evaluation unspecified; taking these first fixes the
        // order of creation. If a constructor throws, nothing is stored and the next call tries
        // again.
        TokenStorage& tokens = tokenStorage();
        ProfileApi& profile = profileApi();
        d->sessionController = std::make_unique<SessionController>(tokens, profile, authApi());
        // A start that could not reach the service checks the kept sign-in again once the network is back.
        d->sessionController->setConnectivityMonitor(&connectivity());
    }
    return d->sessionController.get();
}

AccessApi& AppServices::accessApi() {
    if (!d->accessApi)
        d->accessApi = std::make_unique<AccessApi>(apiClient(), preferences());
    return *d->accessApi;
}

// The preferences store for the controllers; creating it may fail, and the controllers then retry on
// their next use.
static std::function<PreferencesStore&()> preferencesProvider(AppServices* services) {
    // The store is fetched on each call, not captured, so a failed creation is retried later.
    return [services]() -> PreferencesStore& { return services->preferences(); };
}

SplitTunnelController* AppServices::splitTunnelController() {
    if (!d->splitTunnelController)
        d->splitTunnelController = std::make_unique<SplitTunnelController>(preferencesProvider(this));
    return d->splitTunnelController.get();
}

ConnectionController* AppServices::connectionController() {
    if (!d->connectionController) {
        // Taken one by one for the same reason as in sessionController(): a fixed order of
        // creation.
        AccessApi& access = accessApi();
        SessionController* session = sessionController();
        SplitTunnelController* splitTunnel = splitTunnelController();
        d->connectionController =
            std::make_unique<ConnectionController>(access, *session, *splitTunnel, preferencesProvider(this),
                                                   std::make_unique<NetworkInformationMonitor>());
    }
    return d->connectionController.get();
}

SubscriptionApi& AppServices::subscriptionApi() {
    if (!d->subscriptionApi)
        d->subscriptionApi = std::make_unique<SubscriptionApi>(apiClient());
    return *d->subscriptionApi;
}

DevicesApi& AppServices::devicesApi() {
    if (!d->devicesApi)
        d->devicesApi = std::make_unique<DevicesApi>(apiClient());
    return *d->devicesApi;
}

VpnDevicesApi& AppServices::vpnDevicesApi() {
    if (!d->vpnDevicesApi)
        d->vpnDevicesApi = std::make_unique<VpnDevicesApi>(apiClient());
    return *d->vpnDevicesApi;
}

SupportApi& AppServices::supportApi() {
    if (!d->supportApi)
        d->supportApi = std::make_unique<SupportApi>(apiClient());
    return *d->supportApi;
}

AdminApi& AppServices::adminApi() {
    if (!d->adminApi)
        d->adminApi = std::make_unique<AdminApi>(apiClient());
    return *d->adminApi;
}

Router* AppServices::router() {
    if (!d->router) {
        SessionController* session = sessionController();
        // The router asks the session for its state through this lambda each time; the captured
        // pointer stays valid as long as d.
        d->router = std::make_unique<Router>(Router::SessionSource([session] {
            return Router::SessionState{session->status(), session->isAdmin()};
        }));
        // Every change of the session makes the router refresh.
        connect(session, &SessionController::changed, d->router.get(), &Router::refresh);
    }
    return d->router.get();
}

void AppServices::startSessionRestore() {
    if (d->restoreStarted)
        return;
    // The flag is set before the call, so a call made while the restore is still running does
    // nothing.
    d->restoreStarted = true;
    sessionController()->restoreSession();
}

ServiceHandle* AppServices::_handle(const QString& name) {
    // A missing name gives null, so a cached handle is returned as is.
    if (ServiceHandle* handle = d->handles.value(name))
        return handle;
    ServiceHandle* handle = nullptr;
    if (name == QLatin1String("authApi"))
        handle = new ServiceHandle(&authApi(), this);
    else if (name == QLatin1String("profileApi"))
        handle = new ServiceHandle(&profileApi(), this);
    else if (name == QLatin1String("subscriptionApi"))
        handle = new ServiceHandle(&subscriptionApi(), this);
    else if (name == QLatin1String("devicesApi"))
        handle = new ServiceHandle(&devicesApi(), this);
    else if (name == QLatin1String("vpnDevicesApi"))
        handle = new ServiceHandle(&vpnDevicesApi(), this);
    else if (name == QLatin1String("supportApi"))
        handle = new ServiceHandle(&supportApi(), this);
    else if (name == QLatin1String("adminApi"))
        handle = new ServiceHandle(&adminApi(), this);
    // An unknown name is not cached, so each later call checks it again.
    if (handle)
        d->handles.insert(name, handle);
    return handle;
}

// A parentless object returned to QML would otherwise become the JavaScript engine's to collect.
static QObject* keptByCpp(QObject* object) {
    // C++ ownership keeps the QML engine from deleting the object.
    QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
    return object;
}

// The three controllers are returned directly; every other name goes to _handle(), e.g. "authApi"
// yields a ServiceHandle and "router" yields null.
QObject* AppServices::pageInput(const QString& name) {
    if (name == QLatin1String("sessionController"))
        return keptByCpp(sessionController());
    if (name == QLatin1String("connectionController"))
        return keptByCpp(connectionController());
    if (name == QLatin1String("splitTunnelController"))
        return keptByCpp(splitTunnelController());
    return _handle(name);
}

void AppServices::quit() {
    // Leaves the main event loop.
    QCoreApplication::quit();
}

} // namespace zorvan
