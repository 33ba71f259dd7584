import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Zorvan.Widgets

// A card that is one big button: icon, 14, title (17, 600), 8, description (on-surface variant,
// line height 1.35) filling the rest; 18 of inner space. A card that stands for one of several
// choices sets `selectable`, and `selected` on the chosen one, which assistive tools then report.
T.AbstractButton {
    id: control

    property string iconName
    property string title
    property string description
    property bool selectable: false
    property bool selected: false

    implicitWidth: 260
    implicitHeight: column.implicitHeight + 36
    Layout.fillWidth: true
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true

    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.description: description
    Accessible.selectable: selectable
    Accessible.selected: selectable && selected
    Accessible.onPressAction: control.clicked()
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    background: Rectangle {
        color: Theme.cardColor
        radius: Theme.cardRadius
        clip: true

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Theme.onSurface
            opacity: control.down ? 0.1 : control.hovered ? 0.05 : 0
        }
        FocusRing {
            visible: control.visualFocus
            radius: Theme.cardRadius + 3
        }
    }

    contentItem: ColumnLayout {
        id: column
        spacing: 0

        Icon {
            name: control.iconName
            color: Theme.primary
        }
        Item {
            implicitHeight: 14
        }
        ZorvanLabel {
            Layout.fillWidth: true
            text: control.title
            font.pixelSize: 17
            font.weight: Font.DemiBold
        }
        Item {
            implicitHeight: 8
        }
        ZorvanLabel {
            Layout.fillWidth: true
            Layout.fillHeight: true
            verticalAlignment: Text.AlignTop
            text: control.description
            color: Theme.onSurfaceVariant
            lineHeight: 1.35
        }
    }
    padding: 18
}
