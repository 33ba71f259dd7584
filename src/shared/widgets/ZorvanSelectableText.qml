import QtQuick
import Zorvan.Widgets

// Read-only text the user can select and copy, with a line height.
TextEdit {
    id: root

    property real lineHeight: 1.0

    readOnly: true
    selectByMouse: true
    selectByKeyboard: true
    wrapMode: TextEdit.Wrap
    textFormat: TextEdit.PlainText
    color: Theme.onSurface
    selectionColor: Theme.primaryContainer
    selectedTextColor: Theme.onPrimaryContainer
    font.family: Theme.fontFamily
    font.pixelSize: 14
    activeFocusOnTab: false
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    TextLineHeight {
        document: root.textDocument
        lineHeight: root.lineHeight
    }
}
