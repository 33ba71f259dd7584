import QtQuick
import QtQuick.Controls
import Zorvan.Widgets

// A list that can be pulled down to refresh (see ZorvanRefreshColumn). Delegates are made only for
// the rows in view.
ListView {
    id: root

    property real pullDistance: 72

    signal pulled

    clip: true
    boundsBehavior: Flickable.DragOverBounds
    ScrollBar.vertical: ScrollBar {}
    onDragEnded: if (verticalOvershoot <= -pullDistance) root.pulled()

    PullIndicator {
        flickable: root
        distance: root.pullDistance
    }
}
