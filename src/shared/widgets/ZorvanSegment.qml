import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Zorvan.Widgets

// One segment of a ZorvanSegmentedButton: a check mark replaces the icon while it is selected.
T.AbstractButton {
    id: control

    property string iconName
    property bool first: false
    property bool last: false

    implicitWidth: row.implicitWidth + 24
    implicitHeight: 40
    Layout.fillWidth: true
    checkable: false
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true

    Accessible.role: Accessible.RadioButton
    AccessibleState.role: Accessible.RadioButton
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onPressAction: control.clicked()
    Accessible.onToggleAction: control.clicked()
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
    Keys.onSpacePressed: control.clicked()

    // The selected fill follows the rounded ends of the group: round on the outer side only.
    background: Item {
        visible: control.checked
        clip: true

        Rectangle {
            x: control.first ? 0 : -20
            width: parent.width + (control.first ? 0 : 20) + (control.last ? 0 : 20)
            height: parent.height
            radius: height / 2
            color: Theme.secondaryContainer
        }
    }
    contentItem: Item {}

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: control.checked ? "check" : control.iconName
            size: 18
            color: control.checked ? Theme.onSecondaryContainer : Theme.onSurface
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            color: control.checked ? Theme.onSecondaryContainer : Theme.onSurface
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: Font.Medium
            Accessible.ignored: true
        }
    }
}
