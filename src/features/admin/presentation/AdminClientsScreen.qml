import QtQuick
import QtQuick.Layouts
import Zorvan.Widgets
import Zorvan.Admin

// The service's clients with a search: a load 450 ms after the last edit, at once on Enter or clear.
ZorvanPage {
    id: page

    required property ServiceHandle adminApi

    objectName: "adminClientsScreen"
    title: "Клиенты"
    refreshable: true
    onRefreshRequested: screen.refresh()

    AdminClientsScreenState {
        id: screen
        adminApi: page.adminApi
        navigator: page.navigator
    }

    ColumnLayout {
        id: body
        anchors.fill: parent
        anchors.topMargin: 16
        spacing: 12

        ZorvanTextField {
            id: searchField
            objectName: "searchField"
            Layout.alignment: Qt.AlignHCenter
            Layout.fillWidth: false
            Layout.preferredWidth: Math.min(760, body.width - 48)
            leftPadding: 48
            rightPadding: clearButton.visible ? 52 : 16
            label: "Поиск"
            hint: "Имя, email или Telegram ID"
            text: screen.searchText
            onTextEdited: screen.searchText = text
            onAccepted: screen.submit()

            Icon {
                anchors.left: parent.left
                anchors.leftMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                name: "search"
                color: Theme.onSurfaceVariant
                Accessible.ignored: true
            }
            ZorvanIconButton {
                id: clearButton
                objectName: "clearSearchButton"
                anchors.right: parent.right
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                visible: screen.showClear
                iconName: "close"
                tooltip: "Очистить"
                onClicked: screen.clearSearch()
            }
        }

        Item {
            objectName: "listArea"
            Layout.fillWidth: true
            Layout.fillHeight: true

            ZorvanRefreshList {
                id: list
                objectName: "clientList"
                anchors.fill: parent
                model: screen.rows
                spacing: 8
                topMargin: 4
                bottomMargin: 24
                onPulled: page.refreshRequested()

                AdminBodyStates {
                    screen: screen
                    list: list
                    emptyText: "Никого не найдено"
                }

                delegate: AdminListEntry {
                    required property int index
                    required title
                    required subtitle
                    required badgeLabel
                    required badgePositive

                    objectName: "clientCard"
                    x: (list.width - width) / 2
                    width: Math.min(760, list.width - 48)
                    onClicked: screen.openClient(index)
                }
            }
        }
    }
}
