import QtQuick
import QtQuick.Layouts
import Zorvan.Widgets
import Zorvan.Admin

// Support tickets filtered by status, with the number of open tickets in the title. Coming back from
// a ticket reloads the list.
ZorvanPage {
    id: page

    required property ServiceHandle adminApi

    objectName: "adminTicketsScreen"
    title: screen.title
    refreshable: true
    onRefreshRequested: screen.refresh()

    AdminTicketsScreenState {
        id: screen
        adminApi: page.adminApi
        navigator: page.navigator
    }

    ColumnLayout {
        id: body
        anchors.fill: parent
        anchors.topMargin: 16
        spacing: 12

        Flickable {
            objectName: "filterRow"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: Math.min(760, body.width - 48)
            implicitHeight: chips.implicitHeight
            contentWidth: chips.implicitWidth
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Row {
                id: chips
                spacing: 8

                ChoiceChip {
                    objectName: "filterAll"
                    text: "Все"
                    selected: screen.filter === ""
                    onClicked: screen.selectFilter("")
                }
                ChoiceChip {
                    objectName: "filterOpen"
                    text: "Открытые"
                    selected: screen.filter === "open"
                    onClicked: screen.selectFilter("open")
                }
                ChoiceChip {
                    objectName: "filterAnswered"
                    text: "Отвеченные"
                    selected: screen.filter === "answered"
                    onClicked: screen.selectFilter("answered")
                }
                ChoiceChip {
                    objectName: "filterClosed"
                    text: "Закрытые"
                    selected: screen.filter === "closed"
                    onClicked: screen.selectFilter("closed")
                }
            }
        }

        Item {
            objectName: "listArea"
            Layout.fillWidth: true
            Layout.fillHeight: true

            ZorvanRefreshList {
                id: list
                objectName: "ticketList"
                anchors.fill: parent
                model: screen.tickets
                spacing: 8
                topMargin: 4
                bottomMargin: 24
                onPulled: page.refreshRequested()

                AdminBodyStates {
                    screen: screen
                    list: list
                    emptyText: "Тикетов нет"
                }

                delegate: AdminListEntry {
                    required property int index
                    required title
                    required subtitle
                    required badgeLabel
                    required badgePositive

                    objectName: "ticketCard"
                    x: (list.width - width) / 2
                    width: Math.min(760, list.width - 48)
                    onClicked: screen.openTicket(index)
                }
            }
        }
    }
}
