import QtQuick
import Zorvan.Widgets

// A pill: green on light green when positive, red on pink otherwise; the label 13, bold.
Rectangle {
    id: root

    property string label
    property bool positive: false

    implicitWidth: text.implicitWidth + 24
    implicitHeight: text.implicitHeight + 12
    radius: height / 2
    color: positive ? Theme.positiveBackground : Theme.negativeBackground
    Accessible.role: Accessible.StaticText
    Accessible.name: label

    Text {
        id: text
        anchors.centerIn: parent
        text: root.label
        color: root.positive ? Theme.positiveText : Theme.negativeText
        font.family: Theme.fontFamily
        font.pixelSize: 13
        font.weight: Font.Bold
        Accessible.ignored: true
    }
}
