import QtQuick
import QtQuick.Layouts
import Zorvan.Widgets
import Zorvan.Subscription

// The page of "/subscription": the subscription's state, the choice of length and devices with the
// price, and the way to the payment page (renewal or device-limit upgrade). Every text and rule comes
// from SubscriptionScreenState.
ZorvanPage {
    id: page

    required property ServiceHandle subscriptionApi

    objectName: "subscriptionScreen"
    title: "Подписка"
    refreshable: true
    onRefreshRequested: screen.refresh()

    SubscriptionScreenState {
        id: screen
        objectName: "subscriptionScreenState"
        subscriptionApi: page.subscriptionApi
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
        objectName: "subscriptionContent"
        visible: screen.look === PageState.Content
        maxContentWidth: 760
        margin: 24

        ZorvanLabel {
            objectName: "heading"
            Layout.fillWidth: true
            text: "Подписка"
            font.pixelSize: 28
            font.weight: Font.Bold
            Accessible.role: Accessible.Heading
        }
        Item {
            implicitHeight: 16
        }

        ZorvanCard {
            objectName: "statusCard"
            padding: 18

            Flow {
                Layout.fillWidth: true
                spacing: 10

                StatusBadge {
                    objectName: "activeBadge"
                    label: screen.activeBadge
                    positive: screen.activeBadgePositive
                }
                StatusBadge {
                    objectName: "periodBadge"
                    label: screen.periodBadge
                    positive: screen.periodBadgePositive
                }
                StatusBadge {
                    objectName: "expiryBadge"
                    label: screen.expiryBadge
                    positive: screen.expiryBadgePositive
                }
            }
        }
        Item {
            implicitHeight: 16
        }

        ZorvanCard {
            objectName: "infoCard"
            padding: 18
            spacing: 10

            ZorvanLabel {
                text: "Информация"
                font.pixelSize: 18
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
            }
            ZorvanInfoRow {
                objectName: "paidUntilRow"
                labelWidth: 128
                label: "Действует до"
                value: screen.paidUntilText
            }
            ZorvanInfoRow {
                objectName: "daysLeftRow"
                labelWidth: 128
                label: "Осталось дней"
                value: screen.daysLeftText
            }
            ZorvanInfoRow {
                objectName: "maxDevicesRow"
                labelWidth: 128
                label: "Лимит устройств"
                value: screen.maxDevicesText
            }
            ZorvanInfoRow {
                objectName: "planRow"
                labelWidth: 128
                label: "План"
                value: screen.planText
            }
        }
        Item {
            implicitHeight: 16
        }

        ZorvanCard {
            objectName: "connectionCard"
            padding: 18
            spacing: 10

            ZorvanLabel {
                text: "Подключение"
                font.pixelSize: 18
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
            }
            ZorvanLabel {
                Layout.fillWidth: true
                text: "Ссылки подключения и выбор сервера доступны во вкладке «Соединение»."
                color: Theme.onSurfaceVariant
            }
        }
        Item {
            implicitHeight: 16
        }

        ZorvanCard {
            objectName: "renewalCard"
            padding: 18
            spacing: 12

            ZorvanLabel {
                text: "Продление"
                font.pixelSize: 18
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
            }
            ZorvanDropdown {
                objectName: "monthsChoice"
                label: "Срок подписки"
                model: screen.monthOptions
                currentIndex: screen.selectedMonthsIndex
                enabled: !screen.busy
                onActivated: index => screen.selectMonthsIndex(index)
            }
            ZorvanDropdown {
                objectName: "devicesChoice"
                label: "Количество устройств"
                model: screen.deviceOptions
                currentIndex: screen.selectedDevicesIndex
                enabled: !screen.busy
                onActivated: index => screen.selectDevicesIndex(index)
            }
            ZorvanLabel {
                objectName: "priceText"
                Layout.fillWidth: true
                text: screen.priceText
                font.pixelSize: 18
                font.weight: Font.DemiBold
            }
            ZorvanLabel {
                objectName: "tariffText"
                Layout.fillWidth: true
                text: screen.tariffText
                color: Theme.onSurfaceVariant
                lineHeight: 1.35
            }
            ZorvanTextButton {
                objectName: "upgradeButton"
                Layout.alignment: Qt.AlignLeft
                visible: screen.upgradeVisible
                enabled: !screen.busy
                iconName: "add_circle"
                text: "Докупить до выбранного количества на остаток подписки"
                onClicked: screen.upgrade()
            }
            ZorvanButton {
                objectName: "checkoutButton"
                iconName: "payments"
                text: "Продлить подписку"
                busy: screen.busy
                enabled: !screen.busy
                onClicked: screen.openCheckout()
            }
        }
        Item {
            implicitHeight: 16
        }
        ZorvanOutlinedButton {
            objectName: "refreshButton"
            iconName: "refresh"
            text: "Обновить"
            onClicked: screen.refresh()
        }
    }
}
