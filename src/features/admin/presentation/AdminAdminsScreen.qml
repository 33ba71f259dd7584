import QtQuick
import QtQuick.Layouts
import Zorvan.Widgets
import Zorvan.Admin

// The administrators of the service: add one by e-mail or Telegram ID, remove those the service lets
// go (the delete button follows "removable" alone).
ZorvanPage {
    id: page

    required property ServiceHandle adminApi

    objectName: "adminAdminsScreen"
    title: "Администраторы"
    refreshable: true
    onRefreshRequested: screen.refresh()

    AdminAdminsScreenState {
        id: screen
        adminApi: page.adminApi
        platform: AppPlatform
    }

    ZorvanRefreshList {
        id: list
        objectName: "adminList"
        anchors.fill: parent
        anchors.topMargin: 16
        model: screen.admins
        spacing: 8
        // Free space under the last card, so the floating button does not cover it.
        bottomMargin: 104
        onPulled: page.refreshRequested()

        AdminBodyStates {
            screen: screen
            list: list
        }

        delegate: ZorvanCard {
            id: adminCard
            required property int index
            required property string icon
            required property string title
            required property string subtitle
            required property bool removable
            objectName: "adminCard"
            x: (list.width - width) / 2
            width: Math.min(760, list.width - 48)
            padding: 8

            RowLayout {
                Layout.fillWidth: true
                spacing: 4

                AdminListEntry {
                    objectName: "adminEntry"
                    Layout.fillWidth: true
                    compact: true
                    iconName: adminCard.icon
                    title: adminCard.title
                    subtitle: adminCard.subtitle
                }
                ZorvanIconButton {
                    objectName: "deleteButton"
                    Layout.alignment: Qt.AlignVCenter
                    visible: adminCard.removable
                    iconName: "delete"
                    iconColor: Theme.error
                    tooltip: "Удалить"
                    // Whom it removes: the cards' buttons read alike.
                    Accessible.description: adminCard.title
                    enabled: !screen.busy
                    onClicked: screen.removeAdmin(adminCard.index)
                }
            }
        }
    }

    ZorvanButton {
        objectName: "addButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        width: implicitWidth
        iconName: "person_add"
        text: "Добавить"
        enabled: !screen.busy
        onClicked: screen.addAdmin()
    }
}
