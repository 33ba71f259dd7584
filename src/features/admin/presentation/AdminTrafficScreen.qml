import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zorvan.Widgets
import Zorvan.Admin

// Who is online now and how much traffic each client used, with a client's online history. Every
// text comes from AdminTrafficScreenState; the page has no pull-to-refresh, only the refresh button.
ZorvanPage {
    id: page

    required property ServiceHandle adminApi

    objectName: "adminTrafficScreen"
    title: "Трафик и активность"
    refreshable: true
    onRefreshRequested: screen.load()

    actions: [
        ZorvanIconButton {
            objectName: "refreshButton"
            iconName: "refresh"
            iconColor: Theme.onSurface
            Accessible.name: "Обновить"
            enabled: !screen.loading
            onClicked: page.refreshRequested()
        }
    ]

    AdminTrafficScreenState {
        id: screen
        adminApi: page.adminApi
        navigator: page.navigator
        platform: AppPlatform
    }

    ZorvanScrollColumn {
        objectName: "trafficContent"
        maxContentWidth: 900
        columnSpacing: 12

        ProgressBar {
            objectName: "loadingBar"
            Layout.fillWidth: true
            visible: screen.loading
            indeterminate: true
        }
        ZorvanLabel {
            objectName: "errorText"
            Layout.fillWidth: true
            visible: screen.errorText.length > 0
            text: screen.errorText
            color: Theme.error
        }
        ColumnLayout {
            objectName: "answer"
            Layout.fillWidth: true
            visible: screen.hasAnswer
            spacing: 12

            ZorvanLabel {
                objectName: "summaryText"
                Layout.fillWidth: true
                text: screen.summaryText
                font.pixelSize: 16
                font.weight: Font.DemiBold
            }
            ZorvanLabel {
                objectName: "generatedText"
                Layout.fillWidth: true
                text: screen.generatedText
                color: Theme.onSurfaceVariant
            }
            ZorvanLabel {
                objectName: "noteText"
                Layout.fillWidth: true
                text: "Онлайн — оценка по данным VPN-панелей. IP не равен физическому устройству. При недоступных узлах статистика может быть неполной."
                color: Theme.onSurfaceVariant
                font.pixelSize: 13
                lineHeight: 1.3
            }
            Repeater {
                model: screen.errorLines

                ZorvanLabel {
                    required property string modelData
                    objectName: "errorLine"
                    Layout.fillWidth: true
                    text: modelData
                    color: Theme.error
                }
            }
            Repeater {
                model: screen.clients

                ZorvanCard {
                    id: card
                    required property int index
                    required property string title
                    required property string onlineLine
                    required property string activityLine
                    required property string ipLine
                    objectName: "clientCard"
                    padding: 18
                    spacing: 6

                    ZorvanLabel {
                        objectName: "clientTitle"
                        Layout.fillWidth: true
                        text: card.title
                        font.pixelSize: 16
                        font.weight: Font.Medium
                    }
                    ZorvanLabel {
                        objectName: "onlineLine"
                        Layout.fillWidth: true
                        text: card.onlineLine
                    }
                    ZorvanLabel {
                        objectName: "activityLine"
                        Layout.fillWidth: true
                        text: card.activityLine
                        color: Theme.onSurfaceVariant
                    }
                    ZorvanLabel {
                        objectName: "ipLine"
                        Layout.fillWidth: true
                        text: card.ipLine
                        color: Theme.onSurfaceVariant
                    }
                    Row {
                        Layout.leftMargin: -12
                        spacing: 4

                        ZorvanTextButton {
                            objectName: "historyButton"
                            iconName: "history"
                            text: "История"
                            onClicked: screen.showHistory(card.index)
                        }
                        ZorvanTextButton {
                            objectName: "openClientButton"
                            iconName: "person"
                            text: "Открыть клиента"
                            onClicked: screen.openClient(card.index)
                        }
                    }
                }
            }
        }
    }
}
