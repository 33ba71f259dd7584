import QtQuick
import QtQuick.Layouts
import Zorvan.Widgets

// One message of a ticket: the staff's on the right in the primary container colour, the client's on
// the left in the highest surface container colour; at most 560 wide.
Item {
    id: root

    property string author
    property string body
    property string time
    property bool fromAdmin: false
    property real listWidth: 0

    width: listWidth
    implicitHeight: bubble.height

    Rectangle {
        id: bubble
        objectName: "bubble"
        width: Math.min(560, root.listWidth, column.implicitWidth + 28)
        height: column.implicitHeight + 24
        x: root.fromAdmin ? root.listWidth - width : 0
        radius: 16
        color: root.fromAdmin ? Theme.primaryContainer : Theme.surfaceContainerHighest

        ColumnLayout {
            id: column
            x: 14
            y: 12
            width: bubble.width - 28
            spacing: 4

            ZorvanLabel {
                objectName: "bubbleAuthor"
                Layout.fillWidth: true
                text: root.author
                font.pixelSize: 12
                font.weight: Font.Bold
                color: Theme.onSurfaceVariant
            }
            ZorvanSelectableText {
                objectName: "bubbleBody"
                Layout.fillWidth: true
                Layout.maximumWidth: 532
                text: root.body
            }
            ZorvanLabel {
                objectName: "bubbleTime"
                Layout.fillWidth: true
                text: root.time
                font.pixelSize: 11
                color: Theme.onSurfaceVariant
            }
        }
    }
}
