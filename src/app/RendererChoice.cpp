#include "app/RendererChoice.h"

#include <QDir>
#include <QLoggingCategory>
#include <QQuickWindow>

namespace zorvan {

namespace {
Q_LOGGING_CATEGORY(lcRenderer, "zorvan.renderer", QtWarningMsg)

// Mesa's reading of a yes/no variable.
bool isTrue(const QString& value) {
    const QString v = value.trimmed().toLower();
    return v == QLatin1String("1") || v == QLatin1String("true") || v == QLatin1String("yes") ||
           v == QLatin1String("y");
}
} // namespace

RendererChoice RendererChoice::choose(const QProcessEnvironment& environment, const QString& driDirectory) {
    // The toolkit's own switches win: a user or a test that names a backend gets it.
    for (const QString& name : {QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("QSG_RHI_BACKEND")})
        if (!environment.value(name).isEmpty())
            return {Renderer::Toolkit, QStringLiteral("%1 is set").arg(name)};

    // Mesa told to render on the CPU even where a GPU exists.
    if (isTrue(environment.value(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"))))
        return {Renderer::Software, QStringLiteral("LIBGL_ALWAYS_SOFTWARE is set")};
    const QString gallium = environment.value(QStringLiteral("GALLIUM_DRIVER")).toLower();
    if (gallium == QLatin1String("llvmpipe") || gallium == QLatin1String("softpipe"))
        return {Renderer::Software, QStringLiteral("GALLIUM_DRIVER=%1").arg(gallium)};

    // A GPU with a kernel driver shows up as a render node or a card here; without one, OpenGL can
    // only run in software.
    const QStringList devices = QDir(driDirectory)
                                    .entryList({QStringLiteral("renderD*"), QStringLiteral("card*")},
                                               QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    if (devices.isEmpty())
        return {Renderer::Software, QStringLiteral("no GPU device in %1").arg(driDirectory)};
    return {Renderer::Toolkit, QStringLiteral("GPU device %1").arg(devices.constFirst())};
}

void RendererChoice::apply() const {
    qCInfo(lcRenderer) << (renderer == Renderer::Software ? "software renderer:" : "toolkit's renderer:")
                       << reason;
    if (renderer == Renderer::Software)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

} // namespace zorvan
