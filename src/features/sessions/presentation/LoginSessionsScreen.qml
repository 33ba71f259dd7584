import QtQuick
import QtQuick.Layouts
import Zorvan.Widgets
import Zorvan.Sessions

// The page of "/sessions": every sign-in of the account, this one marked, each revocable. Every text
// and rule comes from DevicesScreenState.
ZorvanPage {
    id: page

    required property ServiceHandle devicesApi
    required property SessionController sessionController

    objectName: "loginSessionsScreen"
    title: "Входы в аккаунт"
    refreshable: true
    onRefreshRequested: screen.refresh()

    DevicesScreenState {
        id: screen
        objectName: "devicesScreenState"
        devicesApi: page.devicesApi
        sessionController: page.sessionController
        platform: AppPlatform
    }

    ProgressCircle {
        objectName: "loadingIndicator"
        anchors.centerIn: parent
        visible: screen.look === PageState.Loading
    }

    ColumnLayout {
        objectName: "loadFailed"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        visible: screen.look === PageState.Failed
        spacing: 16

        ZorvanLabel {
            objectName: "loadErrorText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: screen.errorText
        }
        ZorvanButton {
            objectName: "retryButton"
            Layout.alignment: Qt.AlignHCenter
            Layout.fillWidth: false
            text: "Повторить"
            onClicked: screen.load()
        }
    }

    ZorvanScrollColumn {
        objectName: "sessionsContent"
        visible: screen.look === PageState.Content
        maxContentWidth: 760
        margin: 24
        columnSpacing: 16

        ZorvanLabel {
            objectName: "heading"
            Layout.fillWidth: true
            text: "Входы в аккаунт"
            font.pixelSize: 28
            font.weight: Font.Bold
            Accessible.role: Accessible.Heading
        }

        ZorvanCard {
            objectName: "summaryCard"
            padding: 18
            spacing: 8

            ZorvanLabel {
                text: "Сводка"
                font.pixelSize: 18
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
            }
            ZorvanLabel {
                objectName: "activeText"
                Layout.fillWidth: true
                text: screen.activeText
            }
            ZorvanLabel {
                objectName: "currentDeviceText"
                Layout.fillWidth: true
                text: screen.currentDeviceText
            }
            ZorvanLabel {
                Layout.fillWidth: true
                text: "Текущее устройство отмечено в списке ниже."
                color: Theme.onSurfaceVariant
            }
        }

        Repeater {
            model: screen.sessions

            DeviceCard {
                required property int index
                objectName: "sessionCard_" + index
                onRevoke: screen.revokeDevice(index)
            }
        }

        ZorvanOutlinedButton {
            objectName: "refreshButton"
            iconName: "refresh"
            text: "Обновить"
            onClicked: screen.refresh()
        }
    }
}
