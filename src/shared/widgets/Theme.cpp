/*
 * Builds the theme's colour table once from a JSON resource, and answers role lookups with a
 * fallback from container roles to their base role.
 */
#include "Theme.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>

namespace zorvan {

namespace {
const char* const schemePath = ":/qt/qml/Zorvan/Widgets/design/color-scheme.json";
}

Theme::Theme(QObject* parent) : QObject(parent) {
    QFile file(QString::fromLatin1(schemePath));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("Theme: the colour scheme %s is missing", schemePath);
        return;
    }
    // Only the "roles" object is read: each key becomes a role and each value is parsed as a
    // colour string.
    const QJsonObject roles = QJsonDocument::fromJson(file.readAll()).object().value("roles").toObject();
    for (auto it = roles.begin(); it != roles.end(); ++it)
        m_roles.insert(it.key(), QColor(it.value().toString()));
}

Theme* Theme::instance() {
    static Theme* theme = new Theme(nullptr);
    return theme;
}

Theme* Theme::create(QQmlEngine*, QJSEngine*) {
    Theme* theme = instance();
    // The engine must not delete this shared object, which C++ also uses.
    QQmlEngine::setObjectOwnership(theme, QQmlEngine::CppOwnership);
    return theme;
}

QColor Theme::role(const QString& name) const {
    if (auto it = m_roles.constFind(name); it != m_roles.constEnd())
        return *it;
    // "primaryContainer" -> "primary", "onSurfaceContainerHigh" -> "onSurface", "surfaceContainer..." ->
    // "surface"
    const qsizetype container = name.indexOf(QLatin1String("Container"));
    // The name is cut only at a "Container" found after its first character; a role that is still
    // missing after the cut reads as black.
    if (container > 0)
        return role(name.left(container));
    return QColor(Qt::black);
}

} // namespace zorvan
