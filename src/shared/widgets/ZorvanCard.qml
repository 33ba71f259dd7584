import QtQuick
import QtQuick.Layouts
import Zorvan.Widgets

// The theme's card: #F1ECF4, radius 20, no elevation. Its column stretches the children to its width.
Rectangle {
    id: root

    default property alias content: column.data
    property real padding: 16
    property alias spacing: column.spacing

    implicitWidth: column.implicitWidth + 2 * padding
    implicitHeight: column.implicitHeight + 2 * padding
    Layout.fillWidth: true
    color: Theme.cardColor
    radius: Theme.cardRadius

    ColumnLayout {
        id: column
        x: root.padding
        y: root.padding
        width: root.width - 2 * root.padding
        spacing: 0
    }
}
