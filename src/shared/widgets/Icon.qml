import QtQuick
import Zorvan.Widgets

// A Material Icons glyph by its ligature name ("home", "power_settings_new").
Text {
    id: root

    property string name
    property int size: 24

    width: size
    height: size
    text: name
    color: Theme.onSurface
    font.family: Theme.iconFontFamily
    font.pixelSize: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    Accessible.ignored: true
}
