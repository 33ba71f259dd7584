import QtQuick
import QtQuick.Layouts
import Zorvan.Widgets

// One VPN device: its name, platform and state, whether this application uses it, and its actions
// (the rows of VpnDeviceCardModel say which are shown and enabled).
ZorvanCard {
    id: card

    required property var model

    signal useHere(int deviceId)
    signal showLinks(int deviceId)
    signal rename(int deviceId)
    signal disable(int deviceId)
    signal retry(int deviceId)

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
            onClicked: card.useHere(card.model.deviceId)
        }
        ZorvanTextButton {
            objectName: "linksButton"
            Accessible.description: card.model.name
            visible: card.model.showLinks
            enabled: card.model.actionsEnabled
            iconName: "link"
            text: "Ссылка / импорт"
            onClicked: card.showLinks(card.model.deviceId)
        }
        ZorvanTextButton {
            objectName: "renameButton"
            Accessible.description: card.model.name
            visible: card.model.showRename
            enabled: card.model.actionsEnabled
            iconName: "edit"
            text: "Переименовать"
            onClicked: card.rename(card.model.deviceId)
        }
        ZorvanTextButton {
            objectName: "disableButton"
            Accessible.description: card.model.name
            visible: card.model.showDisable
            enabled: card.model.actionsEnabled
            iconName: "block"
            textColor: Theme.error
            text: "Отключить"
            onClicked: card.disable(card.model.deviceId)
        }
        ZorvanTextButton {
            objectName: "retryButton"
            Accessible.description: card.model.name
            visible: card.model.showRetry
            enabled: card.model.actionsEnabled
            iconName: "refresh"
            text: "Повторить"
            onClicked: card.retry(card.model.deviceId)
        }
    }
}
