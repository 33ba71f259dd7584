import QtQuick
import QtQuick.Layouts
import Zorvan.Widgets

// A thin line between the rows of a card.
Rectangle {
    Layout.fillWidth: true
    implicitHeight: 1
    color: Theme.outlineVariant
}
