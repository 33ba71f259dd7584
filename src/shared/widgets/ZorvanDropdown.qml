import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zorvan.Widgets

// A choice among fixed entries, drawn like a text input (filled, radius 16, the 1.0/1.4 borders) with
// its label floating at the top and the chosen entry below it. `model` is a list of texts or a model
// with a `textRole`; `activated(index)` tells a choice. The label is the accessible name.
ComboBox {
    id: control

    property string label

    implicitWidth: 280
    implicitHeight: 56
    Layout.fillWidth: true
    leftPadding: 16
    rightPadding: 40
    topPadding: 26
    bottomPadding: 8
    font.family: Theme.fontFamily
    font.pixelSize: 16
    focusPolicy: Qt.StrongFocus

    Accessible.role: Accessible.ComboBox
    Accessible.name: label
    Accessible.description: displayText
    Accessible.onPressAction: control.popup.open()

    // The style's entries cannot be chosen through the accessibility press action: these can, and
    // say which one is chosen.
    delegate: MenuItem {
        required property int index

        objectName: "dropdownEntry"
        width: ListView.view ? ListView.view.width : implicitWidth
        text: control.textAt(index)
        font: control.font
        highlighted: control.highlightedIndex === index
        hoverEnabled: control.hoverEnabled
        Accessible.name: text
        Accessible.selected: control.currentIndex === index
        Accessible.onPressAction: clicked()
    }

    // The style's list surface without its shader shadow (see ZorvanShadow).
    popup.background: Rectangle {
        radius: 4
        color: Theme.surfaceContainer

        ZorvanShadow {
            anchors.fill: parent
            z: -1
            radius: parent.radius
        }
    }

    contentItem: Text {
        text: control.displayText
        font: control.font
        color: control.enabled ? Theme.onSurface : Theme.onSurfaceVariant
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        Accessible.ignored: true
    }

    indicator: Icon {
        x: control.width - width - 12
        y: (control.height - height) / 2
        name: "arrow_drop_down"
        size: 24
        color: Theme.onSurfaceVariant
    }

    background: Rectangle {
        radius: Theme.fieldRadius
        color: Theme.fieldFill
        border.width: control.activeFocus ? Theme.fieldFocusedBorderWidth : Theme.fieldBorderWidth
        border.color: control.activeFocus ? Theme.fieldFocusedBorder : Theme.fieldBorder

        Text {
            x: control.leftPadding
            y: 7
            text: control.label
            color: control.activeFocus ? Theme.fieldFocusedBorder : Theme.onSurfaceVariant
            font.family: Theme.fontFamily
            font.pixelSize: 12
            Accessible.ignored: true
        }
    }
}
