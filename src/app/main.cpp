#include "app/AppLook.h"
#include "app/AppServices.h"
#include "app/RendererChoice.h"
#include "app/RouteProbe.h"
#include "app/Router.h"
#include "app/RouterView.h"
#include "app/SingleInstance.h"
#include "app/WindowGeometry.h"
#include "core/api/ApiBaseUrl.h"

#include "BuildConfig.h"

#include "ZorvanQmlPlugins.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>

namespace {
// How long a pending check of the stored sign-in may keep the window hidden before the splash page
// is shown.
constexpr int splashGraceMs = 400;

// The value after `option` ("--option VALUE" or "--option=VALUE"); empty when absent.
QString optionValue(const QStringList& arguments, const QString& option) {
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == option && i + 1 < arguments.size())
            return arguments[i + 1];
        if (arguments[i].startsWith(option + QLatin1Char('=')))
            return arguments[i].mid(option.size() + 1);
    }
    return {};
}

// The QML of the pages a start leads to ("/login", or "/home" in its shell) is compiled on the
// engine's loader thread while this thread creates the window, where loading the graphics driver
// alone takes about 100 ms.
void preloadFirstPages(QQmlEngine& engine) {
    QList<QUrl> urls{QUrl(QStringLiteral("qrc:/qt/qml/Zorvan/App/ShellFrame.qml"))};
    for (const QString& path : {QStringLiteral("/login"), QStringLiteral("/home")})
        if (const int route = zorvan::Router::match(path).route; route >= 0)
            urls << QUrl(zorvan::Router::routes().at(route).page);
    for (const QUrl& url : urls)
        new QQmlComponent(&engine, url, QQmlComponent::Asynchronous, &engine);
}
} // namespace

int main(int argc, char* argv[]) {
    QElapsedTimer sinceStart;
    sinceStart.start();

    // The scene graph packs small images into one texture atlas, 2048x1024 by default: 8 MB that a
    // software renderer allocates and clears for the first image. The program's few small images fit
    // in a quarter of that.
    if (!qEnvironmentVariableIsSet("QSG_ATLAS_WIDTH") && !qEnvironmentVariableIsSet("QSG_ATLAS_HEIGHT")) {
        qputenv("QSG_ATLAS_WIDTH", "512");
        qputenv("QSG_ATLAS_HEIGHT", "512");
    }
    zorvan::RendererChoice::choose(QProcessEnvironment::systemEnvironment()).apply();
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Zorvan"));
    QGuiApplication::setApplicationName(QStringLiteral("Zorvan"));
    const QString appId = QString::fromLatin1(zorvan::build::appId);
    // The shell matches the window to its desktop entry and icon by this name.
    QGuiApplication::setDesktopFileName(appId);

    const QStringList arguments = QGuiApplication::arguments();
    const QString exitOnRoute = optionValue(arguments, QStringLiteral("--exit-on-route"));
    const zorvan::ApiBaseUrl::Result baseUrl = zorvan::ApiBaseUrl::fromProcess(arguments);
    if (!baseUrl.isValid()) {
        std::fprintf(stderr, "%s\n", qPrintable(baseUrl.error));
        return 2;
    }

    // A second start brings the running window forward and ends. A measuring or smoke-test run
    // (--exit-on-route) stays out of it.
    zorvan::SingleInstance instance(appId);
    if (exitOnRoute.isEmpty() && instance.start() == zorvan::SingleInstance::Role::Second)
        return 0;

    zorvan::AppLook::apply();
    zorvan::AppServices::configure({.apiBaseUrl = baseUrl.url});
    zorvan::AppServices::instance()->registerPlatformFacilities();
    // The stored sign-in is read (and "/me" asked) while the window's QML loads, not after it: the
    // root's own call later finds it started.
    zorvan::AppServices::instance()->startSessionRestore();

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    preloadFirstPages(engine);
    engine.setInitialProperties({{QStringLiteral("buildPages"), false}});
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Zorvan/App/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;

    // The window comes back at its last size and place. It appears once the stored sign-in has been
    // checked, or after a short grace period when the check takes longer: a quick check then never
    // flashes the splash page.
    // A measuring run neither reads nor changes the saved place.
    zorvan::WindowGeometry geometry(exitOnRoute.isEmpty() ? zorvan::WindowGeometry::defaultFilePath()
                                                          : QString());
    if (auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst())) {
        // The window's icon is read once the first frame is out: reading it loads every image format
        // plugin, which would delay that frame.
        QObject::connect(
            window, &QQuickWindow::frameSwapped, &app,
            [] {
                QIcon icon;
                for (const int size : {16, 32, 48, 64, 128})
                    icon.addFile(QStringLiteral(":/qt/qml/Zorvan/App/images/app-icon-%1.png").arg(size),
                                 QSize(size, size));
                QGuiApplication::setWindowIcon(icon);
            },
            Qt::SingleShotConnection);
        geometry.attach(window);
        zorvan::Router* router = zorvan::AppServices::instance()->router();
        // The page is built before the window maps: the first frame already holds it.
        const auto reveal = [window, &geometry] {
            if (window->isVisible())
                return;
            window->setProperty("buildPages", true);
            geometry.show();
        };
        const auto showWhenSettled = [router, reveal] {
            if (router->currentPath() != QLatin1String("/splash"))
                reveal();
        };
        QObject::connect(router, &zorvan::Router::locationChanged, window, showWhenSettled);
        QTimer::singleShot(splashGraceMs, window, reveal);
        showWhenSettled();
        QObject::connect(&instance, &zorvan::SingleInstance::activated, window, [window, reveal] {
            reveal();
            zorvan::SingleInstance::bringForward(window);
        });
    }

    if (!exitOnRoute.isEmpty()) {
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
        auto* view = window ? window->findChild<zorvan::RouterView*>(QStringLiteral("routerView")) : nullptr;
        if (!view)
            return 1;
        auto* probe = new zorvan::RouteProbe(exitOnRoute, sinceStart, std::chrono::seconds(20), &app,
                                             optionValue(arguments, QStringLiteral("--exit-on-item")));
        probe->watch(view, window, zorvan::AppServices::instance()->router(),
                     zorvan::AppServices::instance()->sessionController());
    }
    return app.exec();
}
