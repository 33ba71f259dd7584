import QtQuick
import QtQuick.Layouts
import Zorvan.Widgets

// A section that opens and closes under a header (title, subtitle, an arrow). It does not keep its
// own state: the owner binds `expanded` and handles `toggled`.
ColumnLayout {
    id: root

    property string title
    property string subtitle
    property bool expanded: false
    default property alias content: body.data

    signal toggled

    Layout.fillWidth: true
    spacing: 0

    Item {
        id: header
        objectName: "sectionHeader"
        Layout.fillWidth: true
        implicitHeight: headerRow.implicitHeight + 16
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: root.title
        Accessible.onPressAction: root.toggled()
        AccessibleState.expanded: root.expanded
        Keys.onReturnPressed: root.toggled()
        Keys.onEnterPressed: root.toggled()
        Keys.onSpacePressed: root.toggled()

        Rectangle {
            anchors.fill: parent
            radius: 12
            color: Theme.onSurface
            opacity: headerArea.pressed ? 0.08 : headerArea.containsMouse ? 0.04 : 0
        }
        FocusRing {
            visible: header.activeFocus
            radius: 12
        }
        RowLayout {
            id: headerRow
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2

                ZorvanLabel {
                    Layout.fillWidth: true
                    text: root.title
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                }
                ZorvanLabel {
                    Layout.fillWidth: true
                    visible: root.subtitle.length > 0
                    text: root.subtitle
                    color: Theme.onSurfaceVariant
                }
            }
            Icon {
                name: root.expanded ? "expand_less" : "expand_more"
                color: Theme.onSurfaceVariant
            }
        }
        MouseArea {
            id: headerArea
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: root.toggled()
        }
    }

    ColumnLayout {
        id: body
        objectName: "sectionBody"
        Layout.fillWidth: true
        Layout.topMargin: 12
        visible: root.expanded
        spacing: 12
    }
}
