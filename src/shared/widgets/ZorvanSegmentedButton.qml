import QtQuick
import QtQuick.Layouts
import Zorvan.Widgets

// A row of ZorvanSegment children inside one rounded outline, thin dividers between them.
Rectangle {
    id: root

    default property alias segments: row.data

    implicitHeight: 40
    implicitWidth: row.implicitWidth
    Layout.fillWidth: true
    radius: height / 2
    color: "transparent"
    border.width: 1
    border.color: Theme.outline

    RowLayout {
        id: row
        anchors.fill: parent
        spacing: 0
    }

    Repeater {
        model: Math.max(0, row.children.length - 1)

        Rectangle {
            required property int index
            x: row.children[index].x + row.children[index].width
            width: 1
            height: root.height
            color: Theme.outline
        }
    }
}
