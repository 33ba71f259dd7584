import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Zorvan.Widgets

// A text input: filled white at 55 %, radius 16, a 1.0 border (#D8D0DE) that becomes 1.4 in the seed
// colour while focused. The label floats to the top once the field has focus or text; the hint shows
// while it is focused and empty. The label is the accessible name. The page draws an error under the
// field itself; `errorText` ties it to the field for assistive tools (its description, and the field
// marked invalid).
T.TextField {
    id: control

    property string label
    property string hint
    property string errorText
    readonly property bool floating: activeFocus || text.length > 0

    implicitWidth: 280
    implicitHeight: 56
    Layout.fillWidth: true
    leftPadding: 16
    rightPadding: 16
    topPadding: label.length > 0 ? 26 : 16
    bottomPadding: label.length > 0 ? 8 : 16
    verticalAlignment: TextInput.AlignVCenter
    color: Theme.onSurface
    selectionColor: Theme.primaryContainer
    selectedTextColor: Theme.onPrimaryContainer
    placeholderTextColor: Theme.onSurfaceVariant
    font.family: Theme.fontFamily
    font.pixelSize: 16
    selectByMouse: true

    Accessible.role: Accessible.EditableText
    Accessible.name: label
    Accessible.description: errorText.length > 0 ? errorText : hint
    AccessibleState.invalid: errorText.length > 0

    background: Rectangle {
        radius: Theme.fieldRadius
        color: Theme.fieldFill
        border.width: control.activeFocus ? Theme.fieldFocusedBorderWidth : Theme.fieldBorderWidth
        border.color: control.activeFocus ? Theme.fieldFocusedBorder : Theme.fieldBorder

        Text {
            x: control.leftPadding
            y: control.floating ? 7 : (parent.height - height) / 2
            text: control.label
            visible: control.label.length > 0
            color: control.activeFocus ? Theme.fieldFocusedBorder : Theme.onSurfaceVariant
            font.family: Theme.fontFamily
            font.pixelSize: control.floating ? 12 : 16
            Accessible.ignored: true
        }
        Text {
            x: control.leftPadding
            y: control.topPadding + (control.height - control.topPadding - control.bottomPadding - height) / 2
            width: parent.width - control.leftPadding - control.rightPadding
            text: control.hint
            visible: control.text.length === 0 && (control.activeFocus || control.label.length === 0)
            color: Theme.onSurfaceVariant
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: 16
            Accessible.ignored: true
        }
    }
}
