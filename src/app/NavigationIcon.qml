import QtQuick
import Zorvan.Widgets

// A destination's icon from SVG path data on a 24 x 24 grid: the outline form, or when `filled` the
// filled form with its cut-out drawn in `cutoutColor` (the indicator's colour).
Item {
    id: root

    property string outlinePath
    property string filledPath
    property string cutoutPath
    property bool filled: false
    property color color
    property color cutoutColor

    implicitWidth: 24
    implicitHeight: 24
    Accessible.ignored: true

    PaintedPath {
        anchors.fill: parent
        viewBox: Qt.rect(0, 0, 24, 24)
        path: root.filled ? root.filledPath : root.outlinePath
        strokeColor: root.color
        strokeWidth: 1.8
        fillColor: root.filled ? root.color : "transparent"
        evenOddFill: true
        roundJoins: true
        roundCaps: true
    }
    PaintedPath {
        anchors.fill: parent
        visible: root.filled && root.cutoutPath !== ""
        viewBox: Qt.rect(0, 0, 24, 24)
        path: root.cutoutPath
        strokeColor: root.cutoutColor
        strokeWidth: 1.8
        roundCaps: true
    }
}
