import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import Zorvan.Widgets

// A link row: icon, 14, the title (weight 600) over the muted subtitle (line height 1.35, 4 between),
// 12, a chevron. The whole row is one button with a ripple of radius 16.
T.AbstractButton {
    id: control

    property string iconName
    property string title
    property string subtitle

    implicitWidth: Math.max(200, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    Layout.fillWidth: true
    padding: 12
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true

    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.description: subtitle
    Accessible.onPressAction: control.clicked()
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    background: Item {
        Ripple {
            anchors.fill: parent
            clipRadius: 16
            pressed: control.pressed
            anchor: control
            active: control.down || control.visualFocus || control.hovered
            color: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.1)
        }
        FocusRing {
            visible: control.visualFocus
            radius: 16
        }
    }

    contentItem: RowLayout {
        spacing: 0

        Icon {
            Layout.alignment: Qt.AlignVCenter
            name: control.iconName
            color: Theme.primary
        }
        Item {
            implicitWidth: 14
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4

            ZorvanLabel {
                objectName: "tileTitle"
                Layout.fillWidth: true
                text: control.title
                font.weight: Font.DemiBold
            }
            ZorvanLabel {
                objectName: "tileSubtitle"
                Layout.fillWidth: true
                text: control.subtitle
                color: Theme.onSurfaceVariant
                lineHeight: 1.35
            }
        }
        Item {
            implicitWidth: 12
        }
        Icon {
            Layout.alignment: Qt.AlignVCenter
            name: "chevron_right"
            color: Theme.onSurfaceVariant
        }
    }
}
