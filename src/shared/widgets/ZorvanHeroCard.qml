import QtQuick
import QtQuick.Layouts
import Zorvan.Widgets

// The large block at the top of a screen: a diagonal gradient from the primary container (top left)
// to the highest surface container (bottom right), radius 28, 24 of inner space; badges, title,
// subtitle and actions aligned to the start.
Item {
    id: root

    property string title
    property string subtitle
    property alias badges: badgeFlow.children
    property alias actions: actionFlow.children

    implicitWidth: column.implicitWidth + 48
    implicitHeight: column.implicitHeight + 48
    Layout.fillWidth: true

    PaintedPath {
        anchors.fill: parent
        readonly property real r: Theme.heroRadius
        readonly property real w: root.width
        readonly property real h: root.height
        path: `M ${r} 0 H ${w - r} A ${r} ${r} 0 0 1 ${w} ${r} V ${h - r} A ${r} ${r} 0 0 1 ${w - r} ${h} `
              + `H ${r} A ${r} ${r} 0 0 1 0 ${h - r} V ${r} A ${r} ${r} 0 0 1 ${r} 0 Z`
        fillColor: Theme.primaryContainer
        gradientEndColor: Theme.surfaceContainerHighest
    }

    ColumnLayout {
        id: column
        x: 24
        y: 24
        width: root.width - 48
        spacing: 0

        Flow {
            id: badgeFlow
            objectName: "heroBadges"
            Layout.fillWidth: true
            visible: root.badges.length > 0
            spacing: 10
        }
        Item {
            visible: root.badges.length > 0
            implicitHeight: 18
        }
        ZorvanLabel {
            objectName: "heroTitle"
            Layout.fillWidth: true
            text: root.title
            font.pixelSize: 30
            font.weight: Font.Bold
        }
        Item {
            implicitHeight: 10
        }
        ZorvanLabel {
            objectName: "heroSubtitle"
            Layout.fillWidth: true
            text: root.subtitle
            font.pixelSize: 16
            lineHeight: 1.45
        }
        Item {
            visible: root.actions.length > 0
            implicitHeight: 20
        }
        Flow {
            id: actionFlow
            objectName: "heroActions"
            Layout.fillWidth: true
            visible: root.actions.length > 0
            spacing: 12
        }
    }
}
