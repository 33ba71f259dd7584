// Empty ApplicationWindow with the same style and fonts as the app; prints the time to its first frame
// and quits, so scripts/bench can compare the app's cold start against the toolkit's own floor.
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[]) {
    QElapsedTimer clock;
    clock.start();
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QGuiApplication app(argc, argv);
    for (const char* path :
         {"/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf",
          "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"})
        QFontDatabase::addApplicationFont(QString::fromLatin1(path));
    QGuiApplication::setFont(QFont(QStringLiteral("Roboto")));

    QQmlApplicationEngine engine;
    engine.loadData(R"(
        import QtQuick
        import QtQuick.Controls.Material
        ApplicationWindow {
            width: 1280; height: 800; visible: true; title: "Zorvan"
            Material.theme: Material.Light
            Material.accent: "#6E57A5"
            color: "#F6F2F8"
        }
    )");
    if (engine.rootObjects().isEmpty())
        return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    // Taken on the render thread, as the app's probe does: a queued signal would arrive after the
    // next frame.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &app,
        [&] {
            std::printf("baseline shown after %lld ms\n", static_cast<long long>(clock.elapsed()));
            std::fflush(stdout);
            QMetaObject::invokeMethod(
                &app, [] { QGuiApplication::exit(0); }, Qt::QueuedConnection);
        },
        static_cast<Qt::ConnectionType>(Qt::DirectConnection | Qt::SingleShotConnection));
    QTimer::singleShot(20000, &app, [] { QGuiApplication::exit(3); });
    return app.exec();
}
