import QtQuick
import QtQuick.Layouts
import Zorvan.Widgets

// A grid of figures: value in large bold type over its label, each tile 1.6 times as wide as high.
// It does not scroll by itself.
Grid {
    id: grid

    property alias model: repeater.model
    readonly property real tileWidth: (width - (columns - 1) * spacing) / columns

    Layout.fillWidth: true
    spacing: 12

    Repeater {
        id: repeater

        delegate: Rectangle {
            required property string label
            required property string value

            width: grid.tileWidth
            height: grid.tileWidth / 1.6
            color: Theme.cardColor
            radius: Theme.cardRadius
            Accessible.role: Accessible.StaticText
            Accessible.name: value
            Accessible.description: label

            Column {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4

                ZorvanLabel {
                    objectName: "tileValue"
                    width: parent.width
                    text: value
                    font.pixelSize: 24
                    font.weight: Font.Bold
                    wrapMode: Text.NoWrap
                    elide: Text.ElideRight
                    Accessible.ignored: true
                }
                ZorvanLabel {
                    objectName: "tileLabel"
                    width: parent.width
                    text: label
                    font.pixelSize: 13
                    color: Theme.onSurfaceVariant
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    Accessible.ignored: true
                }
            }
        }
    }
}
