import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Zorvan.Widgets

// The filled button: the full available width, 52 high, radius 18. While `busy` it shows an 18 x 18
// progress circle instead of its label. A destructive action fills it with the error colour.
T.Button {
    id: control

    property bool busy: false
    property string iconName
    property color fillColor: Theme.primary
    property color labelColor: Theme.onPrimary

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
            visible: !control.busy

            Icon {
                visible: control.iconName.length > 0
                name: control.iconName
                size: 18
                color: label.color
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                id: label
                text: control.text
                font: control.font
                color: control.enabled ? control.labelColor : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38)
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        ProgressCircle {
            anchors.centerIn: parent
            visible: control.busy
            size: 18
            lineWidth: 2
            color: control.enabled ? control.labelColor : Theme.onSurfaceVariant
        }
    }

    background: Rectangle {
        radius: Theme.buttonRadius
        color: control.enabled ? control.fillColor : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.12)

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: control.labelColor
            opacity: control.down ? 0.16 : control.hovered ? 0.08 : 0
        }
        FocusRing {
            visible: control.visualFocus
            radius: parent.radius
        }
    }
}
