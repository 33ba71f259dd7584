import QtQuick
import QtQuick.Layouts
import QtQuick.Shapes
import Zorvan.Widgets

// The large block at the top of a screen: a diagonal gradient from the primary container (top left)
// to the highest surface container (bottom right), radius 28, 24 of inner space; badges, title,
// subtitle and actions aligned to the start.
Item {
    id: root

    property string title
    property string subtitle
    property list<Item> badges
    property list<Item> actions

    implicitWidth: column.implicitWidth + 48
    implicitHeight: column.implicitHeight + 48
    Layout.fillWidth: true

    SmoothShape {
        anchors.fill: parent

        ShapePath {
            readonly property real r: Theme.heroRadius
            readonly property real w: root.width
            readonly property real h: root.height
            strokeWidth: -1
            fillGradient: LinearGradient {
                x1: 0
                y1: 0
                x2: root.width
                y2: root.height
                GradientStop {
                    position: 0
                    color: Theme.primaryContainer
                }
                GradientStop {
                    position: 1
                    color: Theme.surfaceContainerHighest
                }
            }
            startX: r
            startY: 0
            PathLine { x: root.width - Theme.heroRadius; y: 0 }
            PathArc { x: root.width; y: Theme.heroRadius; radiusX: Theme.heroRadius; radiusY: Theme.heroRadius }
            PathLine { x: root.width; y: root.height - Theme.heroRadius }
            PathArc { x: root.width - Theme.heroRadius; y: root.height; radiusX: Theme.heroRadius; radiusY: Theme.heroRadius }
            PathLine { x: Theme.heroRadius; y: root.height }
            PathArc { x: 0; y: root.height - Theme.heroRadius; radiusX: Theme.heroRadius; radiusY: Theme.heroRadius }
            PathLine { x: 0; y: Theme.heroRadius }
            PathArc { x: Theme.heroRadius; y: 0; radiusX: Theme.heroRadius; radiusY: Theme.heroRadius }
        }
    }

    ColumnLayout {
        id: column
        x: 24
        y: 24
        width: root.width - 48
        spacing: 0

        Flow {
            objectName: "heroBadges"
            Layout.fillWidth: true
            visible: root.badges.length > 0
            spacing: 10
            data: root.badges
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
            objectName: "heroActions"
            Layout.fillWidth: true
            visible: root.actions.length > 0
            spacing: 12
            data: root.actions
        }
    }
}
