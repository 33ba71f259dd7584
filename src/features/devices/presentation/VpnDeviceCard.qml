import QtQuick
import QtQuick.Layouts
import Zorvan.Widgets

// One VPN device: its name, platform and state, whether this application uses it, and its actions
// (the rows of VpnDeviceCardModel say which are shown and enabled). The page knows the card's row,
// and through it the device.
ZorvanCard {
    id: card

    required property var model

    signal useHere
    signal showLinks
    signal rename
    signal disable
    signal retry

    padding: 18
    spacing: 6

    ZorvanLabel {
        objectName: "deviceName"
        Layout.fillWidth: true
        text: card.model.name
        font.pixelSize: 18
        font.weight: Font.Medium
    }
    ZorvanLabel {
        objectName: "deviceSubtitle"
        Layout.fillWidth: true
        text: card.model.subtitle
        color: Theme.onSurfaceVariant
    }
    ZorvanLabel {
        objectName: "usedHere"
        Layout.fillWidth: true
        visible: card.model.usedHere
        text: "Используется в этом приложении"
        color: Theme.primary
        font.weight: Font.Medium
    }
    // Each action names its device for a screen reader: the cards' buttons read alike.
    Flow {
        Layout.fillWidth: true
        Layout.topMargin: 4
        spacing: 4

        ZorvanTextButton {
            objectName: "useHereButton"
            Accessible.description: card.model.name
            visible: card.model.showUseHere
            enabled: card.model.useHereEnabled
            iconName: "check_circle"
            text: "Использовать здесь"
            onClicked: card.useHere()
        }
        ZorvanTextButton {
            objectName: "linksButton"
            Accessible.description: card.model.name
            visible: card.model.showLinks
            enabled: card.model.actionsEnabled
            iconName: "link"
            text: "Ссылка / импорт"
            onClicked: card.showLinks()
        }
        ZorvanTextButton {
            objectName: "renameButton"
            Accessible.description: card.model.name
            visible: card.model.showRename
            enabled: card.model.actionsEnabled
            iconName: "edit"
            text: "Переименовать"
            onClicked: card.rename()
        }
        ZorvanTextButton {
            objectName: "disableButton"
            Accessible.description: card.model.name
            visible: card.model.showDisable
            enabled: card.model.actionsEnabled
            iconName: "block"
            textColor: Theme.error
            text: "Отключить"
            onClicked: card.disable()
        }
        ZorvanTextButton {
            objectName: "retryButton"
            Accessible.description: card.model.name
            visible: card.model.showRetry
            enabled: card.model.actionsEnabled
            iconName: "refresh"
            text: "Повторить"
            onClicked: card.retry()
        }
    }
}
