import QtQuick
import QtQuick.Layouts
import Zorvan.Widgets
import Zorvan.Admin

// One client of the service: account, subscription with the three actions, devices, payments and
// notes. Every text and rule comes from AdminClientDetailsState.
ZorvanPage {
    id: page

    required property ServiceHandle adminApi
    required property real clientId

    objectName: "adminClientDetailsScreen"
    title: screen.title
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

    AdminClientDetailsState {
        id: screen
        adminApi: page.adminApi
        // The QML tools of Qt 6.4 know no 64-bit integer type.
        clientId: page.clientId // qmllint disable
        platform: AppPlatform
    }

    // One list: the account and the subscription are its header, the devices and the payments its
    // rows (made only when in view), the notes its footer. Before the details are loaded it holds the
    // progress or the failure, so that it can be pulled in every state.
    ZorvanRefreshList {
        id: list
        objectName: "clientContent"
        anchors.fill: parent
        readonly property real cardWidth: Math.min(760, width - 48)
        readonly property bool loaded: screen.look === PageState.Content
        model: loaded ? screen.entries : null
        bottomMargin: 24
        onPulled: page.refreshRequested()

        AdminBodyStates {
            screen: screen
            list: list
            names: "page"
        }

        // While the top of the list is shown, a header that grows (the answer's lines arriving) keeps it
        // shown.
        property bool showsTop: true
        onContentYChanged: showsTop = contentY <= originY + 1

        // A control reached with Tab scrolls into view.
        FocusScroll {
            flickable: list
        }

        header: Item {
            width: list.width
            onHeightChanged: if (list.showsTop) list.positionViewAtBeginning()
            visible: list.loaded
            implicitHeight: visible ? headerColumn.y + headerColumn.implicitHeight : 0

            ColumnLayout {
                id: headerColumn
                // The list's top margin, inside the header so that the list's beginning shows it.
                y: 24
                x: (list.width - width) / 2
                width: list.cardWidth
                spacing: 0

                ZorvanCard {
                    objectName: "accountCard"
                    padding: 18

                    Flow {
                        Layout.fillWidth: true
                        spacing: 10

                        StatusBadge {
                            objectName: "accountBadge"
                            label: screen.accountBadgeLabel
                            positive: screen.accountBadgePositive
                        }
                        StatusBadge {
                            objectName: "paidBadge"
                            label: screen.paidBadgeLabel
                            positive: screen.paidBadgePositive
                        }
                    }
                    Item {
                        implicitHeight: 16
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 10

                        ZorvanInfoRow {
                            objectName: "nameRow"
                            labelWidth: 110
                            label: "Имя"
                            value: screen.nameText
                        }
                        ZorvanInfoRow {
                            objectName: "emailRow"
                            labelWidth: 110
                            label: "Email"
                            value: screen.emailText
                        }
                        ZorvanInfoRow {
                            objectName: "telegramRow"
                            labelWidth: 110
                            label: "Telegram ID"
                            value: screen.telegramText
                        }
                        ZorvanInfoRow {
                            objectName: "statusRow"
                            labelWidth: 110
                            label: "Статус"
                            value: screen.statusText
                        }
                        ZorvanInfoRow {
                            objectName: "createdRow"
                            labelWidth: 110
                            label: "Создан"
                            value: screen.createdText
                        }
                    }
                }

                Item {
                    implicitHeight: 28
                }
                ZorvanSectionTitle {
                    title: "Подписка"
                    subtitle: "Текущий тариф и срок действия доступа."
                }
                Item {
                    implicitHeight: 14
                }
                ZorvanCard {
                    objectName: "subscriptionCard"
                    padding: 18

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 10

                        ZorvanInfoRow {
                            objectName: "planRow"
                            labelWidth: 110
                            label: "План"
                            value: screen.planText
                        }
                        ZorvanInfoRow {
                            objectName: "paidUntilRow"
                            labelWidth: 110
                            label: "Доступ до"
                            value: screen.paidUntilText
                        }
                        ZorvanInfoRow {
                            objectName: "daysLeftRow"
                            labelWidth: 110
                            label: "Осталось дней"
                            value: screen.daysLeftText
                        }
                        ZorvanInfoRow {
                            objectName: "maxDevicesRow"
                            labelWidth: 110
                            label: "Устройства"
                            value: screen.maxDevicesText
                        }
                    }
                    Item {
                        implicitHeight: 18
                    }
                    Flow {
                        id: actionRow
                        Layout.fillWidth: true
                        spacing: 10
                        readonly property real buttonWidth: width >= 560 ? (width - 2 * spacing) / 3 : width

                        ZorvanButton {
                            objectName: "grantDaysButton"
                            width: actionRow.buttonWidth
                            iconName: "add_circle_outline"
                            text: "Выдать дни"
                            enabled: screen.actionsEnabled
                            onClicked: screen.grantDays()
                        }
                        ZorvanOutlinedButton {
                            objectName: "maxDevicesButton"
                            width: actionRow.buttonWidth
                            iconName: "devices"
                            text: "Лимит устройств"
                            enabled: screen.actionsEnabled
                            onClicked: screen.setMaxDevices()
                        }
                        ZorvanOutlinedButton {
                            objectName: "deactivateButton"
                            width: actionRow.buttonWidth
                            iconName: "block"
                            text: "Отключить доступ"
                            accentColor: Theme.error
                            enabled: screen.deactivateEnabled
                            onClicked: screen.deactivate()
                        }
                    }
                }
            }
        }

        section.property: "section"
        section.delegate: Item {
            required property string section
            objectName: section === "devices" ? "devicesCard" : "paymentsCard"
            width: list.width
            implicitHeight: sectionTitle.implicitHeight + 28 + 14
            height: implicitHeight

            ZorvanSectionTitle {
                id: sectionTitle
                x: (list.width - width) / 2
                y: 28
                width: list.cardWidth
                title: parent.section === "devices" ? "Устройства" : "Платежи"
                subtitle: parent.section === "devices" ? "Устройства, с которых клиент входил в приложение." : "Последние платежи клиента через YooKassa."
            }
        }

        delegate: Item {
            id: row
            required property string section
            required property bool empty
            required property string icon
            required property string title
            required property string subtitle
            required property string badgeLabel
            required property bool badgePositive
            required property bool first
            required property bool last
            readonly property real topPad: first ? 10 : 0
            objectName: empty ? "" : section === "devices" ? "deviceEntry" : "paymentEntry"
            x: (list.width - width) / 2
            width: list.cardWidth
            height: (empty ? emptyText.implicitHeight + 16 : entry.implicitHeight) + topPad + (last ? 10 : 0)

            AdminCardSlice {
                anchors.fill: parent
                first: row.first
                last: row.last
            }
            ZorvanLabel {
                id: emptyText
                objectName: row.section === "devices" ? "noDevicesText" : "noPaymentsText"
                visible: row.empty
                x: 18
                y: row.topPad + 8
                width: row.width - 36
                text: row.section === "devices" ? "Устройств пока нет" : "Платежей пока нет"
                color: Theme.onSurfaceVariant
            }
            AdminListEntry {
                id: entry
                visible: !row.empty
                x: 10
                y: row.topPad
                width: row.width - 20
                compact: true
                iconName: row.icon
                title: row.title
                subtitle: row.subtitle
                badgeLabel: row.badgeLabel
                badgePositive: row.badgePositive
            }
        }

        footer: Item {
            width: list.width
            visible: list.loaded
            implicitHeight: visible ? notesColumn.implicitHeight : 0

            ColumnLayout {
                id: notesColumn
                x: (list.width - width) / 2
                width: list.cardWidth
                spacing: 0

                ColumnLayout {
                    objectName: "notesSection"
                    visible: screen.showNotes
                    Layout.fillWidth: true
                    spacing: 0

                    Item {
                        implicitHeight: 28
                    }
                    ZorvanSectionTitle {
                        title: "Заметки"
                        subtitle: "Служебные метаданные аккаунта (key=value)."
                    }
                    Item {
                        implicitHeight: 14
                    }
                    ZorvanCard {
                        objectName: "notesCard"
                        padding: 18

                        ZorvanSelectableText {
                            objectName: "notesText"
                            Layout.fillWidth: true
                            text: screen.notesText
                            font.family: "monospace"
                        }
                    }
                }
            }
        }
    }
}
