import QtQuick
import QtQuick.Layouts
import Zorvan.Widgets

// One login session: its badges, name, seven rows and, unless it is revoked, the button that revokes
// it (a progress circle instead of its label while its revocation runs). The page knows the card's
// row, and through it the session.
ZorvanCard {
    id: card

    required property var model

    signal revoke

    padding: 18
    spacing: 10

    Flow {
        Layout.fillWidth: true
        spacing: 8

        StatusBadge {
            objectName: "currentBadge"
            visible: card.model.current
            label: "Текущее устройство"
            positive: true
        }
        StatusBadge {
            objectName: "stateBadge"
            label: card.model.stateBadge
            positive: card.model.stateBadgePositive
        }
    }
    ZorvanLabel {
        objectName: "sessionName"
        Layout.fillWidth: true
        text: card.model.name
        font.pixelSize: 18
        font.weight: Font.DemiBold
    }
    ZorvanInfoRow {
        objectName: "platformRow"
        labelWidth: 96
        label: "Платформа"
        value: card.model.platform
    }
    ZorvanInfoRow {
        objectName: "appVersionRow"
        labelWidth: 96
        label: "Версия"
        value: card.model.appVersion
    }
    ZorvanInfoRow {
        objectName: "osVersionRow"
        labelWidth: 96
        label: "OS"
        value: card.model.osVersion
    }
    ZorvanInfoRow {
        objectName: "lastSeenRow"
        labelWidth: 96
        label: "Активность"
        value: card.model.lastSeen
    }
    ZorvanInfoRow {
        objectName: "uidRow"
        labelWidth: 96
        label: "ID"
        value: card.model.shortUid
    }
    ZorvanInfoRow {
        objectName: "createdRow"
        labelWidth: 96
        label: "Добавлено"
        value: card.model.created
    }
    ZorvanInfoRow {
        objectName: "updatedRow"
        labelWidth: 96
        label: "Обновлено"
        value: card.model.updated
    }
    ZorvanOutlinedButton {
        objectName: "revokeButton"
        Layout.topMargin: 4
        visible: card.model.showButton
        enabled: !card.model.revoking
        busy: card.model.revoking
        busyReplacesText: true
        text: card.model.buttonLabel
        Accessible.description: card.model.actionDescription
        onClicked: card.revoke()
    }
}
