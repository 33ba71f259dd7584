import QtQuick
import QtQuick.Layouts
import Zorvan.Widgets

// What a pullable list shows while it has nothing of its own to show: the progress circle of the
// first load, the failure with "Повторить", or the empty text. It lies inside the list (declare it as
// the list's child), so pulling the list down refreshes in each of these states too.
Item {
    id: root

    required property PageState screen
    required property Flickable list
    // None: an empty answer shows no text.
    property string emptyText
    // The parts' objectNames begin with it: listProgress, listError, listErrorText.
    property string names: "list"

    width: list.width
    height: Math.max(0, list.height - list.topMargin - list.bottomMargin)
    visible: screen.look !== PageState.Content

    ProgressCircle {
        objectName: root.names + "Progress"
        anchors.centerIn: parent
        visible: root.screen.look === PageState.Loading
    }

    ColumnLayout {
        objectName: root.names + "Error"
        anchors.centerIn: parent
        width: Math.min(420, parent.width - 48)
        visible: root.screen.look === PageState.Failed
        spacing: 14

        ZorvanLabel {
            objectName: root.names + "ErrorText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: root.screen.errorText
        }
        ZorvanButton {
            objectName: "retryButton"
            text: "Повторить"
            onClicked: root.screen.load()
        }
    }

    ZorvanLabel {
        objectName: "emptyText"
        anchors.centerIn: parent
        visible: root.screen.look === PageState.Empty && root.emptyText.length > 0
        text: root.emptyText
        color: Theme.onSurfaceVariant
    }
}
