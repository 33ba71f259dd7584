import QtQuick
import QtQuick.Layouts
import Zorvan.Widgets
import Zorvan.App

// Shown while the stored sign-in is being checked: the logo, a progress circle and "Загрузка...".
ZorvanPage {
    objectName: "splashScreen"
    showTitleBar: false

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(320, parent.width)
        spacing: 0

        Image {
            objectName: "splashLogo"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredHeight: 160
            Layout.preferredWidth: implicitHeight > 0 ? 160 * implicitWidth / implicitHeight : 160
            source: Theme.logo
            fillMode: Image.PreserveAspectFit
            smooth: true
            Accessible.role: Accessible.Graphic
            Accessible.name: "Zorvan"
        }
        Item {
            implicitHeight: 24
        }
        ProgressCircle {
            Layout.alignment: Qt.AlignHCenter
        }
        Item {
            implicitHeight: 16
        }
        ZorvanLabel {
            objectName: "splashText"
            Layout.alignment: Qt.AlignHCenter
            text: "Загрузка..."
            font.pixelSize: 16
            font.weight: Font.Medium
        }
    }
}
