import QtQuick
import Zorvan.Widgets

// The keyboard focus mark drawn around a control.
Rectangle {
    anchors.fill: parent
    anchors.margins: -3
    color: "transparent"
    border.width: 2
    border.color: Theme.seed
    radius: 18
}
