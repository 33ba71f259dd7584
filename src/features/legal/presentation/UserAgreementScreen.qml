import QtQuick
import Zorvan.Widgets

ZorvanPage {
    objectName: "UserAgreementScreen"
}
