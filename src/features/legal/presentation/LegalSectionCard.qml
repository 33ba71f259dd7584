import QtQuick
import QtQuick.Layouts
import Zorvan.Widgets
import Zorvan.Legal

// One section of a legal document: the title in a large bold style, then the body as selectable text.
ZorvanCard {
    id: root

    property string title
    property string body

    padding: 20
    spacing: 12

    ZorvanLabel {
        Layout.fillWidth: true
        text: root.title
        font.pixelSize: 22
        font.weight: Font.Bold
        Accessible.role: Accessible.Heading
    }
    ZorvanSelectableText {
        objectName: "legalSectionBody"
        Layout.fillWidth: true
        text: root.body
        font.pixelSize: 16
        lineHeight: 1.5
    }
}
