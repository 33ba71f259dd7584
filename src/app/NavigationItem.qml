import QtQuick
import QtQuick.Templates as T
import Zorvan.Widgets
import Zorvan.App

// One destination of the rail or the bottom bar: the icon in a pill-shaped indicator, the label below.
T.AbstractButton {
    id: control

    property string iconPath
    property string selectedIconPath
    property string selectedCutoutPath
    property string label
    property bool selected: false
    property color indicatorColor: Theme.secondaryContainer
    property int indicatorWidth: 56
    property int labelWeight: Font.Medium

    implicitWidth: Math.max(indicatorWidth, labelText.implicitWidth) + 8
    implicitHeight: column.implicitHeight + 8
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true

    Accessible.role: Accessible.PageTab
    AccessibleState.role: Accessible.PageTab
    Accessible.name: label
    Accessible.selected: selected
    Accessible.onPressAction: control.clicked()
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    contentItem: Item {}
    background: Item {}

    Column {
        id: column
        anchors.centerIn: parent
        spacing: 4

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: control.indicatorWidth
            height: 32
            radius: 16
            color: control.selected ? control.indicatorColor : "transparent"

            Rectangle {
                anchors.fill: parent
                radius: parent.radius
                color: Theme.onSurface
                opacity: control.down ? 0.12 : control.hovered ? 0.08 : 0
            }
            FocusRing {
                visible: control.visualFocus
                radius: 19
            }
            NavigationIcon {
                objectName: "navigationIcon"
                anchors.centerIn: parent
                outlinePath: control.iconPath
                filledPath: control.selectedIconPath
                cutoutPath: control.selectedCutoutPath
                filled: control.selected
                color: control.selected ? Theme.onSecondaryContainer : Theme.onSurfaceVariant
                cutoutColor: control.indicatorColor
            }
        }
        Text {
            id: labelText
            anchors.horizontalCenter: parent.horizontalCenter
            text: control.label
            color: control.selected ? Theme.onSurface : Theme.onSurfaceVariant
            font.family: Theme.fontFamily
            font.pixelSize: Theme.navigationLabelSize
            font.weight: control.labelWeight
            Accessible.ignored: true
        }
    }
}
