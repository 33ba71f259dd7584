import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Zorvan.Widgets

// An on/off switch with its text as accessible name; the accessibility actions toggle it as a click
// would (and emit `toggled`).
Switch {
    id: control

    Material.accent: Theme.primary
    font.family: Theme.fontFamily
    font.pixelSize: 14
    focusPolicy: Qt.StrongFocus

    Accessible.role: Accessible.CheckBox
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onToggleAction: {
        control.toggle();
        control.toggled();
    }
    Accessible.onPressAction: {
        control.toggle();
        control.toggled();
    }
}
