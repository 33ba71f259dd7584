/*
 * Declares the program's single theme object for QML and C++. Colour roles come from a hash that
 * the constructor fills once from the JSON scheme, and role() looks them up by name. Component
 * colours and sizes are fixed values in this header. Every property is CONSTANT, which holds
 * because nothing changes the hash or the member values after construction, so bindings never need
 * to re-evaluate.
 */
#pragma once

#include <QColor>
#include <QHash>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// Forward declarations are enough, because create() takes only pointers.
class QQmlEngine;
class QJSEngine;

namespace zorvan {

// The one light theme: the colour roles generated from the seed #6E57A5 (design/color-scheme.json)
// and the component settings that differ from the toolkit defaults. Sizes are logical pixels.
class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // Colour roles of the generated scheme.
    Q_PROPERTY(QColor seed READ seed CONSTANT)
    Q_PROPERTY(QColor primary READ primary CONSTANT)
    Q_PROPERTY(QColor onPrimary READ onPrimary CONSTANT)
    Q_PROPERTY(QColor primaryContainer READ primaryContainer CONSTANT)
    Q_PROPERTY(QColor onPrimaryContainer READ onPrimaryContainer CONSTANT)
    Q_PROPERTY(QColor secondary READ secondary CONSTANT)
    Q_PROPERTY(QColor onSecondary READ onSecondary CONSTANT)
    Q_PROPERTY(QColor secondaryContainer READ secondaryContainer CONSTANT)
    Q_PROPERTY(QColor onSecondaryContainer READ onSecondaryContainer CONSTANT)
    Q_PROPERTY(QColor tertiary READ tertiary CONSTANT)
    Q_PROPERTY(QColor tertiaryContainer READ tertiaryContainer CONSTANT)
    Q_PROPERTY(QColor onTertiaryContainer READ onTertiaryContainer CONSTANT)
    Q_PROPERTY(QColor error READ error CONSTANT)
    Q_PROPERTY(QColor onError READ onError CONSTANT)
    Q_PROPERTY(QColor errorContainer READ errorContainer CONSTANT)
    Q_PROPERTY(QColor onErrorContainer READ onErrorContainer CONSTANT)
    Q_PROPERTY(QColor surface READ surface CONSTANT)
    Q_PROPERTY(QColor onSurface READ onSurface CONSTANT)
    Q_PROPERTY(QColor surfaceVariant READ surfaceVariant CONSTANT)
    Q_PROPERTY(QColor onSurfaceVariant READ onSurfaceVariant CONSTANT)
    Q_PROPERTY(QColor outline READ outline CONSTANT)
    Q_PROPERTY(QColor outlineVariant READ outlineVariant CONSTANT)
    Q_PROPERTY(QColor inverseSurface READ inverseSurface CONSTANT)
    Q_PROPERTY(QColor inverseOnSurface READ inverseOnSurface CONSTANT)
    Q_PROPERTY(QColor inversePrimary READ inversePrimary CONSTANT)
    Q_PROPERTY(QColor surfaceContainerLowest READ surfaceContainerLowest CONSTANT)
    Q_PROPERTY(QColor surfaceContainerLow READ surfaceContainerLow CONSTANT)
    Q_PROPERTY(QColor surfaceContainer READ surfaceContainer CONSTANT)
    Q_PROPERTY(QColor surfaceContainerHigh READ surfaceContainerHigh CONSTANT)
    Q_PROPERTY(QColor surfaceContainerHighest READ surfaceContainerHighest CONSTANT)

