import QtQuick
import QtQuick.Layouts
import Zorvan.Widgets

// A section heading: the title (22, bold), 6 of space, the subtitle in the on-surface-variant colour.
ColumnLayout {
    id: root

    property string title
    property string subtitle

    Layout.fillWidth: true
    spacing: 6

    ZorvanLabel {
        Layout.fillWidth: true
        text: root.title
        font.pixelSize: 22
        font.weight: Font.Bold
        Accessible.role: Accessible.Heading
    }
    ZorvanLabel {
        Layout.fillWidth: true
        visible: root.subtitle.length > 0
        text: root.subtitle
        color: Theme.onSurfaceVariant
        lineHeight: 1.4
    }
}
