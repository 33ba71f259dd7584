import QtQuick
import Zorvan.Widgets

// The refresh arrow that comes down while a list is pulled past its top; full once letting go
// would refresh.
Item {
    id: root

    required property Flickable flickable
    property real distance: 72
    readonly property real pull: Math.max(0, -flickable.verticalOvershoot)

    parent: flickable
    width: 40
    height: 40
    x: (flickable.width - width) / 2
    y: Math.min(pull, distance) - height
    z: 10
    visible: pull > 0
    opacity: Math.min(1, pull / distance)
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Theme.surfaceContainerHighest
    }
    Icon {
        anchors.centerIn: parent
        name: "refresh"
        size: 22
        color: Theme.primary
        rotation: 270 * Math.min(1, root.pull / root.distance)
    }
}
