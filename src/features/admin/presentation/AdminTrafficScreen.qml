import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zorvan.Widgets
import Zorvan.Admin

// Who is online now and how much traffic each client used, with a client's online history. Every
// text comes from AdminTrafficScreenState; the page has no pull-to-refresh, only the refresh button.
// A refresh changes the cards in place: the list keeps its place.
ZorvanPage {
    id: page

    required property ServiceHandle adminApi

    objectName: "adminTrafficScreen"
    title: "Трафик и активность"
    refreshable: true
    onRefreshRequested: screen.refresh()

    actions: [
        ZorvanIconButton {
            objectName: "refreshButton"
            iconName: "refresh"
            iconColor: Theme.onSurface
            Accessible.name: "Обновить"
            enabled: screen.refreshEnabled
            onClicked: page.refreshRequested()
        }
    ]

    AdminTrafficScreenState {
        id: screen
        adminApi: page.adminApi
        navigator: page.navigator
        platform: AppPlatform
    }

    // One list: the page's lines are its header, and a card is made only for a client in view.
    ListView {
        id: list
        objectName: "trafficList"
        anchors.fill: parent
        readonly property real cardWidth: Math.min(900, width - 48)
        clip: true
        spacing: 12
        bottomMargin: 24
        model: screen.clients
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        // Scrolling by keys, which Tab alone makes slow on a long list.
        focus: true
        // No current row: a current row would take the keyboard focus, and the list would scroll to it
        // wherever a refresh moves it.
        currentIndex: -1
        Keys.onPressed: event => {
            if (event.key === Qt.Key_PageDown)
                list.contentY = Math.min(list.contentY + 0.9 * list.height, list.originY + list.contentHeight + list.bottomMargin - list.height);
            else if (event.key === Qt.Key_PageUp)
                list.contentY = Math.max(list.contentY - 0.9 * list.height, list.originY - list.topMargin);
            else if (event.key === Qt.Key_End)
                list.positionViewAtEnd();
            else if (event.key === Qt.Key_Home)
                list.positionViewAtBeginning();
            else
                return;
            event.accepted = true;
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
            implicitHeight: headerColumn.y + headerColumn.implicitHeight + list.spacing

            ColumnLayout {
                id: headerColumn
                objectName: "trafficHeader"
                // The list's top margin, inside the header so that the list's beginning shows it.
                y: 24
                x: (list.width - width) / 2
                width: list.cardWidth
                spacing: 12

                // The bar's place is kept while no load runs, so that a refresh does not move the cards.
                Item {
                    Layout.fillWidth: true
                    implicitHeight: loadingBar.implicitHeight

                    ProgressBar {
                        id: loadingBar
                        objectName: "loadingBar"
                        width: parent.width
                        visible: screen.loading
                        indeterminate: true
                    }
                }
                ZorvanLabel {
                    objectName: "errorText"
                    Layout.fillWidth: true
                    visible: screen.errorText.length > 0
                    text: screen.errorText
                    color: Theme.error
                }
                ColumnLayout {
                    objectName: "answer"
                    Layout.fillWidth: true
                    visible: screen.hasAnswer
                    spacing: 12

                    ZorvanLabel {
                        objectName: "summaryText"
                        Layout.fillWidth: true
                        text: screen.summaryText
                        font.pixelSize: 16
                        font.weight: Font.DemiBold
                    }
                    ZorvanLabel {
                        objectName: "generatedText"
                        Layout.fillWidth: true
                        text: screen.generatedText
                        color: Theme.onSurfaceVariant
                    }
                    ZorvanLabel {
                        objectName: "noteText"
                        Layout.fillWidth: true
                        text: "Онлайн — оценка по данным VPN-панелей. IP не равен физическому устройству. При недоступных узлах статистика может быть неполной."
                        color: Theme.onSurfaceVariant
                        font.pixelSize: 13
                        lineHeight: 1.3
                    }
                    Repeater {
                        model: screen.errorLines

                        ZorvanLabel {
                            required property string modelData
                            objectName: "errorLine"
                            Layout.fillWidth: true
                            text: modelData
                            color: Theme.error
                        }
                    }
                }
            }
        }

        delegate: ZorvanCard {
            id: card
            required property int index
            required property string title
            required property string onlineLine
            required property string activityLine
            required property string ipLine
            required property string rowName
            objectName: "clientCard"
            x: (list.width - width) / 2
            width: list.cardWidth
            padding: 18
            spacing: 6

            ZorvanLabel {
                objectName: "clientTitle"
                Layout.fillWidth: true
                text: card.title
                font.pixelSize: 16
                font.weight: Font.Medium
            }
            ZorvanLabel {
                objectName: "onlineLine"
                Layout.fillWidth: true
                text: card.onlineLine
            }
            ZorvanLabel {
                objectName: "activityLine"
                Layout.fillWidth: true
                text: card.activityLine
                color: Theme.onSurfaceVariant
            }
            ZorvanLabel {
                objectName: "ipLine"
                Layout.fillWidth: true
                text: card.ipLine
                color: Theme.onSurfaceVariant
            }
            Row {
                Layout.leftMargin: -12
                spacing: 4

                // The buttons of every card read alike: the client's name tells a screen reader whose.
                ZorvanTextButton {
                    objectName: "historyButton"
                    iconName: "history"
                    text: "История"
                    Accessible.description: card.rowName
                    onClicked: screen.showHistory(card.index)
                }
                ZorvanTextButton {
                    objectName: "openClientButton"
                    iconName: "person"
                    text: "Открыть клиента"
                    Accessible.description: card.rowName
                    onClicked: screen.openClient(card.index)
                }
            }
        }
    }
}
