import QtQuick
import Zorvan.Widgets

// The part of a card that one row of a list draws: rounded where the card begins and ends, square
// where it goes on into the row above or below.
Rectangle {
    id: slice

    property bool first: true
    property bool last: true

    color: Theme.cardColor
    radius: Theme.cardRadius

    Rectangle {
        visible: !slice.first
        width: slice.width
        height: slice.radius
        color: slice.color
    }
    Rectangle {
        visible: !slice.last
        anchors.bottom: slice.bottom
        width: slice.width
        height: slice.radius
        color: slice.color
    }
}
