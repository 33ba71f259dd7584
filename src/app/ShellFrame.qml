import QtQuick
import Zorvan.Widgets
import Zorvan.App

// The frame of every signed-in page: the account notices around the navigation shell around the page.
AccountNotices {
    id: frame

    readonly property Item contentArea: shell.contentArea

    navigator: AppServices.router
    supportApi: AppServices.supportApi
    sessionController: AppServices.sessionController

    AppShell {
        id: shell
        anchors.fill: parent
        navigator: frame.navigator
    }
}
