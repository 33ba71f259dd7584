import QtQuick
import QtQuick.Layouts
import Zorvan.Widgets
import Zorvan.SplitTunnel

// Split tunnelling: on this edition only the explanation that choosing applications exists on Android.
ZorvanPage {
    id: page

    required property SplitTunnelController splitTunnelController
    required property ConnectionController connectionController

    objectName: "splitTunnelScreen"
    title: "Zorvan для приложений"

    SplitTunnelScreenState {
        id: screen
        splitTunnelController: page.splitTunnelController
        connectionController: page.connectionController
    }

    ZorvanLabel {
        objectName: "splitTunnelText"
        anchors.centerIn: parent
        width: Math.min(560, parent.width - 48)
        horizontalAlignment: Text.AlignHCenter
        text: "Выбор приложений для VPN доступен только на Android. В настольной версии эта функция пока не реализована."
        font.pixelSize: 16
        lineHeight: 1.4
    }
}
