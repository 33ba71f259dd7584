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
    onRefreshRequested: screen.load()

    AdminAuditScreenState {
        id: screen
        adminApi: page.adminApi
    }

    ProgressCircle {
        objectName: "listProgress"
        anchors.centerIn: parent
        visible: screen.look === AdminAuditScreenState.Progress
    }

    ColumnLayout {
        objectName: "listError"
        anchors.centerIn: parent
        width: Math.min(420, parent.width - 48)
        visible: screen.look === AdminAuditScreenState.Error
        spacing: 14

        ZorvanLabel {
            objectName: "listErrorText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: screen.errorText
        }
        ZorvanButton {
            objectName: "retryButton"
            text: "Повторить"
            onClicked: screen.load()
        }
    }

    ZorvanLabel {
        objectName: "emptyText"
        anchors.centerIn: parent
        visible: screen.look === AdminAuditScreenState.Empty
        text: "Журнал пуст"
        color: Theme.onSurfaceVariant
    }

    ZorvanRefreshList {
        id: list
        objectName: "auditList"
        anchors.fill: parent
        anchors.topMargin: 16
        visible: screen.look === AdminAuditScreenState.List
        model: screen.entries
        spacing: 8
        bottomMargin: 24
        onPulled: page.refreshRequested()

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
