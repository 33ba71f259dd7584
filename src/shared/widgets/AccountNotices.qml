import QtQuick
import Zorvan.Widgets

// Around the signed-in pages: the account's notices over the content. For now it only shows its child.
Item {
    id: root

    default property alias content: holder.data
    property QtObject supportApi
    property SessionController sessionController

    Item {
        id: holder
        anchors.fill: parent
    }
}
