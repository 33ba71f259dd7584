import QtQuick
import QtQuick.Layouts
import Zorvan.Widgets

// A page with the theme's title bar (#F6F2F8, no elevation, title at the start). A pushed page shows a
// back button; the router hands every page itself as `navigator`.
FocusScope {
    id: page

    property string title
    property bool showTitleBar: true
    property bool showBack: false
    property Navigator navigator
    default property alias content: body.data
    property alias actions: actionsRow.data
    // A page that can reload sets `refreshable` and handles `refreshRequested` (F5 / Ctrl+R from the
    // window, the refresh button, pulling a list down all end there).
    property bool refreshable: false

    signal backRequested
    signal refreshRequested

    Rectangle {
        anchors.fill: parent
        color: Theme.pageBackground
    }

    Rectangle {
        id: bar
        width: parent.width
        height: page.showTitleBar ? Theme.titleBarHeight : 0
        visible: page.showTitleBar
        color: Theme.titleBarBackground

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: page.showBack ? 4 : 16
            anchors.rightMargin: 8
            spacing: 4

            ZorvanIconButton {
                objectName: "backButton"
                visible: page.showBack
                iconName: "arrow_back"
                tooltip: "Назад"
                iconColor: Theme.onSurface
                onClicked: page.backRequested()
            }
            ZorvanLabel {
                objectName: "pageTitle"
                Layout.fillWidth: true
                Layout.leftMargin: page.showBack ? 8 : 0
                text: page.title
                font.pixelSize: 22
                elide: Text.ElideRight
                wrapMode: Text.NoWrap
                maximumLineCount: 1
                Accessible.role: Accessible.Heading
            }
            Row {
                id: actionsRow
                spacing: 4
            }
        }
    }

    Item {
        id: body
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }
}
