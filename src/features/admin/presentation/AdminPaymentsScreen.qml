import QtQuick
import QtQuick.Layouts
import Zorvan.Widgets
import Zorvan.Admin

// Successful payments by month; opening a month lists its payments (fetched once, until a pull-down).
ZorvanPage {
    id: page

    required property ServiceHandle adminApi

    objectName: "adminPaymentsScreen"
    title: "Платежи"
    refreshable: true
    onRefreshRequested: screen.refresh()

    AdminPaymentsScreenState {
        id: screen
        adminApi: page.adminApi
        platform: AppPlatform
    }

    ProgressCircle {
        objectName: "listProgress"
        anchors.centerIn: parent
        visible: screen.look === AdminPaymentsScreenState.Progress
    }

    ColumnLayout {
        objectName: "listError"
        anchors.centerIn: parent
        width: Math.min(420, parent.width - 48)
        visible: screen.look === AdminPaymentsScreenState.Error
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
        visible: screen.look === AdminPaymentsScreenState.Empty
        text: "Успешных платежей пока нет"
        color: Theme.onSurfaceVariant
    }

    ZorvanRefreshColumn {
        objectName: "monthList"
        visible: screen.look === AdminPaymentsScreenState.List
        maxContentWidth: 760
        columnSpacing: 8
        onPulled: page.refreshRequested()

        Repeater {
            model: screen.months

            ZorvanCard {
                id: monthCard
                required property int index
                required property string title
                required property string subtitle
                required property bool expanded
                required property bool loaded
                required property var payments
                objectName: "monthCard"
                padding: 8

                CollapsibleSection {
                    objectName: "monthSection"
                    Layout.leftMargin: 8
                    Layout.rightMargin: 8
                    title: monthCard.title
                    subtitle: monthCard.subtitle
                    expanded: monthCard.expanded
                    onToggled: screen.toggleMonth(monthCard.index)

                    ProgressCircle {
                        objectName: "monthProgress"
                        Layout.alignment: Qt.AlignHCenter
                        Layout.bottomMargin: 8
                        visible: !monthCard.loaded
                        size: 24
                        lineWidth: 3
                    }
                    Repeater {
                        model: monthCard.loaded ? monthCard.payments : []

                        AdminListEntry {
                            required property var modelData
                            objectName: "paymentEntry"
                            Layout.fillWidth: true
                            compact: true
                            iconName: "payments"
                            title: modelData.title
                            subtitle: modelData.subtitle
                        }
                    }
                }
            }
        }
    }
}
