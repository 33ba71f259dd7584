import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zorvan.Widgets
import Zorvan.Logs

// The connection log, newest first: the actions card, then one card per entry. The entries are the
// controller's own log model shown through a virtualised list, so a long log costs only the rows on
// screen.
ZorvanPage {
    id: page

    required property ConnectionController connectionController

    objectName: "connectionLogScreen"
    title: "Журнал подключения"

    ConnectionLogScreenState {
        id: screen
        connectionController: page.connectionController
        platform: AppPlatform
    }

    ListView {
        id: list
        objectName: "logList"

        readonly property real columnWidth: Math.max(0, Math.min(760, width - 48))
        readonly property real columnX: (width - columnWidth) / 2

        anchors.fill: parent
        clip: true
        model: screen.logModel
        spacing: 12
        reuseItems: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        header: Item {
            width: list.width
            implicitHeight: headerColumn.implicitHeight + 24 + 12

            ColumnLayout {
                id: headerColumn
                x: list.columnX
                y: 24
                width: list.columnWidth
                spacing: 12

                ZorvanCard {
                    objectName: "logIntroCard"
                    padding: 18

                    ZorvanLabel {
                        Layout.fillWidth: true
                        text: "Журнал Zorvan"
                        font.pixelSize: 20
                        font.weight: Font.Bold
                        Accessible.role: Accessible.Heading
                    }
                    Item {
                        implicitHeight: 8
                    }
                    ZorvanLabel {
                        Layout.fillWidth: true
                        text: "Здесь видно, что происходит с подключением, локацией, режимом и восстановлением канала. Это инженерный, но понятный экран — без копирования чужих приложений."
                        color: Theme.onSurfaceVariant
                        lineHeight: 1.35
                    }
                    Item {
                        implicitHeight: 14
                    }
                    Flow {
                        Layout.fillWidth: true
                        spacing: 10

                        ZorvanOutlinedButton {
                            objectName: "copyButton"
                            iconName: "content_copy"
                            text: "Копировать"
                            enabled: !screen.isEmpty
                            onClicked: screen._copyLogs()
                        }
                        ZorvanOutlinedButton {
                            objectName: "clearButton"
                            iconName: "delete_outline"
                            text: "Очистить"
                            enabled: !screen.isEmpty
                            onClicked: screen.clearLogs()
                        }
                        ZorvanOutlinedButton {
                            objectName: "testFailureButton"
                            iconName: "warning_amber"
                            text: "Тест сбоя"
                            onClicked: screen.testFailure()
                        }
                        ZorvanOutlinedButton {
                            objectName: "testRecoveryButton"
                            iconName: "health_and_safety"
                            text: "Тест восстановления"
                            onClicked: screen.testRecovery()
                        }
                    }
                }

                ZorvanCard {
                    objectName: "emptyLogCard"
                    visible: screen.look === PageState.Empty
                    padding: 24

                    Icon {
                        Layout.alignment: Qt.AlignHCenter
                        name: "notes"
                        size: 36
                        color: Theme.onSurfaceVariant
                    }
                    Item {
                        implicitHeight: 12
                    }
                    ZorvanLabel {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: "Журнал пока пуст"
                        font.pixelSize: 17
                        font.weight: Font.DemiBold
                    }
                    Item {
                        implicitHeight: 8
                    }
                    ZorvanLabel {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: "Подключитесь, смените локацию или обновите конфигурацию — события появятся здесь."
                        color: Theme.onSurfaceVariant
                        lineHeight: 1.35
                    }
                }
            }
        }

        footer: Item {
            width: list.width
            height: 24
        }

        delegate: Item {
            id: row

            required property int level
            required property string line
            required property string timeText

            width: list.width
            height: entryCard.height

            Rectangle {
                id: entryCard
                objectName: "logEntry"
                x: list.columnX
                width: list.columnWidth
                height: entryRow.implicitHeight + 32
                color: Theme.cardColor
                radius: Theme.cardRadius

                RowLayout {
                    id: entryRow
                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 12

                    Icon {
                        objectName: "logEntryIcon"
                        Layout.alignment: Qt.AlignTop
                        name: screen.levelIcon(row.level)
                        color: screen.levelColor(row.level)
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 4

                        ZorvanLabel {
                            objectName: "logEntryLine"
                            Layout.fillWidth: true
                            text: row.line
                            font.weight: Font.DemiBold
                        }
                        ZorvanLabel {
                            objectName: "logEntryTime"
                            Layout.fillWidth: true
                            text: row.timeText
                            color: Theme.onSurfaceVariant
                            font.pixelSize: 12
                        }
                    }
                }
            }
        }
    }
}
