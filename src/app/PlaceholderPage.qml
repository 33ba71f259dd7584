import QtQuick
import Zorvan.Widgets
import Zorvan.App

// The page of a path that matches no route: "Страница не найдена", titled with the path.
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
