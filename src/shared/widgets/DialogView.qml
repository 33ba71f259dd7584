import QtQuick
import QtQuick.Layouts
import Zorvan.Widgets

// Draws the open dialog of the window's dialog host over a scrim. Escape or a click outside dismisses.
FocusScope {
    id: root

    required property QmlDialogHost host

    visible: host.open
    focus: host.open
    onVisibleChanged: if (visible) box.forceActiveFocus()

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.32)

        MouseArea {
            anchors.fill: parent
            onClicked: root.host.dismiss()
        }
    }

    Rectangle {
        id: box
        objectName: "dialog"
        anchors.centerIn: parent
        width: Math.min(root.width - 48, 560)
        height: column.implicitHeight + 48
        radius: 28
        color: Theme.surfaceContainerHigh
        focus: true
        Accessible.role: Accessible.Dialog
        Accessible.name: root.host.title
        Keys.onEscapePressed: root.host.dismiss()

        MouseArea {
            anchors.fill: parent
        }

        ColumnLayout {
            id: column
            x: 24
            y: 24
            width: parent.width - 48
            spacing: 16

            ZorvanLabel {
                objectName: "dialogTitle"
                Layout.fillWidth: true
                visible: text.length > 0
                text: root.host.title
                font.pixelSize: 24
            }
            ZorvanLabel {
                objectName: "dialogText"
                Layout.fillWidth: true
                visible: text.length > 0
                text: root.host.text
                color: Theme.onSurfaceVariant
                lineHeight: 1.4
            }
            Repeater {
                model: root.host.fields

                ZorvanTextField {
                    required property int index
                    required property var model
                    Layout.fillWidth: true
                    objectName: "dialogField" + index
                    label: model.label
                    hint: model.hint
                    text: model.text
                    maximumLength: model.maxLength > 0 ? model.maxLength : 32767
                    focus: index === 0
                    onTextChanged: root.host.fields.setText(index, text)
                }
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                spacing: 8

                Repeater {
                    model: root.host.buttons

                    ZorvanTextButton {
                        required property var model
                        objectName: "dialogButton_" + model.buttonId
                        text: model.label
                        textColor: model.destructive ? Theme.error : Theme.primary
                        onClicked: root.host.press(model.buttonId)
                    }
                }
            }
        }
    }
}
