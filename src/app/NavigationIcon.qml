import QtQuick
import QtQuick.Shapes
import Zorvan.Widgets

// A destination's icon from SVG path data on a 24 x 24 grid: the outline form, or when `filled` the
// filled form with its cut-out drawn in `cutoutColor` (the indicator's colour).
Item {
    id: root

    property string outlinePath
    property string filledPath
    property string cutoutPath
    property bool filled: false
    property color color
    property color cutoutColor

    implicitWidth: 24
    implicitHeight: 24
    Accessible.ignored: true

    SmoothShape {
        anchors.fill: parent

        ShapePath {
            strokeColor: root.color
            strokeWidth: 1.8
            fillColor: root.filled ? root.color : "transparent"
            fillRule: ShapePath.OddEvenFill
            joinStyle: ShapePath.RoundJoin
            capStyle: ShapePath.RoundCap

            PathSvg {
                path: root.filled ? root.filledPath : root.outlinePath
            }
        }
        // The cut-out is a shape of its own, shown with the filled form: on the OpenGL renderer a
        // path whose stroke starts empty or transparent is never drawn once it gets one.
        Shape {
            anchors.fill: parent
            visible: root.filled && root.cutoutPath !== ""
            antialiasing: true

            ShapePath {
                strokeColor: root.cutoutColor
                strokeWidth: 1.8
                fillColor: "transparent"
                capStyle: ShapePath.RoundCap

                PathSvg {
                    path: root.cutoutPath
                }
            }
        }
    }
}