    // Component settings.
    Q_PROPERTY(QColor pageBackground READ pageBackground CONSTANT)
    Q_PROPERTY(QColor titleBarBackground READ pageBackground CONSTANT)
    Q_PROPERTY(QColor cardColor READ cardColor CONSTANT)
    Q_PROPERTY(QColor navigationBackground READ pageBackground CONSTANT)
    Q_PROPERTY(QColor navigationIndicator READ navigationIndicator CONSTANT)
    Q_PROPERTY(QColor fieldFill READ fieldFill CONSTANT)
    Q_PROPERTY(QColor fieldBorder READ fieldBorder CONSTANT)
    Q_PROPERTY(QColor fieldFocusedBorder READ seed CONSTANT)
    Q_PROPERTY(QColor positiveBackground READ positiveBackground CONSTANT)
    Q_PROPERTY(QColor positiveText READ positiveText CONSTANT)
    Q_PROPERTY(QColor negativeBackground READ negativeBackground CONSTANT)
    Q_PROPERTY(QColor negativeText READ negativeText CONSTANT)
    Q_PROPERTY(int cardRadius MEMBER m_cardRadius CONSTANT)
    Q_PROPERTY(int heroRadius MEMBER m_heroRadius CONSTANT)
    Q_PROPERTY(int buttonRadius MEMBER m_buttonRadius CONSTANT)
    Q_PROPERTY(int buttonHeight MEMBER m_buttonHeight CONSTANT)
    Q_PROPERTY(int fieldRadius MEMBER m_fieldRadius CONSTANT)
    Q_PROPERTY(qreal fieldBorderWidth MEMBER m_fieldBorderWidth CONSTANT)
    Q_PROPERTY(qreal fieldFocusedBorderWidth MEMBER m_fieldFocusedBorderWidth CONSTANT)
    Q_PROPERTY(int messageRadius MEMBER m_messageRadius CONSTANT)
    Q_PROPERTY(int messageDurationMs MEMBER m_messageDurationMs CONSTANT)
    Q_PROPERTY(int colorAnimationMs MEMBER m_colorAnimationMs CONSTANT)
    Q_PROPERTY(int titleBarHeight MEMBER m_titleBarHeight CONSTANT)
    Q_PROPERTY(int navigationLabelSize MEMBER m_navigationLabelSize CONSTANT)
    Q_PROPERTY(int navigationLabelWeight MEMBER m_navigationLabelWeight CONSTANT)
    Q_PROPERTY(int railBreakpoint MEMBER m_railBreakpoint CONSTANT)
    Q_PROPERTY(QString fontFamily MEMBER m_fontFamily CONSTANT)
    Q_PROPERTY(QString iconFontFamily MEMBER m_iconFontFamily CONSTANT)
    // The program's logo, 160 px high (and "@2x" beside it), rendered from assets/images/logo.svg.
    Q_PROPERTY(QUrl logo READ logo CONSTANT)

public:
    // No default argument: QML must get instance() through create(), not a second theme.
    explicit Theme(QObject* parent);

    // The process-wide theme; QML gets this same object.
    static Theme* instance();
    // The factory that QML_SINGLETON calls for each engine. It returns instance(), so every engine
    // and the C++ code share one theme.
    static Theme* create(QQmlEngine*, QJSEngine*);

    // A role of the generated scheme by its name ("primaryContainer"); a container role missing from the
    // scheme falls back to its base role.
    QColor role(const QString& name) const;

