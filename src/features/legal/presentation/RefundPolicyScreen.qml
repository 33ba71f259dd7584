import QtQuick
import Zorvan.Widgets

ZorvanPage {
    objectName: "RefundPolicyScreen"
}
