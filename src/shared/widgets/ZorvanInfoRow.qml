import QtQuick
import QtQuick.Layouts
import Zorvan.Widgets

// A label in a box of exactly `labelWidth` (weight 500) and the value filling the rest, wrapping.
RowLayout {
    id: root

    property string label
    property string value
    property real labelWidth: 96

    Layout.fillWidth: true
    spacing: 0

    ZorvanLabel {
        Layout.preferredWidth: root.labelWidth
        Layout.minimumWidth: root.labelWidth
        Layout.maximumWidth: root.labelWidth
        Layout.alignment: Qt.AlignTop
        text: root.label
        font.weight: Font.Medium
    }
    ZorvanLabel {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop
        text: root.value
    }
}
