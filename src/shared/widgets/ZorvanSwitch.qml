import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import Zorvan.Widgets

// An on/off switch that shows `checked` as it is bound and only asks for the change: a press (mouse,
// keyboard or the accessibility toggle and press actions) emits `changeRequested` with the other value,
// and the switch moves once its owner's value has changed. Its text is the accessible name; it is not
// drawn (the row beside it shows the title).
Switch {
    id: control

    signal changeRequested(bool value)

    checkable: false
    Material.accent: Theme.primary
    font.family: Theme.fontFamily
    font.pixelSize: 14
    focusPolicy: Qt.StrongFocus
    spacing: 0
    // The style's track and handle, with a shadow that every renderer draws (see ZorvanShadow).
    indicator: Item {
        x: control.text ? (control.mirrored ? control.width - width - control.rightPadding : control.leftPadding)
                        : control.leftPadding + (control.availableWidth - width) / 2
        y: control.topPadding + (control.availableHeight - height) / 2
        implicitWidth: 38
        implicitHeight: 32

        Rectangle {
            width: parent.width
            height: 14
            radius: height / 2
            y: (parent.height - height) / 2
            color: !control.enabled ? control.Material.switchDisabledTrackColor
                   : control.checked ? control.Material.switchCheckedTrackColor
                   : control.Material.switchUncheckedTrackColor
        }

        Rectangle {
            id: handle

            x: Math.max(0, Math.min(parent.width - width, control.visualPosition * parent.width - width / 2))
            y: (parent.height - height) / 2
            width: 20
            height: 20
            radius: width / 2
            color: !control.enabled ? control.Material.switchDisabledHandleColor
                   : control.checked ? control.Material.switchCheckedHandleColor
                   : control.Material.switchUncheckedHandleColor

            Behavior on x {
                enabled: !control.pressed
                SmoothedAnimation {
                    duration: 300
                }
            }

            ZorvanShadow {
                anchors.fill: parent
                z: -1
                radius: parent.radius
                strength: 0.05
            }
        }

        Ripple {
            x: handle.x + handle.width / 2 - width / 2
            y: handle.y + handle.height / 2 - height / 2
            width: 28
            height: 28
            pressed: control.pressed
            active: enabled && (control.down || control.visualFocus || control.hovered)
            color: control.checked ? control.Material.highlightedRippleColor : control.Material.rippleColor
        }
    }
    // Holds the place of the indicator, which is drawn over the content's left padding.
    contentItem: Item {
        implicitWidth: control.indicator ? control.indicator.implicitWidth : 0
        implicitHeight: control.indicator ? control.indicator.implicitHeight : 0
    }

    onClicked: control.changeRequested(!control.checked)

    Accessible.role: Accessible.CheckBox
    // Switch reports itself as a push button once accessibility is on; a check box says on/off.
    AccessibleState.role: Accessible.CheckBox
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onToggleAction: control.changeRequested(!control.checked)
    Accessible.onPressAction: control.changeRequested(!control.checked)
}
