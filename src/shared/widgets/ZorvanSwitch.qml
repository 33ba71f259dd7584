import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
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
    // Holds the place of the indicator, which the style draws over the content's left padding.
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
