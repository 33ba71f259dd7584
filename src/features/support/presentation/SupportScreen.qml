import QtQuick
import QtQuick.Layouts
import QtQuick.Controls
import Zorvan.Widgets
import Zorvan.Support

// Support tickets: the list, the open conversation and the form for a new ticket or a reply. Every
// text and rule comes from SupportScreenState.
ZorvanPage {
    id: page

    required property ServiceHandle supportApi

    objectName: "supportScreen"
    title: "Поддержка"
    refreshable: true
    onRefreshRequested: screen.refresh()

    actions: [
        ZorvanIconButton {
            objectName: "refreshButton"
            iconName: "refresh"
            tooltip: "Обновить"
            iconColor: Theme.onSurface
            enabled: screen.refreshEnabled
            onClicked: screen.refresh()
        }
    ]

    SupportScreenState {
        id: screen
        supportApi: page.supportApi
        platform: AppPlatform
    }

    ZorvanScrollColumn {
        objectName: "supportContent"
        maxContentWidth: 760
        margin: 24
        columnSpacing: 12

        ZorvanLabel {
            objectName: "introText"
            Layout.fillWidth: true
            text: "Если есть вопросы по подключению или подписке, напишите нам. Ответ появится в вашем обращении."
            color: Theme.onSurfaceVariant
            lineHeight: 1.4
        }
        ZorvanLabel {
            objectName: "errorText"
            Layout.fillWidth: true
            visible: screen.errorText.length > 0
            text: screen.errorText
            color: Theme.error
        }
        ProgressCircle {
            objectName: "listProgress"
            Layout.alignment: Qt.AlignHCenter
            visible: screen.look === PageState.Loading && !screen.hasError
        }

        Repeater {
            model: screen.tickets
            delegate: ZorvanActionCard {
                required property int index
                required title
                required property string subtitle
                required selected

                objectName: "ticketCard"
                Layout.fillWidth: true
                selectable: true
                iconName: selected ? "mark_chat_read" : "chat_bubble_outline"
                description: subtitle
                enabled: !screen.busy
                onClicked: screen.selectTicketAt(index)
            }
        }

        ZorvanTextButton {
            objectName: "newTicketButton"
            visible: screen.hasSelection
            enabled: !screen.busy
            iconName: "add"
            text: "Новое обращение"
            onClicked: screen.newTicket()
        }
        ProgressBar {
            objectName: "detailsProgress"
            Layout.fillWidth: true
            visible: screen.showDetailsProgress
            indeterminate: true
            Accessible.name: "Загрузка обращения"
            AccessibleState.busy: visible
        }

        Repeater {
            model: screen.messages
            delegate: ZorvanCard {
                id: messageCard

                required property string author
                required property string text
                required property string time

                objectName: "messageCard"
                padding: 14
                spacing: 6

                ZorvanLabel {
                    objectName: "messageAuthor"
                    Layout.fillWidth: true
                    text: messageCard.author
                    font.weight: Font.DemiBold
                }
                ZorvanSelectableText {
                    objectName: "messageText"
                    Layout.fillWidth: true
                    text: messageCard.text
                }
                ZorvanLabel {
                    objectName: "messageTime"
                    Layout.fillWidth: true
                    text: messageCard.time
                    color: Theme.onSurfaceVariant
                    font.pixelSize: 12
                }
            }
        }

        ZorvanTextField {
            objectName: "subjectField"
            visible: !screen.hasSelection
            label: "Тема обращения"
            maximumLength: screen.subjectLimit
            text: screen.subject
            onTextChanged: screen.subject = text
        }
        ZorvanLabel {
            objectName: "subjectCounter"
            Layout.alignment: Qt.AlignRight
            visible: !screen.hasSelection
            text: screen.subjectCounter
            color: Theme.onSurfaceVariant
            font.pixelSize: 12
        }
        ZorvanTextArea {
            objectName: "messageField"
            label: screen.messageLabel
            text: screen.message
            onTextChanged: screen.message = text
        }
        ZorvanLabel {
            objectName: "messageCounter"
            Layout.alignment: Qt.AlignRight
            text: screen.messageCounter
            color: Theme.onSurfaceVariant
            font.pixelSize: 12
        }
        ZorvanButton {
            objectName: "sendButton"
            iconName: "send"
            text: screen.sendLabel
            enabled: !screen.busy
            onClicked: screen.send()
        }
        Item { implicitHeight: 12 }
    }
}
