import QtQuick
import QtQuick.Layouts
import Zorvan.Widgets

// Draws the window's bottom message: floating above the content, radius 14, with its optional action.
Item {
    id: root

    required property QmlMessageHost host

    Rectangle {
        id: bubble
        objectName: "bottomMessage"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        width: Math.min(root.width - 32, 640)
        height: row.implicitHeight + 16
        radius: Theme.messageRadius
        color: Theme.inverseSurface
        opacity: root.host.shown ? 1 : 0
        visible: opacity > 0
        Accessible.role: Accessible.AlertMessage
        Accessible.name: root.host.text

        Behavior on opacity {
            NumberAnimation {
                duration: 150
            }
        }

        RowLayout {
            id: row
            x: 16
            y: 8
            width: parent.width - 24
            spacing: 8

            ZorvanLabel {
                objectName: "bottomMessageText"
                Layout.fillWidth: true
                Layout.topMargin: 6
                Layout.bottomMargin: 6
                text: root.host.text
                color: Theme.inverseOnSurface
            }
            ZorvanTextButton {
                objectName: "bottomMessageAction"
                visible: root.host.actionLabel.length > 0
                text: root.host.actionLabel
                textColor: Theme.inversePrimary
                onClicked: root.host.triggerAction()
            }
        }
    }
}