    // The seed is a fixed colour rather than a role from the scheme, so it exists even when the
    // scheme file is missing.
    QColor seed() const { return QColor(0x6E, 0x57, 0xA5); }
    // Each role accessor looks its name up on every read. A name absent from the scheme, with no
    // base role to fall back to, reads as black.
    QColor primary() const { return role(QStringLiteral("primary")); }
    QColor onPrimary() const { return role(QStringLiteral("onPrimary")); }
    // When it is missing from the scheme, this falls back to primary.
    QColor primaryContainer() const { return role(QStringLiteral("primaryContainer")); }
    QColor onPrimaryContainer() const { return role(QStringLiteral("onPrimaryContainer")); }
    QColor secondary() const { return role(QStringLiteral("secondary")); }
    QColor onSecondary() const { return role(QStringLiteral("onSecondary")); }
    QColor secondaryContainer() const { return role(QStringLiteral("secondaryContainer")); }
    QColor onSecondaryContainer() const { return role(QStringLiteral("onSecondaryContainer")); }
    QColor tertiary() const { return role(QStringLiteral("tertiary")); }
    QColor tertiaryContainer() const { return role(QStringLiteral("tertiaryContainer")); }
    QColor onTertiaryContainer() const { return role(QStringLiteral("onTertiaryContainer")); }
    QColor error() const { return role(QStringLiteral("error")); }
    QColor onError() const { return role(QStringLiteral("onError")); }
    QColor errorContainer() const { return role(QStringLiteral("errorContainer")); }
    QColor onErrorContainer() const { return role(QStringLiteral("onErrorContainer")); }
    QColor surface() const { return role(QStringLiteral("surface")); }
    QColor onSurface() const { return role(QStringLiteral("onSurface")); }
    // surfaceVariant has no "Container" in its name, so it has no fallback and reads as black when
    // missing.
    QColor surfaceVariant() const { return role(QStringLiteral("surfaceVariant")); }
    QColor onSurfaceVariant() const { return role(QStringLiteral("onSurfaceVariant")); }
    QColor outline() const { return role(QStringLiteral("outline")); }
    QColor outlineVariant() const { return role(QStringLiteral("outlineVariant")); }
    QColor inverseSurface() const { return role(QStringLiteral("inverseSurface")); }
    QColor inverseOnSurface() const { return role(QStringLiteral("inverseOnSurface")); }
    QColor inversePrimary() const { return role(QStringLiteral("inversePrimary")); }
    // The five surfaceContainer roles all fall back to surface when the scheme lacks them, so they
    // can all end up as one colour.
    QColor surfaceContainerLowest() const { return role(QStringLiteral("surfaceContainerLowest")); }
    QColor surfaceContainerLow() const { return role(QStringLiteral("surfaceContainerLow")); }
    // "surfaceContainer" has "Container" at index 7, so the fallback looks up "surface".
    QColor surfaceContainer() const { return role(QStringLiteral("surfaceContainer")); }
    QColor surfaceContainerHigh() const { return role(QStringLiteral("surfaceContainerHigh")); }
    QColor surfaceContainerHighest() const { return role(QStringLiteral("surfaceContainerHighest")); }

    // Only a URL is built here; whether the image loads depends on the resource being compiled in
    // at that path.
    QUrl logo() const { return QUrl(QStringLiteral("qrc:/qt/qml/Zorvan/Widgets/images/logo.png")); }

    // The component colours are fixed here rather than taken from the scheme. pageBackground also
    // backs the titleBarBackground and navigationBackground properties, and seed backs
    // fieldFocusedBorder, so each such pair is always the same colour.
    QColor pageBackground() const { return QColor(0xF6, 0xF2, 0xF8); }
    QColor cardColor() const { return QColor(0xF1, 0xEC, 0xF4); }
    QColor navigationIndicator() const { return QColor(0xE2, 0xD7, 0xF3); }
    // White at 55 percent opacity, so whatever lies below shows through the field.
    QColor fieldFill() const { return QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.55f); }
    QColor fieldBorder() const { return QColor(0xD8, 0xD0, 0xDE); }
    // The positive and negative states each come as a background colour and a text colour.
    QColor positiveBackground() const { return QColor(0xDD, 0xF5, 0xE8); }
    QColor positiveText() const { return QColor(0x1E, 0x7A, 0x46); }
    QColor negativeBackground() const { return QColor(0xF8, 0xDD, 0xE1); }
    QColor negativeText() const { return QColor(0xB2, 0x3A, 0x48); }

private:
    // Maps role names to colours and is written only in the constructor. A role whose JSON value
    // is not a colour string holds an invalid QColor.
    QHash<QString, QColor> m_roles;
    // These members are exposed through MEMBER properties, so QML reads the fields directly and
    // they have no getters.
    int m_cardRadius = 20;
    int m_heroRadius = 28;
    int m_buttonRadius = 18;
    int m_buttonHeight = 52;
    int m_fieldRadius = 16;
    qreal m_fieldBorderWidth = 1.0;
    // A fractional width, thicker than the 1.0 of the resting border.
    qreal m_fieldFocusedBorderWidth = 1.4;
    int m_messageRadius = 14;
    // Both duration values are in milliseconds.
    int m_messageDurationMs = 4000;
    int m_colorAnimationMs = 200;
    int m_titleBarHeight = 64;
    int m_navigationLabelSize = 12;
    // A font weight number, not a size in pixels.
    int m_navigationLabelWeight = 600;
    int m_railBreakpoint = 900;
    // These are family names only; if a font is not available to the application, Qt substitutes
    // another.
    QString m_fontFamily = QStringLiteral("Roboto");
    QString m_iconFontFamily = QStringLiteral("Material Icons");
};

} // namespace zorvan
