import QtQuick
import Zorvan.Widgets

// Around the whole window: a strip in the secondary container colour telling that this is a preview
// build, and below it the child filling the rest.
Item {
    id: root

    default property alias content: holder.data

    Rectangle {
        id: strip
        objectName: "previewBanner"
        width: parent.width
        height: label.implicitHeight + 24
        color: Theme.secondaryContainer

        Behavior on color {
            ColorAnimation {
                duration: Theme.colorAnimationMs
            }
        }

        ZorvanLabel {
            id: label
            objectName: "previewBannerText"
            x: 12
            y: 12
            width: parent.width - 24
            horizontalAlignment: Text.AlignHCenter
            color: Theme.onSecondaryContainer
            text: "Zorvan Desktop · предварительная сборка. Встроенный VPN и выбор приложений пока не реализованы. Для подключения используйте Happ или Hiddify."
        }
    }

    Item {
        id: holder
        objectName: "previewBannerContent"
        anchors.top: strip.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }
}
