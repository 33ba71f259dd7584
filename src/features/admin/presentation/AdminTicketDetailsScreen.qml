import QtQuick
import QtQuick.Layouts
import Zorvan.Widgets
import Zorvan.Admin

// One support ticket: the header, the conversation and the staff's reply field, or the closing note
// of a closed ticket. Every text and rule comes from AdminTicketDetailsState.
ZorvanPage {
    id: page

    required property ServiceHandle adminApi
    required property real ticketId

    objectName: "adminTicketDetailsScreen"
    title: screen.title
    refreshable: true
    onRefreshRequested: screen.refresh()

    actions: [
        ZorvanIconButton {
            objectName: "closeTicketButton"
            visible: screen.canClose
            iconName: "task_alt"
            tooltip: "Закрыть тикет"
            iconColor: Theme.onSurface
            enabled: !screen.busy
            onClicked: screen.close()
        },
        ZorvanIconButton {
            objectName: "refreshButton"
            iconName: "refresh"
            tooltip: "Обновить"
            iconColor: Theme.onSurface
            enabled: !screen.loading
            onClicked: page.refreshRequested()
        }
    ]

    AdminTicketDetailsState {
        id: screen
        adminApi: page.adminApi
        // The QML tools of Qt 6.4 know no 64-bit integer type.
        ticketId: page.ticketId // qmllint disable
        platform: AppPlatform
    }

    // The messages list stays in every state, holding the progress or the failure before the ticket is
    // loaded, so that it can be pulled in every state.
    ColumnLayout {
        id: conversation
        objectName: "conversation"
        readonly property bool loaded: screen.look === PageState.Content
        width: Math.min(760, parent.width - 48)
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.topMargin: 16
        anchors.bottomMargin: 16
        spacing: 12

        ZorvanCard {
            objectName: "headerCard"
            visible: conversation.loaded
            padding: 16

            RowLayout {
                Layout.fillWidth: true
                spacing: 12

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4

                    ZorvanLabel {
                        objectName: "subjectText"
                        Layout.fillWidth: true
                        text: screen.subjectText
                        font.pixelSize: 16
                        font.weight: Font.DemiBold
                    }
                    ZorvanLabel {
                        objectName: "headerSubtitle"
                        Layout.fillWidth: true
                        text: screen.headerSubtitle
                        font.pixelSize: 12
                        color: Theme.onSurfaceVariant
                    }
                }
                StatusBadge {
                    objectName: "statusBadge"
                    Layout.alignment: Qt.AlignVCenter
                    label: screen.badgeLabel
                    positive: screen.badgePositive
                }
            }
        }

        ZorvanRefreshList {
            id: messageList
            objectName: "messageList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            model: screen.messages
            spacing: 10
            onPulled: page.refreshRequested()

            AdminBodyStates {
                screen: screen
                list: messageList
                names: "page"
            }

            delegate: AdminMessageBubble {
                required author
                required body
                required time
                required fromAdmin
                objectName: "messageBubble"
                listWidth: messageList.width
            }
        }

        ZorvanLabel {
            objectName: "closedNote"
            Layout.fillWidth: true
            visible: conversation.loaded && screen.closed
            text: screen.closedNote
            color: Theme.onSurfaceVariant
        }

        RowLayout {
            objectName: "replyRow"
            Layout.fillWidth: true
            visible: conversation.loaded && !screen.closed
            spacing: 10

            ZorvanTextArea {
                id: replyField
                objectName: "replyField"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignBottom
                label: "Ответ клиенту"
                minimumLines: 1
                maximumLines: 5
                text: screen.replyText
                onTextChanged: screen.replyText = text
            }
            AdminSendButton {
                objectName: "sendButton"
                Layout.alignment: Qt.AlignBottom
                busy: screen.busy
                enabled: !screen.busy
                onClicked: screen.reply()
            }
        }
    }
}
