import QtQuick
import QtQuick.Layouts
import Zorvan.Widgets
import Zorvan.Admin

// One Telegram message to all clients or to the active ones, with the result of the last sending.
ZorvanPage {
    id: page

    required property ServiceHandle adminApi

    objectName: "adminBroadcastScreen"
    title: "Рассылка"

    AdminBroadcastScreenState {
        id: screen
        adminApi: page.adminApi
        platform: AppPlatform
    }

    ZorvanScrollColumn {
        objectName: "broadcastContent"
        maxContentWidth: 760

        ZorvanSectionTitle {
            title: "Сообщение в Telegram"
            subtitle: "Текст будет отправлен клиентам от имени бота Zorvan. Отправка идёт с паузами, чтобы не попасть под лимиты Telegram."
        }
        Item {
            implicitHeight: 20
        }
        ZorvanSegmentedButton {
            objectName: "audienceSegments"

            ZorvanSegment {
                objectName: "audienceAll"
                first: true
                iconName: "groups"
                text: "Все клиенты"
                checked: screen.audience === "all"
                onClicked: screen.audience = "all"
            }
            ZorvanSegment {
                objectName: "audienceActive"
                last: true
                iconName: "verified_user"
                text: "Только активные"
                checked: screen.audience === "active"
                onClicked: screen.audience = "active"
            }
        }
        Item {
            implicitHeight: 16
        }
        ZorvanTextArea {
            id: messageField
            objectName: "messageField"
            label: "Текст сообщения"
            minimumLines: 5
            maximumLines: 12
            text: screen.message
            onTextChanged: screen.message = text
        }
        ZorvanLabel {
            objectName: "messageCounter"
            Layout.alignment: Qt.AlignRight
            Layout.topMargin: 4
            Layout.rightMargin: 16
            text: screen.counterText
            color: Theme.onSurfaceVariant
            font.pixelSize: 12
        }
        Item {
            implicitHeight: 12
        }
        ZorvanButton {
            objectName: "sendButton"
            iconName: screen.busy ? "" : "campaign"
            text: screen.busy ? "Отправляется…" : "Отправить"
            enabled: !screen.busy
            onClicked: screen.send()

            // While sending, the circle stands where the icon was, in front of "Отправляется…".
            ProgressCircle {
                objectName: "sendingCircle"
                x: parent.leftPadding + (parent.availableWidth - parent.contentItem.implicitWidth) / 2 - width - 8
                anchors.verticalCenter: parent.verticalCenter
                visible: screen.busy
                size: 18
                lineWidth: 2
                color: Theme.onSurfaceVariant
            }
        }
        ZorvanCard {
            objectName: "resultCard"
            Layout.topMargin: 20
            visible: screen.hasResult
            padding: 18
            spacing: 8

            ZorvanLabel {
                Layout.fillWidth: true
                text: "Результат рассылки"
                font.pixelSize: 17
                font.weight: Font.DemiBold
            }
            ZorvanLabel {
                objectName: "resultText"
                Layout.fillWidth: true
                text: screen.resultText
            }
        }
    }
}
