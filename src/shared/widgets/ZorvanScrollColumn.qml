import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zorvan.Widgets

// Scrolling page content: a centred column at most `maxContentWidth` wide with `margin` around it.
ScrollView {
    id: root

    default property alias content: column.data
    property real maxContentWidth: 540
    property real margin: 24
    property alias columnSpacing: column.spacing

    anchors.fill: parent
    contentWidth: availableWidth
    clip: true

    // A control reached with Tab scrolls into view.
    FocusScroll {
        flickable: root.contentItem
    }

    Item {
        implicitWidth: root.availableWidth
        implicitHeight: column.implicitHeight + 2 * root.margin

        ColumnLayout {
            id: column
            width: Math.min(root.maxContentWidth, root.availableWidth - 2 * root.margin)
            x: (root.availableWidth - width) / 2
            y: root.margin
            spacing: 0
        }
    }
}
