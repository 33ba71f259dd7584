#include "AppLook.h"

#include "shared/widgets/AccessibleItem.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQuickStyle>

namespace zorvan {

namespace {
const char* const iconFontPath =
    "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";
}

void AppLook::apply() {
    QQuickStyle::setStyle(QStringLiteral("Material"));
    qputenv("QT_QUICK_CONTROLS_MATERIAL_THEME", "Light");

    // The system's fonts are listed first: an application font added before that loses to a system
    // file of the same family and style, and the icon font is also installed as WOFF2, which is
    // decompressed each time it is opened (at start, once on each of two threads).
    QFontDatabase::families();
    if (!QFile::exists(QString::fromLatin1(iconFontPath)) ||
        QFontDatabase::addApplicationFont(QString::fromLatin1(iconFontPath)) < 0)
        qWarning("The icon font %s is missing; icons show as their names", iconFontPath);

    QFont font(QStringLiteral("Roboto"));
    font.setFamilies({QStringLiteral("Roboto"), QStringLiteral("Noto Sans")});
    font.setPixelSize(14);
    QGuiApplication::setFont(font);

    AccessibleItem::install();
}

} // namespace zorvan
