import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Zorvan.Widgets

// A round icon button; its tooltip is also its accessible name.
T.Button {
    id: control

    property string iconName
    property string tooltip
    property color iconColor: Theme.onSurfaceVariant

    implicitWidth: 40
    implicitHeight: 40
    focusPolicy: Qt.StrongFocus

    Accessible.role: Accessible.Button
    Accessible.name: tooltip
    Accessible.onPressAction: control.clicked()
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    ToolTip.visible: hovered && tooltip.length > 0
    ToolTip.text: tooltip
    ToolTip.delay: 500

    contentItem: Icon {
        name: control.iconName
        color: control.enabled ? control.iconColor : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38)
    }

    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: Theme.onSurface
            opacity: control.down ? 0.12 : control.hovered ? 0.08 : 0
        }
        FocusRing {
            visible: control.visualFocus
            radius: width / 2 + 3
        }
    }
}
