import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Zorvan.Widgets

// The filled round send button of the reply field: a send icon, or an 18 x 18 progress circle while
// `busy`. Its tooltip "Отправить" is its accessible name.
T.Button {
    id: control

    property bool busy: false

    implicitWidth: 52
    implicitHeight: 52
    focusPolicy: Qt.StrongFocus

    Accessible.role: Accessible.Button
    Accessible.name: "Отправить"
    AccessibleState.busy: busy
    Accessible.onPressAction: control.clicked()
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    ToolTip.visible: hovered
    ToolTip.text: "Отправить"
    ToolTip.delay: 500

    contentItem: Item {
        Icon {
            anchors.centerIn: parent
            visible: !control.busy
            name: "send"
            color: control.enabled ? Theme.onPrimary : Theme.onSurfaceVariant
        }
        ProgressCircle {
            anchors.centerIn: parent
            visible: control.busy
            size: 18
            lineWidth: 2
            color: Theme.onSurfaceVariant
        }
    }

    background: Rectangle {
        radius: 18
        color: control.enabled ? Theme.primary : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.12)

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Theme.onPrimary
            opacity: control.down ? 0.16 : control.hovered ? 0.08 : 0
        }
        FocusRing {
            visible: control.visualFocus
            radius: parent.radius
        }
    }
}
