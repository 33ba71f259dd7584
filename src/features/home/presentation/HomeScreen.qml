import QtQuick
import QtQuick.Layouts
import Zorvan.Widgets
import Zorvan.Home

// The first page after sign-in: the subscription notice, the hero card with the connect button, the
// present state of the connection and the mode. Every text and rule comes from HomeScreenState.
ZorvanPage {
    id: page

    required property SessionController sessionController
    required property ConnectionController connectionController

    objectName: "homeScreen"
    title: "Zorvan"

    actions: [
        ZorvanIconButton {
            objectName: "profileButton"
            iconName: "account_circle"
            tooltip: "Профиль"
            iconColor: Theme.onSurface
            onClicked: screen.openProfile()
        }
    ]

    HomeScreenState {
        id: screen
        sessionController: page.sessionController
        connectionController: page.connectionController
        navigator: page.navigator
    }

    ZorvanScrollColumn {
        objectName: "homeContent"
        maxContentWidth: 760
        margin: 24

        ZorvanCard {
            objectName: "subscriptionNotice"
            visible: screen.noticeKind !== HomeScreenState.None
            padding: 18

            RowLayout {
                Layout.fillWidth: true
                spacing: 14

                Icon {
                    objectName: "noticeIcon"
                    Layout.alignment: Qt.AlignTop
                    name: screen.noticeIcon
                    color: Theme.primary
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 6

                    ZorvanLabel {
                        objectName: "noticeTitle"
                        Layout.fillWidth: true
                        text: screen.noticeTitle
                        font.pixelSize: 17
                        font.weight: Font.DemiBold
                    }
                    ZorvanLabel {
                        objectName: "noticeText"
                        Layout.fillWidth: true
                        text: screen.noticeText
                        color: Theme.onSurfaceVariant
                        lineHeight: 1.35
                    }
                }
            }
            Item {
                implicitHeight: 14
            }
            ZorvanButton {
                objectName: "noticeButton"
                iconName: "workspace_premium"
                text: screen.noticeButtonLabel
                onClicked: screen.openSubscription()
            }
        }
        Item {
            visible: screen.noticeKind !== HomeScreenState.None
            implicitHeight: 16
        }

        ZorvanHeroCard {
            id: hero
            objectName: "heroCard"
            title: screen.heroTitle
            subtitle: screen.heroSubtitle
            badges: [
                StatusBadge {
                    objectName: "accessBadge"
                    label: screen.accessBadgeLabel
                    positive: screen.accessBadgePositive
                },
                StatusBadge {
                    objectName: "paymentBadge"
                    label: screen.paymentBadgeLabel
                    positive: screen.paymentBadgePositive
                },
                StatusBadge {
                    objectName: "heroStatusBadge"
                    label: screen.statusLabel
                    positive: screen.statusPositive
                }
            ]
            actions: [
                ZorvanButton {
                    objectName: "connectButton"
                    width: hero.width - 48
                    iconName: screen.connectIcon
                    text: screen.connectLabel
                    enabled: screen.connectEnabled
                    onClicked: screen.toggleConnection()
                },
                ZorvanOutlinedButton {
                    objectName: "openAccessButton"
                    width: hero.width - 48
                    iconName: "tune"
                    text: "Открыть подключение"
                    onClicked: screen.openAccess()
                }
            ]
        }

        Item {
            implicitHeight: 28
        }
        ZorvanSectionTitle {
            title: "Сейчас"
            subtitle: "Основное состояние подключения и выбранная локация."
        }
        Item {
            implicitHeight: 14
        }

        ZorvanCard {
            objectName: "nowCard"
            padding: 18

            Flow {
                Layout.fillWidth: true
                spacing: 10

                StatusBadge {
                    objectName: "nowStatusBadge"
                    label: screen.statusLabel
                    positive: screen.statusPositive
                }
                StatusBadge {
                    objectName: "accountBadge"
                    label: screen.accountBadgeLabel
                    positive: screen.accountBadgePositive
                }
                StatusBadge {
                    objectName: "modeBadge"
                    label: screen.modeBadgeLabel
                    positive: true
                }
            }
            Item {
                implicitHeight: 16
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 10

                ZorvanInfoRow {
                    objectName: "locationRow"
                    labelWidth: 110
                    label: "Локация"
                    value: screen.locationTitle
                }
                ZorvanInfoRow {
                    objectName: "routeRow"
                    labelWidth: 110
                    label: "Маршрут"
                    value: screen.locationSubtitle
                }
                ZorvanInfoRow {
                    objectName: "networkRow"
                    labelWidth: 110
                    label: "Сеть"
                    value: screen.networkLabel
                }
                ZorvanInfoRow {
                    objectName: "paidUntilRow"
                    labelWidth: 110
                    label: "Доступ до"
                    value: screen.paidUntilText
                }
            }
        }

        Item {
            implicitHeight: 28
        }
        ZorvanSectionTitle {
            title: "Режим"
            subtitle: "Выберите автоматический или ручной сценарий подключения."
        }
        Item {
            implicitHeight: 14
        }

        ZorvanModeCard {
            objectName: "modeCard"
            title: screen.modeTitle
            description: screen.modeDescription
            iconName: screen.modeIcon
            actionLabel: screen.modeActionLabel
            onActionTriggered: screen.switchMode()
        }
    }
}
