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

    // Months and the payments of the open ones are rows of one list: a payment's row is made only
    // when it is in view.
    ZorvanRefreshList {
        id: list
        objectName: "monthList"
        anchors.fill: parent
        readonly property real cardWidth: Math.min(760, width - 48)
        model: screen.months
        topMargin: 24
        bottomMargin: 24
        onPulled: page.refreshRequested()

        AdminBodyStates {
            screen: screen
            list: list
            emptyText: "Успешных платежей пока нет"
        }

        // A control reached with Tab scrolls into view.
        FocusScroll {
            flickable: list
        }

        delegate: Item {
            id: row
            required property int kind
            required property string title
            required property string subtitle
            required property bool expanded
            required property int monthIndex
            required property bool lastInMonth
            readonly property bool isMonth: kind === AdminPaymentMonthModel.Month
            objectName: isMonth ? "monthCard" : kind === AdminPaymentMonthModel.Payment ? "paymentRow" : "progressRow"
            x: (list.width - width) / 2
            width: list.cardWidth
            // A month's card is drawn by its rows; a gap follows its last row.
            height: content.height + (lastInMonth ? 8 : 0)

            AdminCardSlice {
                width: parent.width
                height: content.height
                first: row.isMonth
                last: row.lastInMonth
            }
            Loader {
                id: content
                width: parent.width
                sourceComponent: row.isMonth ? monthHeader : row.kind === AdminPaymentMonthModel.Payment ? paymentEntry : monthProgress
            }

            Component {
                id: monthHeader

                Item {
                    implicitHeight: section.implicitHeight + 16

                    CollapsibleSection {
                        id: section
                        objectName: "monthSection"
                        x: 16
                        y: 8
                        width: parent.width - 32
                        title: row.title
                        subtitle: row.subtitle
                        expanded: row.expanded
                        onToggled: screen.toggleMonth(row.monthIndex)
                    }
                }
            }
            Component {
                id: paymentEntry

                Item {
                    implicitHeight: entry.implicitHeight

                    AdminListEntry {
                        id: entry
                        objectName: "paymentEntry"
                        x: 16
                        width: parent.width - 32
                        compact: true
                        iconName: "payments"
                        title: row.title
                        subtitle: row.subtitle
                    }
                }
            }
            Component {
                id: monthProgress

                Item {
                    implicitHeight: 40

                    ProgressCircle {
                        objectName: "monthProgress"
                        anchors.centerIn: parent
                        size: 24
                        lineWidth: 3
                    }
                }
            }
        }
    }
}
