import QtQuick
import QtQuick.Layouts
import Zorvan.Widgets

// Above the content, a strip telling of a newer version when one is known (never in this edition);
// the content fills the rest.
Item {
    id: root

    default property alias content: holder.data
    property alias platform: bannerState.platform

    AppUpdateBannerState {
        id: bannerState
        platform: AppPlatform
    }

    Rectangle {
        id: strip
        objectName: "updateBanner"
        width: parent.width
        height: bannerState.hasUpdate ? row.implicitHeight + 16 : 0
        visible: bannerState.hasUpdate
        color: Theme.primaryContainer

        RowLayout {
            id: row
            x: 16
            y: 8
            width: parent.width - 32

            ZorvanLabel {
                Layout.fillWidth: true
                text: bannerState.updateText
                color: Theme.onPrimaryContainer
            }
            ZorvanTextButton {
                text: "Скачать"
                onClicked: bannerState.download()
            }
        }
    }

    Item {
        id: holder
        objectName: "updateBannerContent"
        anchors.top: strip.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }
}
