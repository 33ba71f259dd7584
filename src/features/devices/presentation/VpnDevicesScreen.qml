import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zorvan.Widgets
import Zorvan.Devices

// The page of "/devices": the account's VPN devices with their slots and states, and what can be
// done with each. Every text and rule comes from VpnDevicesScreenState.
ZorvanPage {
    id: page

    required property ServiceHandle vpnDevicesApi
    required property ConnectionController connectionController
    required property SessionController sessionController

    objectName: "vpnDevicesScreen"
    title: "VPN-устройства"
    refreshable: true
    onRefreshRequested: screen.refresh()

    actions: [
        ZorvanIconButton {
            objectName: "refreshButton"
            iconName: "refresh"
            tooltip: "Обновить"
            iconColor: Theme.onSurface
            enabled: screen.refreshEnabled
            onClicked: screen.refresh()
        }
    ]

    VpnDevicesScreenState {
        id: screen
        objectName: "vpnDevicesScreenState"
        vpnDevicesApi: page.vpnDevicesApi
        connectionController: page.connectionController
        sessionController: page.sessionController
        platform: AppPlatform
        navigator: page.navigator
    }

    ZorvanScrollColumn {
        objectName: "devicesContent"
        maxContentWidth: 760
        margin: 24
        columnSpacing: 12

        ProgressBar {
            objectName: "busyBar"
            Layout.fillWidth: true
            visible: screen.busy
            indeterminate: true
            Accessible.name: "Выполняется действие"
        }

        RowLayout {
            objectName: "loadFailed"
            Layout.fillWidth: true
            visible: screen.hasError
            spacing: 8

            ZorvanLabel {
                objectName: "loadErrorText"
                Layout.fillWidth: true
                text: screen.errorText
                color: Theme.error
            }
            ZorvanTextButton {
                objectName: "retryLoadButton"
                text: "Повторить"
                onClicked: screen.load()
            }
        }

        ProgressCircle {
            objectName: "loadingIndicator"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 48
            Layout.bottomMargin: 48
            visible: screen.look === PageState.Loading && !screen.hasError
        }

        ColumnLayout {
            objectName: "devicesList"
            Layout.fillWidth: true
            visible: screen.hasSnapshot
            spacing: 12

            ZorvanLabel {
                objectName: "slotsText"
                Layout.fillWidth: true
                text: screen.slotsText
                font.pixelSize: 22
                font.weight: Font.Bold
                Accessible.role: Accessible.Heading
            }
            ZorvanLabel {
                objectName: "explanation"
                Layout.fillWidth: true
                text: "Каждому устройству — отдельная конфигурация. Основное устройство сохраняет прежнюю общую ссылку; перенесите остальные установки на персональные ссылки."
                color: Theme.onSurfaceVariant
                lineHeight: 1.4
            }
            ZorvanButton {
                objectName: "addButton"
                iconName: "add"
                text: "Добавить устройство"
                enabled: screen.addEnabled
                onClicked: screen.addDevice()
            }
            ZorvanOutlinedButton {
                objectName: "buyMoreButton"
                iconName: "workspace_premium"
                text: "Докупить устройства"
                onClicked: screen.openSubscription()
            }

            Repeater {
                model: screen.devices

                VpnDeviceCard {
                    required property int index
                    objectName: "deviceCard_" + index
                    onUseHere: screen.useHere(index)
                    onShowLinks: screen.showLinks(index)
                    onRename: screen.renameDevice(index)
                    onDisable: screen.disableDevice(index)
                    onRetry: screen.retryDevice(index)
                }
            }
        }

        ZorvanTextButton {
            objectName: "sessionsButton"
            Layout.alignment: Qt.AlignLeft
            iconName: "devices"
            text: "Входы в аккаунт — отдельно от VPN-устройств"
            onClicked: screen.openSessions()
        }
        ZorvanTextButton {
            objectName: "supportButton"
            Layout.alignment: Qt.AlignLeft
            iconName: "support_agent"
            text: "Есть вопросы? Написать в поддержку"
            onClicked: screen.openSupport()
        }
    }
}
