import QtQuick
import QtQuick.Layouts
import Zorvan.Widgets
import Zorvan.App

// The navigation shell: five destinations in a side rail (window width 900 or more, with a vertical
// divider) or in a bottom bar (narrower); the current page fills `contentArea`.
Item {
    id: shell

    property Navigator navigator
    readonly property Item contentArea: content
    readonly property bool rail: shellState.usesRail(Window.width > 0 ? Window.width : width)

    AppShellState {
        id: shellState
        navigator: shell.navigator
    }

    Rectangle {
        id: railPane
        objectName: "navigationRail"
        visible: shell.rail
        width: visible ? Math.max(80, railColumn.implicitWidth + 16) : 0
        height: parent.height
        color: Theme.pageBackground

        Column {
            id: railColumn
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 12

            Column {
                objectName: "railHeader"
                topPadding: 12
                bottomPadding: 12
                spacing: 10
                anchors.horizontalCenter: parent.horizontalCenter

                Image {
                    objectName: "railLogo"
                    anchors.horizontalCenter: parent.horizontalCenter
                    // The app's own mark (its icon), 28 high, decoded at the size it is drawn (times the
                    // screen's pixel ratio) from the 64-pixel rendering, so no mipmaps are built.
                    source: "images/app-icon-64.png"
                    height: 28
                    width: 28
                    sourceSize.width: 28
                    sourceSize.height: 28
                    fillMode: Image.PreserveAspectFit
                    smooth: true
                    Accessible.ignored: true
                }
                ZorvanLabel {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Zorvan"
                    font.weight: Font.Bold
                    font.pixelSize: 16
                }
            }

            Repeater {
                model: shellState.destinations

                NavigationItem {
                    required property int index
                    required property var model
                    objectName: "railItem" + index
                    anchors.horizontalCenter: parent.horizontalCenter
                    iconPath: model.icon
                    selectedIconPath: model.selectedIcon
                    selectedCutoutPath: model.selectedCutout
                    label: model.label
                    selected: index === shellState.currentIndex
                    onClicked: shellState._onDestinationSelected(index)
                }
            }
        }
    }

    Rectangle {
        id: divider
        visible: shell.rail
        x: railPane.width
        width: visible ? 1 : 0
        height: parent.height
        color: Theme.outlineVariant
    }

    Item {
        id: content
        objectName: "shellContent"
        anchors.left: divider.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: bottomBar.top
        clip: true
    }

    Rectangle {
        id: bottomBar
        objectName: "navigationBar"
        visible: !shell.rail
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: visible ? 80 : 0
        color: Theme.navigationBackground

        RowLayout {
            anchors.fill: parent
            spacing: 0

            Repeater {
                model: shellState.destinations

                NavigationItem {
                    required property int index
                    required property var model
                    objectName: "barItem" + index
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    iconPath: model.icon
                    selectedIconPath: model.selectedIcon
                    selectedCutoutPath: model.selectedCutout
                    label: model.label
                    selected: index === shellState.currentIndex
                    indicatorColor: Theme.navigationIndicator
                    indicatorWidth: 64
                    labelWeight: Theme.navigationLabelWeight
                    onClicked: shellState._onDestinationSelected(index)
                }
            }
        }
    }
}
