import QtQuick
import QtQuick.Layouts
import Zorvan.Widgets
import Zorvan.Access

// The locations of the current access, pushed on top of the connection page: the one in use, the
// mode, a card per location with its choice, details and link.
ZorvanPage {
    id: page
    objectName: "serverSelectionScreen"
    title: "Локации"
    refreshable: true
    onRefreshRequested: screen.refresh()

    property ConnectionController connectionController

    ServerSelectionScreenState {
        id: screen
        objectName: "serverSelectionState"
        controller: page.connectionController
        platform: AppPlatform
    }

    ZorvanScrollColumn {
        objectName: "locationsContent"
        maxContentWidth: 760

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 16

            ZorvanCard {
                objectName: "summaryCard"
                padding: 20
                spacing: 12

                ZorvanLabel {
                    Layout.fillWidth: true
                    text: "Локации"
                    font.pixelSize: 26
                    font.weight: Font.Bold
                    Accessible.role: Accessible.Heading
                }
                ZorvanLabel {
                    Layout.fillWidth: true
                    text: "Выберите страну или сервер для подключения."
                    color: Theme.onSurfaceVariant
                }
                Flow {
                    Layout.fillWidth: true
                    spacing: 10

                    StatusBadge {
                        objectName: "accessBadge"
                        label: screen.accessBadge
                        positive: screen.accessBadgePositive
                    }
                    StatusBadge {
                        objectName: "subscriptionBadge"
                        label: screen.subscriptionBadge
                        positive: screen.subscriptionBadgePositive
                    }
                    StatusBadge {
                        objectName: "modeBadge"
                        label: screen.modeBadge
                        positive: true
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 8

                    ZorvanInfoRow {
                        objectName: "rowCurrent"
                        label: "Текущая"
                        value: screen.currentText
                        labelWidth: 88
                    }
                    ZorvanInfoRow {
                        objectName: "rowRoute"
                        label: "Маршрут"
                        value: screen.routeText
                        labelWidth: 88
                    }
                    ZorvanInfoRow {
                        objectName: "rowExpires"
                        label: "Доступ до"
                        value: screen.expiresText
                        labelWidth: 88
                    }
                }
            }

            ZorvanCard {
                objectName: "modeCard"
                padding: 20
                spacing: 12

                ZorvanLabel {
                    Layout.fillWidth: true
                    text: "Режим работы"
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                }
                Flow {
                    Layout.fillWidth: true
                    spacing: 8

                    ChoiceChip {
                        objectName: "smartChip"
                        text: "Умный режим"
                        selected: !screen.manualMode
                        onClicked: screen.setSmartMode()
                    }
                    ChoiceChip {
                        objectName: "manualChip"
                        text: "Ручной режим"
                        selected: screen.manualMode
                        onClicked: screen.setManualMode()
                    }
                }
                ZorvanLabel {
                    objectName: "modeDescription"
                    Layout.fillWidth: true
                    text: screen.modeDescription
                    color: Theme.onSurfaceVariant
                    lineHeight: 1.3
                }
            }

            ZorvanLabel {
                objectName: "serversHeading"
                Layout.fillWidth: true
                Layout.topMargin: 8
                visible: screen.hasServers
                text: "Доступные локации"
                font.pixelSize: 20
                font.weight: Font.Bold
                Accessible.role: Accessible.Heading
            }

            Repeater {
                model: screen.servers

                ZorvanCard {
                    id: card
                    objectName: "serverCard_" + index
                    required property int index
                    required property string title
                    required property string subtitle
                    required property string badge
                    required property bool badgePositive
                    required property string description
                    required property string selectLabel
                    required property bool selectEnabled
                    required property bool hasManualUrl
                    required property string rowName
                    padding: 20
                    spacing: 10

                    Flow {
                        Layout.fillWidth: true
                        spacing: 10

                        ZorvanLabel {
                            objectName: "serverTitle"
                            width: Math.min(implicitWidth, parent.width)
                            text: card.title
                            font.pixelSize: 18
                            font.weight: Font.Bold
                        }
                        StatusBadge {
                            objectName: "serverBadge"
                            label: card.badge
                            positive: card.badgePositive
                        }
                    }
                    ZorvanLabel {
                        objectName: "serverSubtitle"
                        Layout.fillWidth: true
                        text: card.subtitle
                        color: Theme.onSurfaceVariant
                    }
                    ZorvanLabel {
                        objectName: "serverDescription"
                        Layout.fillWidth: true
                        text: card.description
                    }
                    // Each button names its location for a screen reader: the cards' buttons read alike.
                    Flow {
                        Layout.fillWidth: true
                        Layout.topMargin: 4
                        spacing: 8

                        ZorvanButton {
                            objectName: "selectButton"
                            Accessible.description: card.rowName
                            text: card.selectLabel
                            iconName: "check_circle"
                            enabled: card.selectEnabled
                            onClicked: screen.choose(card.index)
                        }
                        ZorvanOutlinedButton {
                            objectName: "detailsButton"
                            Accessible.description: card.rowName
                            text: "Детали"
                            iconName: "tune"
                            onClicked: screen.openDetails(card.index)
                        }
                        ZorvanTextButton {
                            objectName: "copyButton"
                            Accessible.description: card.rowName
                            height: Theme.buttonHeight
                            visible: card.hasManualUrl
                            text: "Копировать"
                            iconName: "content_copy"
                            onClicked: screen.copyLink(card.index)
                        }
                    }
                }
            }

            ZorvanCard {
                objectName: "emptyCard"
                visible: !screen.hasServers
                padding: 24
                spacing: 12

                Icon {
                    Layout.alignment: Qt.AlignHCenter
                    name: "public_off"
                    size: 40
                    color: Theme.onSurfaceVariant
                }
                ZorvanLabel {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: "Локации пока недоступны"
                    font.pixelSize: 18
                    font.weight: Font.Bold
                }
                ZorvanLabel {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: "Попробуйте обновить данные подключения. Когда серверы будут доступны, они появятся здесь."
                    color: Theme.onSurfaceVariant
                }
                ZorvanButton {
                    objectName: "refreshButton"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.fillWidth: false
                    text: "Обновить"
                    iconName: "refresh"
                    onClicked: screen.refresh()
                }
            }
        }
    }

    ServerDetailsSheet {
        objectName: "detailsSheet"
        details: screen.details
        onChooseRequested: screen.chooseFromDetails()
        onCopyRequested: screen.copyFromDetails()
        onCloseRequested: screen.closeDetails()
    }
}
