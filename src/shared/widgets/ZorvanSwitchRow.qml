import QtQuick
import QtQuick.Layouts
import Zorvan.Widgets

// A switch with its title and a muted subtitle. The switch shows `checked`; a press emits `toggled`
// with the wanted value, and the switch moves only when the owner's value (bound to `checked`) changes.
//
// The switch is placed by anchors, not by a RowLayout: the texts wrap while the row is still narrow,
// and a RowLayout kept the switch at the centre of that first, taller row once the texts had unwrapped
// (the switch was then drawn below its own row, or under the card's next rows).
Item {
    id: root

    property string title
    property string subtitle
    property bool checked: false

    signal toggled(bool value)

    readonly property int _spacing: 16
    readonly property int _textMargin: 12

    Layout.fillWidth: true
    implicitWidth: texts.implicitWidth + _spacing + control.implicitWidth
    implicitHeight: Math.max(texts.implicitHeight + 2 * _textMargin, control.implicitHeight)

    ColumnLayout {
        id: texts
        anchors.left: parent.left
        anchors.right: control.left
        anchors.rightMargin: root._spacing
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        // The switch carries both texts (name and description): read once, not again beside it.
        ZorvanLabel {
            Layout.fillWidth: true
            text: root.title
            font.pixelSize: 16
            Accessible.ignored: true
        }
        ZorvanLabel {
            Layout.fillWidth: true
            text: root.subtitle
            color: Theme.onSurfaceVariant
            lineHeight: 1.3
            Accessible.ignored: true
        }
    }
    ZorvanSwitch {
        id: control
        objectName: "switch"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: root.title
        Accessible.description: root.subtitle
        checked: root.checked
        onChangeRequested: value => root.toggled(value)
    }
}
