import QtQuick
import Zorvan.Widgets

ZorvanPage {
    objectName: "loginScreen"
    title: "Вход"

    property QtObject authApi
    property QtObject sessionController
}
