import QtQuick
import QtQuick.Layouts
import Zorvan.Widgets

// A card with 18 of inner space: the icon, 14, then the title (17, 600), 6, the description (line
// height 1.4), 12 and a text button with the two-way arrows icon that runs the action.
ZorvanCard {
    id: root

    property string title
    property string description
    property string iconName
    property string actionLabel

    signal actionTriggered

    padding: 18

    RowLayout {
        Layout.fillWidth: true
        spacing: 14

        Icon {
            Layout.alignment: Qt.AlignTop
            name: root.iconName
            color: Theme.primary
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 0

            ZorvanLabel {
                Layout.fillWidth: true
                text: root.title
                font.pixelSize: 17
                font.weight: Font.DemiBold
            }
            Item {
                implicitHeight: 6
            }
            ZorvanLabel {
                Layout.fillWidth: true
                text: root.description
                lineHeight: 1.4
            }
            Item {
                implicitHeight: 12
            }
            ZorvanTextButton {
                objectName: "modeAction"
                leftPadding: 0
                iconName: "swap_horiz"
                text: root.actionLabel
                onClicked: root.actionTriggered()
            }
        }
    }
}
