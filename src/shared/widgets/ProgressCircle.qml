import QtQuick
import Zorvan.Widgets

// An indeterminate circular progress indicator; assistive tools read it as a busy progress bar named
// by `label`.
Item {
    id: root

    property string label: "Загрузка"
    property real size: 36
    property real lineWidth: 4
    property color color: Theme.primary
    property bool running: visible

    implicitWidth: size
    implicitHeight: size
    Accessible.role: Accessible.ProgressBar
    Accessible.name: label
    AccessibleState.busy: running

    // Three quarters of a circle from the top, clockwise, turning.
    PaintedPath {
        anchors.fill: parent
        readonly property real c: root.size / 2
        readonly property real r: (root.size - root.lineWidth) / 2
        path: "M %1 %2 A %3 %3 0 1 1 %4 %1".arg(c).arg(c - r).arg(r).arg(c - r)
        strokeColor: root.color
        strokeWidth: root.lineWidth
        roundCaps: true

        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1100
            loops: Animation.Infinite
            running: root.running
        }
    }
}
