import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zorvan.Widgets

// Scrolling page content that can be pulled down to refresh: a centred column at most
// `maxContentWidth` wide with `margin` around it. Dragging past the top by `pullDistance` and letting
// go emits `pulled` (the page forwards it to its refreshRequested).
Flickable {
    id: root

    default property alias content: column.data
    property real maxContentWidth: 760
    property real margin: 24
    property real pullDistance: 72
    property alias columnSpacing: column.spacing

    signal pulled

    anchors.fill: parent
    contentWidth: width
    contentHeight: column.implicitHeight + 2 * margin
    clip: true
    boundsBehavior: Flickable.DragOverBounds
    flickableDirection: Flickable.VerticalFlick
    ScrollBar.vertical: ScrollBar {}
    onDragEnded: if (verticalOvershoot <= -pullDistance) root.pulled()

    PullIndicator {
        flickable: root
        distance: root.pullDistance
    }

    ColumnLayout {
        id: column
        width: Math.min(root.maxContentWidth, root.width - 2 * root.margin)
        x: (root.width - width) / 2
        y: root.margin
        spacing: 0
    }
}
