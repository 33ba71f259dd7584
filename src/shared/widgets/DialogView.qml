import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zorvan.Widgets

// Draws the open dialog of the window's dialog host over a scrim. Escape or a click outside dismisses.
FocusScope {
    id: root

    required property QmlDialogHost host

    visible: host.open
    focus: host.open
    onVisibleChanged: if (visible) box.forceActiveFocus()

    // Tab stays inside the dialog; closing it gives the focus back to the control that opened it.
    FocusTrap {
        scope: box
        active: root.host.open
    }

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
            // A long text scrolls; the title and the buttons stay in view.
            Flickable {
                id: textScroll
                objectName: "dialogTextScroll"
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(dialogText.implicitHeight, Math.max(120, root.height - 320))
                visible: dialogText.text.length > 0
                contentWidth: width
                contentHeight: dialogText.implicitHeight
                interactive: contentHeight > height
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                ScrollBar.vertical: ScrollBar {
                    policy: textScroll.interactive ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                }

                ZorvanLabel {
                    id: dialogText
                    objectName: "dialogText"
                    width: textScroll.width - (textScroll.interactive ? 12 : 0)
                    text: root.host.text
                    color: Theme.onSurfaceVariant
                    lineHeight: 1.4
                }
            }
            Repeater {
                model: root.host.fields

                ColumnLayout {
                    id: fieldBox
                    required property int index
                    required property var model
                    readonly property bool choice: model.input === DialogFieldModel.ChoiceInput
                    Layout.fillWidth: true
                    spacing: 4

                    ZorvanTextField {
                        objectName: "dialogField" + fieldBox.index
                        visible: !fieldBox.choice
                        label: fieldBox.model.label
                        hint: fieldBox.model.hint
                        text: fieldBox.model.text
                        errorText: fieldBox.model.error
                        maximumLength: fieldBox.model.maxLength > 0 ? fieldBox.model.maxLength : 32767
                        focus: fieldBox.index === 0 && !fieldBox.choice
                        onTextChanged: root.host.fields.setText(fieldBox.index, text)
                    }
                    // The drop-down list, and the menu controls under it, is compiled only when a
                    // dialog asks for a choice: this view is built with the window.
                    Loader {
                        Layout.fillWidth: true
                        active: fieldBox.choice
                        visible: active
                        source: "ZorvanDropdown.qml"
                        onLoaded: {
                            item.objectName = Qt.binding(() => "dialogChoice" + fieldBox.index);
                            item.label = Qt.binding(() => fieldBox.model.label);
                            item.model = Qt.binding(() => fieldBox.choice ? fieldBox.model.choices : []);
                            item.currentIndex = Qt.binding(() => fieldBox.model.choiceIndex);
                            item.activated.connect(index => root.host.fields.choose(fieldBox.index, index));
                        }
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        Layout.leftMargin: 16
                        Layout.rightMargin: 16
                        visible: fieldBox.model.error.length > 0 || fieldBox.model.showCounter

                        ZorvanLabel {
                            objectName: "dialogFieldError" + fieldBox.index
                            Layout.fillWidth: true
                            text: fieldBox.model.error
                            color: Theme.error
                            font.pixelSize: 12
                        }
                        ZorvanLabel {
                            objectName: "dialogFieldCounter" + fieldBox.index
                            visible: fieldBox.model.showCounter
                            text: fieldBox.model.counter
                            color: Theme.onSurfaceVariant
                            font.pixelSize: 12
                        }
                    }
                }
            }
            ZorvanLabel {
                objectName: "dialogNote"
                Layout.fillWidth: true
                visible: text.length > 0
                text: root.host.note
                color: Theme.onSurfaceVariant
                lineHeight: 1.4
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                spacing: 8

                Repeater {
                    model: root.host.buttons

                    // Each button in the kind its dialog asks for: a text button, or a filled one
                    // (in the error colour for a destructive action).
                    Loader {
                        id: slot
                        required property string buttonId
                        required property string label
                        required property bool primary
                        required property bool destructive
                        sourceComponent: primary || destructive ? filledButton : textButton

                        Component {
                            id: textButton
                            ZorvanTextButton {
                                objectName: "dialogButton_" + slot.buttonId
                                text: slot.label
                                enabled: !root.host.acting
                                onClicked: root.host.press(slot.buttonId)
                            }
                        }
                        Component {
                            id: filledButton
                            ZorvanButton {
                                objectName: "dialogButton_" + slot.buttonId
                                text: slot.label
                                fillColor: slot.destructive ? Theme.error : Theme.primary
                                labelColor: slot.destructive ? Theme.onError : Theme.onPrimary
                                enabled: !root.host.acting
                                onClicked: root.host.press(slot.buttonId)
                            }
                        }
                    }
                }
            }
        }
    }
}
