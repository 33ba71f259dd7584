import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Zorvan.Widgets

// A list entry of the admin pages: optional icon, title, optional subtitle and an optional status
// badge at the end. A tappable entry is a card that is one big button; a compact one is a plain row,
// which assistive tools see as a list item that offers no action (the button under it would put its
// own role back and keep the press action).
T.AbstractButton {
    id: control

    property string iconName
    property string title
    property string subtitle
    property string badgeLabel
    property bool badgePositive: false
    property bool compact: false

    implicitWidth: 300
    implicitHeight: row.implicitHeight + topPadding + bottomPadding
    padding: compact ? 8 : 16
    focusPolicy: compact ? Qt.NoFocus : Qt.StrongFocus
    hoverEnabled: !compact
    enabled: true

    Accessible.role: compact ? Accessible.ListItem : Accessible.Button
    AccessibleState.role: compact ? Accessible.ListItem : -1
    AccessibleState.inert: compact
    Accessible.name: title
    Accessible.description: subtitle.length > 0 && badgeLabel.length > 0 ? subtitle + " · " + badgeLabel : subtitle + badgeLabel
    Accessible.onPressAction: if (!compact) control.clicked()
    Keys.onReturnPressed: if (!compact) control.clicked()
    Keys.onEnterPressed: if (!compact) control.clicked()

    background: Rectangle {
        color: control.compact ? "transparent" : Theme.cardColor
        radius: Theme.cardRadius

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Theme.onSurface
            opacity: control.compact ? 0 : control.down ? 0.1 : control.hovered ? 0.05 : 0
        }
        FocusRing {
            visible: control.visualFocus
            radius: Theme.cardRadius + 3
        }
    }

    contentItem: RowLayout {
        id: row
        spacing: 14

        Icon {
            visible: control.iconName.length > 0
            name: control.iconName
            color: Theme.primary
            Layout.alignment: Qt.AlignVCenter
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            ZorvanLabel {
                objectName: "entryTitle"
                Layout.fillWidth: true
                text: control.title
                font.pixelSize: 16
                font.weight: Font.Medium
                Accessible.ignored: true
            }
            ZorvanLabel {
                objectName: "entrySubtitle"
                Layout.fillWidth: true
                visible: control.subtitle.length > 0
                text: control.subtitle
                font.pixelSize: 13
                color: Theme.onSurfaceVariant
                Accessible.ignored: true
            }
        }
        StatusBadge {
            objectName: "entryBadge"
            visible: control.badgeLabel.length > 0
            Layout.alignment: Qt.AlignVCenter
            label: control.badgeLabel
            positive: control.badgePositive
        }
    }
}
