import QtQuick
import Zorvan.Widgets
import Zorvan.App

// The page of a route whose screen is not in the program yet, titled with the route's path.
ZorvanPage {
    id: page
    objectName: "placeholderPage"

    property bool routeMissing: false

    ZorvanLabel {
        anchors.centerIn: parent
        visible: page.routeMissing
        text: "Страница не найдена"
        color: Theme.onSurfaceVariant
    }
}
