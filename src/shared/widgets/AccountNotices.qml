import QtQuick
import Zorvan.Widgets

// Around the signed-in pages: shows its child unchanged; the device-limit notice and the support hint
// appear over it through the dialog and message hosts.
Item {
    id: root

    default property alias content: holder.data
    property ServiceHandle supportApi
    property SessionController sessionController
    property Navigator navigator

    AccountNoticesState {
        id: notices
        supportApi: root.supportApi
        sessionController: root.sessionController
        navigator: root.navigator
        platform: AppPlatform
    }

    // The first check waits for the first frame of the signed-in screens.
    Connections {
        target: root.Window.window
        enabled: !notices.firstFrameHandled
        function onFrameSwapped() { notices.firstFrameShown() }
    }

    Item {
        id: holder
        anchors.fill: parent
    }
}
