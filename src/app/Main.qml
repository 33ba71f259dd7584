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

    // main.cpp keeps the window hidden while a quick check of the stored sign-in runs, and has the
    // pages built only when it shows it: the splash page of a quick start is never built.
    property bool buildPages: true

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
                building: window.buildPages
                shellSource: "ShellFrame.qml"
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

    KeyboardShortcuts {
        id: shortcuts
        objectName: "keyboardShortcuts"
        view: routerView
        dialogs: AppServices.dialogHost
    }

    Shortcut {
        sequence: "Ctrl+Q"
        context: Qt.ApplicationShortcut
        onActivated: AppServices.quit()
    }

    Shortcut {
        sequences: ["Escape", "Alt+Left"]
        enabled: shortcuts.canGoBack
        onActivated: shortcuts.back()
    }

    Shortcut {
        sequences: ["Ctrl+?", "F1"]
        onActivated: shortcuts.showHelp()
    }

    Shortcut {
        sequences: ["F5", "Ctrl+R"]
        enabled: shortcuts.canRefresh
        onActivated: shortcuts.refresh()
    }

    Shortcut {
        sequence: "Ctrl+1"
        enabled: shortcuts.canSelectDestination
        onActivated: shortcuts.selectDestination(0)
    }

    Shortcut {
        sequence: "Ctrl+2"
        enabled: shortcuts.canSelectDestination
        onActivated: shortcuts.selectDestination(1)
    }

    Shortcut {
        sequence: "Ctrl+3"
        enabled: shortcuts.canSelectDestination
        onActivated: shortcuts.selectDestination(2)
    }

    Shortcut {
        sequence: "Ctrl+4"
        enabled: shortcuts.canSelectDestination
        onActivated: shortcuts.selectDestination(3)
    }

    Shortcut {
        sequence: "Ctrl+5"
        enabled: shortcuts.canSelectDestination
        onActivated: shortcuts.selectDestination(4)
    }
}
