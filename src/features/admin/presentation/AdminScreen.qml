import QtQuick
import QtQuick.Layouts
import Zorvan.Widgets
import Zorvan.Admin

// The administration panel's entry page: client statistics, revenue, and the cards of the other admin
// pages. Every text and rule comes from AdminScreenState.
ZorvanPage {
    id: page

    required property ServiceHandle adminApi

    objectName: "adminScreen"
    title: "Админ-панель"
    refreshable: true
    onRefreshRequested: screen.refresh()

    actions: [
        ZorvanIconButton {
            objectName: "refreshButton"
            iconName: "refresh"
            tooltip: "Обновить"
            iconColor: Theme.onSurface
            enabled: !screen.loading
            onClicked: page.refreshRequested()
        }
    ]

    AdminScreenState {
        id: screen
        adminApi: page.adminApi
        navigator: page.navigator
    }

    ZorvanRefreshColumn {
        id: content
        objectName: "adminContent"
        maxContentWidth: 760
        onPulled: page.refreshRequested()

        ZorvanOutlinedButton {
            objectName: "trafficButton"
            iconName: "monitor_heart"
            text: "Трафик и кто сейчас онлайн"
            onClicked: screen.open("/admin/traffic")
        }
        Item {
            implicitHeight: 24
        }

        Item {
            objectName: "statsProgress"
            visible: screen.look === PageState.Loading
            Layout.fillWidth: true
            implicitHeight: 96

            ProgressCircle {
                anchors.centerIn: parent
            }
        }

        ZorvanCard {
            objectName: "statsErrorCard"
            visible: screen.look === PageState.Failed
            padding: 18

            ZorvanLabel {
                objectName: "statsErrorText"
                Layout.fillWidth: true
                text: screen.errorText
                color: Theme.error
            }
            Item {
                implicitHeight: 14
            }
            ZorvanButton {
                objectName: "retryButton"
                text: "Повторить"
                onClicked: screen.load()
            }
        }

        ColumnLayout {
            objectName: "statsFigures"
            visible: screen.look === PageState.Content
            Layout.fillWidth: true
            spacing: 0

            ZorvanSectionTitle {
                title: "Клиенты"
                subtitle: "Сводка по базе клиентов Zorvan."
            }
            Item {
                implicitHeight: 14
            }
            AdminStatGrid {
                id: clientGrid
                objectName: "clientGrid"
                columns: screen.statColumns(width)
                model: screen.clientTiles
            }
            Item {
                implicitHeight: 28
            }
            ZorvanSectionTitle {
                title: "Активность и выручка"
                subtitle: "Активации подписок и оплаты за период."
            }
            Item {
                implicitHeight: 14
            }
            AdminStatGrid {
                objectName: "activityGrid"
                columns: screen.statColumns(width)
                model: screen.activityTiles
            }
        }

        Item {
            implicitHeight: 28
        }
        ZorvanSectionTitle {
            title: "Разделы"
            subtitle: "Управление клиентами, поддержкой и рассылками."
        }
        Item {
            implicitHeight: 14
        }

        Grid {
            id: sections
            objectName: "sectionGrid"
            Layout.fillWidth: true
            columns: screen.sectionColumns(width)
            spacing: 12
            readonly property real cardWidth: (width - (columns - 1) * spacing) / columns
            readonly property real cardHeight: cardWidth / screen.sectionAspectRatio(width)

            ZorvanActionCard {
                objectName: "clientsCard"
                width: sections.cardWidth
                height: sections.cardHeight
                iconName: "people"
                title: "Клиенты"
                description: "Поиск по базе, продление доступа, лимиты устройств."
                onClicked: screen.open("/admin/clients")
            }
            ZorvanActionCard {
                objectName: "ticketsCard"
                width: sections.cardWidth
                height: sections.cardHeight
                iconName: "support_agent"
                title: "Тикеты"
                description: "Обращения клиентов: ответы и закрытие тикетов."
                onClicked: screen.open("/admin/tickets")
            }
            ZorvanActionCard {
                objectName: "broadcastCard"
                width: sections.cardWidth
                height: sections.cardHeight
                iconName: "campaign"
                title: "Рассылка"
                description: "Сообщение всем или только активным клиентам в Telegram."
                onClicked: screen.open("/admin/broadcast")
            }
            ZorvanActionCard {
                objectName: "paymentsCard"
                width: sections.cardWidth
                height: sections.cardHeight
                iconName: "payments"
                title: "Платежи"
                description: "Выручка по месяцам и список успешных оплат."
                onClicked: screen.open("/admin/payments")
            }
            ZorvanActionCard {
                objectName: "auditCard"
                width: sections.cardWidth
                height: sections.cardHeight
                iconName: "history"
                title: "Журнал действий"
                description: "Аудит действий администраторов в панели."
                onClicked: screen.open("/admin/audit")
            }
            ZorvanActionCard {
                objectName: "adminsCard"
                width: sections.cardWidth
                height: sections.cardHeight
                iconName: "admin_panel_settings"
                title: "Администраторы"
                description: "Список админов, добавление и удаление доступа."
                onClicked: screen.open("/admin/admins")
            }
        }
    }
}
