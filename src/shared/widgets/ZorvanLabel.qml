import QtQuick
import Zorvan.Widgets

// Text of the program: theme font and colour; screen readers read its text.
Text {
    color: Theme.onSurface
    font.family: Theme.fontFamily
    font.pixelSize: 14
    wrapMode: Text.Wrap
    textFormat: Text.PlainText
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
