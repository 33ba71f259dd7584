import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zorvan.Widgets
import Zorvan.Access

// The modal sheet with one location's details, sliding up from the bottom edge of the window. Open
// while `details` is set; closing it in any way asks the owner to drop the details.
Popup {
    id: sheet

    property ServerDetailsState details

    signal chooseRequested
    signal copyRequested
    signal closeRequested

    parent: Overlay.overlay
    visible: details !== null
    modal: true
    dim: true
    padding: 24
    topPadding: 12
    width: parent ? Math.min(parent.width, 640) : 640
    height: parent ? Math.min(implicitHeight, parent.height - 48) : implicitHeight
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    focus: true
    onClosed: sheet.closeRequested()

    // Tab stays inside the sheet; closing it gives the focus back to the control that opened it.
    FocusTrap {
        scope: sheet.contentItem.parent // the popup's own item
        active: sheet.opened
    }

    Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.32)
    }

    enter: Transition {
        NumberAnimation {
            property: "y"
            from: sheet.parent ? sheet.parent.height : 0
            to: sheet.parent ? sheet.parent.height - sheet.height : 0
            duration: 220
            easing.type: Easing.OutCubic
        }
    }
    exit: Transition {
        NumberAnimation {
            property: "y"
            to: sheet.parent ? sheet.parent.height : 0
            duration: 160
            easing.type: Easing.InCubic
        }
    }

    background: Rectangle {
        color: Theme.surfaceContainerLow
        radius: 28

        // Square bottom corners: the sheet stands on the window's edge.
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.radius
            color: parent.color
        }
    }

    contentItem: Flickable {
        implicitHeight: column.implicitHeight
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            width: parent.width
            spacing: 14

            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                Layout.bottomMargin: 6
                implicitWidth: 32
                implicitHeight: 4
                radius: 2
                color: Theme.onSurfaceVariant
                opacity: 0.4
            }
            ZorvanLabel {
                objectName: "detailsTitle"
                Layout.fillWidth: true
                text: sheet.details ? sheet.details.title : ""
                font.pixelSize: 22
                font.weight: Font.Bold
            }
            Flow {
                Layout.fillWidth: true
                spacing: 10

                StatusBadge {
                    objectName: "detailsAvailability"
                    label: sheet.details ? sheet.details.availabilityBadge : ""
                    positive: sheet.details ? sheet.details.available : false
                }
                StatusBadge {
                    objectName: "detailsCurrent"
                    visible: sheet.details ? sheet.details.current : false
                    label: "Текущая"
                    positive: true
                }
                StatusBadge {
                    objectName: "detailsCountry"
                    visible: sheet.details ? sheet.details.hasCountryCode : false
                    label: sheet.details ? sheet.details.countryCode : ""
                    positive: true
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 8

                ZorvanInfoRow {
                    objectName: "detailsLocation"
                    label: "Локация"
                    value: sheet.details ? sheet.details.locationText : ""
                    labelWidth: 88
                }
                ZorvanInfoRow {
                    objectName: "detailsDomain"
                    label: "Домен"
                    value: sheet.details ? sheet.details.domainText : ""
                    labelWidth: 88
                }
                ZorvanInfoRow {
                    objectName: "detailsMode"
                    label: "Режим"
                    value: sheet.details ? sheet.details.modeText : ""
                    labelWidth: 88
                }
            }
            CollapsibleSection {
                objectName: "detailsTechnical"
                title: "Технические данные"
                subtitle: "Ручная ссылка для диагностики и внешних клиентов."
                expanded: sheet.details ? sheet.details.technicalExpanded : false
                onToggled: sheet.details.toggleTechnical()

                LinkText {
                    objectName: "detailsLink"
                    Layout.fillWidth: true
                    text: sheet.details ? sheet.details.linkText : ""
                }
            }
            Flow {
                Layout.fillWidth: true
                Layout.topMargin: 4
                spacing: 8

                ZorvanButton {
                    objectName: "detailsSelectButton"
                    text: sheet.details ? sheet.details.selectLabel : ""
                    iconName: "check_circle"
                    enabled: sheet.details ? sheet.details.selectEnabled : false
                    onClicked: sheet.chooseRequested()
                }
                ZorvanOutlinedButton {
                    objectName: "detailsCopyButton"
                    visible: sheet.details ? sheet.details.hasLink : false
                    text: "Копировать"
                    iconName: "content_copy"
                    onClicked: sheet.copyRequested()
                }
            }
        }
    }
}
