import QtQuick
import QtQuick.Layouts
import QtQuick.Controls
import QtQuick.Templates as T
import Zorvan.Widgets

// A multi-line text input in the look of ZorvanTextField: between `minimumLines` and `maximumLines`
// lines high, scrolling beyond. The label floats above the text; it is the accessible name. Tab and
// Shift+Tab move the focus on, as in every other field: a tab character has no use in these texts.
Rectangle {
    id: root

    property string label
    property alias text: area.text
    property int minimumLines: 3
    property int maximumLines: 4
    readonly property alias textArea: area
    readonly property real lineHeightPx: area.font.pixelSize * 1.4

    implicitHeight: Math.min(Math.max(area.contentHeight, lineHeightPx * minimumLines), lineHeightPx * maximumLines)
                    + area.topPadding + area.bottomPadding
    Layout.fillWidth: true
    radius: Theme.fieldRadius
    color: Theme.fieldFill
    border.width: area.activeFocus ? Theme.fieldFocusedBorderWidth : Theme.fieldBorderWidth
    border.color: area.activeFocus ? Theme.fieldFocusedBorder : Theme.fieldBorder

    Text {
        x: 16
        y: 7
        text: root.label
        color: area.activeFocus ? Theme.fieldFocusedBorder : Theme.onSurfaceVariant
        font.family: Theme.fontFamily
        font.pixelSize: 12
        Accessible.ignored: true
    }

    ScrollView {
        anchors.fill: parent
        contentWidth: availableWidth

        T.TextArea {
            id: area
            objectName: root.objectName + "Input"
            width: parent.width
            leftPadding: 16
            rightPadding: 16
            topPadding: 26
            bottomPadding: 8
            wrapMode: TextEdit.Wrap
            color: Theme.onSurface
            selectionColor: Theme.primaryContainer
            selectedTextColor: Theme.onPrimaryContainer
            font.family: Theme.fontFamily
            font.pixelSize: 16
            selectByMouse: true
            background: null
            Accessible.role: Accessible.EditableText
            Accessible.name: root.label
            Accessible.multiLine: true
            Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
            Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
        }
    }
}
