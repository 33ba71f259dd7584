import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Zorvan.Widgets

// The outlined button: the full available width, 52 high, radius 18, optional icon or busy circle.
// While `busy` the circle stands in for the icon, or for icon and label with `busyReplacesText`.
T.Button {
    id: control

    property bool busy: false
    property bool busyReplacesText: false
    property string iconName
    // The colour of text, icon and press overlay (the error colour for a destructive action).
    property color accentColor: Theme.primary

    implicitWidth: Math.max(64, contentItem.implicitWidth + leftPadding + rightPadding)
    implicitHeight: Theme.buttonHeight
    Layout.fillWidth: true
    Layout.minimumHeight: Theme.buttonHeight
    leftPadding: 24
    rightPadding: 24
    focusPolicy: Qt.StrongFocus
    font.family: Theme.fontFamily
    font.pixelSize: 14
    font.weight: Font.Medium
    // The text as written: the older Material style would put button texts in capitals.
    font.capitalization: Font.MixedCase

    Accessible.role: Accessible.Button
    // The name stays the label while the busy circle stands in for it.
    Accessible.name: text
    AccessibleState.busy: busy
    Accessible.onPressAction: control.clicked()
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight

        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8

            Item {
                width: 18
                height: 18
                visible: control.iconName.length > 0 || control.busy
                anchors.verticalCenter: parent.verticalCenter

                Icon {
                    anchors.centerIn: parent
                    visible: !control.busy
                    name: control.iconName
                    size: 18
                    color: label.color
                }
                ProgressCircle {
                    anchors.centerIn: parent
                    visible: control.busy
                    size: 18
                    lineWidth: 2
                }
            }
            Text {
                id: label
                visible: !(control.busy && control.busyReplacesText)
                text: control.text
                font: control.font
                color: control.enabled ? control.accentColor : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38)
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    background: Rectangle {
        radius: Theme.buttonRadius
        color: "transparent"
        border.width: 1
        border.color: control.enabled ? Theme.outline : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.12)

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: control.accentColor
            opacity: control.down ? 0.12 : control.hovered ? 0.08 : 0
        }
        FocusRing {
            visible: control.visualFocus
            radius: parent.radius
        }
    }
}
