import QtQuick
import QtQuick.Layouts
import Zorvan.Widgets

// A switch with its title and a muted subtitle. The switch shows `checked`; a press emits `toggled`
// with the wanted value, and the switch moves only when the owner's value (bound to `checked`) changes.
RowLayout {
    id: root

    property string title
    property string subtitle
    property bool checked: false

    signal toggled(bool value)

    Layout.fillWidth: true
    spacing: 16

    ColumnLayout {
        Layout.fillWidth: true
        Layout.topMargin: 12
        Layout.bottomMargin: 12
        spacing: 4

        ZorvanLabel {
            Layout.fillWidth: true
            text: root.title
            font.pixelSize: 16
        }
        ZorvanLabel {
            Layout.fillWidth: true
            text: root.subtitle
            color: Theme.onSurfaceVariant
            lineHeight: 1.3
        }
    }
    ZorvanSwitch {
        objectName: "switch"
        Layout.alignment: Qt.AlignVCenter
        text: root.title
        checked: root.checked
        onChangeRequested: value => root.toggled(value)
    }
}
