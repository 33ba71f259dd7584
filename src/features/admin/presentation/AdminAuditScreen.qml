import QtQuick
import QtQuick.Layouts
import Zorvan.Widgets
import Zorvan.Admin

// What administrators did in the panel, newest first as the service sends it.
ZorvanPage {
    id: page

    required property ServiceHandle adminApi

    objectName: "adminAuditScreen"
    title: "Журнал действий"
    refreshable: true
    onRefreshRequested: screen.refresh()

    AdminAuditScreenState {
        id: screen
        adminApi: page.adminApi
    }

    ZorvanRefreshList {
        id: list
        objectName: "auditList"
        anchors.fill: parent
        anchors.topMargin: 16
        model: screen.entries
        spacing: 8
        bottomMargin: 24
        onPulled: page.refreshRequested()

        AdminBodyStates {
            screen: screen
            list: list
            emptyText: "Журнал пуст"
        }

        delegate: ZorvanCard {
            id: entryCard
            required property string icon
            required property string title
            required property string subtitle
            objectName: "auditEntry"
            x: (list.width - width) / 2
            width: Math.min(760, list.width - 48)
            padding: 8

            AdminListEntry {
                objectName: "auditEntryRow"
                Layout.fillWidth: true
                compact: true
                iconName: entryCard.icon
                title: entryCard.title
                subtitle: entryCard.subtitle
            }
        }
    }
}
