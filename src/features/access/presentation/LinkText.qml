import QtQuick
import Zorvan.Widgets

// A link shown as text that can be selected and copied with the mouse or the keyboard.
TextEdit {
    readOnly: true
    selectByMouse: true
    selectByKeyboard: true
    wrapMode: TextEdit.WrapAnywhere
    textFormat: TextEdit.PlainText
    color: Theme.onSurface
    selectionColor: Theme.primaryContainer
    selectedTextColor: Theme.onPrimaryContainer
    font.family: Theme.fontFamily
    font.pixelSize: 14
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
