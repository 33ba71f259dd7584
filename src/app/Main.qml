import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Zorvan.Widgets
import Zorvan.App

// The app root: one window, the theme, the two banners around whatever page the router shows, and
// the hosts of bottom messages and dialogs.
ApplicationWindow {
    id: window

    title: "Zorvan"
    width: 1100
    height: 760
    minimumWidth: 360
    minimumHeight: 520
    // Shown by the program once the stored sign-in is checked (see main.cpp).
    visible: false
    color: Theme.pageBackground
    font.family: Theme.fontFamily
    Material.theme: Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.primary
    Material.background: Theme.pageBackground
    Material.foreground: Theme.onSurface

    Component.onCompleted: AppServices.startSessionRestore()

    DesktopPreviewBanner {
        anchors.fill: parent

        AppUpdateBanner {
            anchors.fill: parent
            platform: AppServices.platform

            RouterView {
                id: routerView
                objectName: "routerView"
                anchors.fill: parent
                router: AppServices.router
                services: AppServices
                shellComponent: Component {
                    ShellFrame {
                        navigator: AppServices.router
                        supportApi: AppServices.supportApi
                        sessionController: AppServices.sessionController
                    }
                }
            }
        }
    }

    BottomMessageView {
        anchors.fill: parent
        host: AppServices.messageHost
    }

    DialogView {
        anchors.fill: parent
        host: AppServices.dialogHost
    }

    Shortcut {
        sequence: "Ctrl+Q"
        context: Qt.ApplicationShortcut
        onActivated: AppServices.quit()
    }

    Shortcut {
        sequence: "Escape"
        enabled: AppServices.router.canPop && !AppServices.dialogHost.open
        onActivated: AppServices.router.pop()
    }
}
