import QtQuick

// A soft shadow around a raised surface (a menu, a switch's handle), drawn as three translucent
// rounded rectangles that reach out a pixel further each and sit a pixel low. The style draws its
// elevation through a shader layer, which costs a render pass per surface and which Qt Quick's
// software renderer cannot draw at all (the surface vanished with it). Fill the surface with it and
// put it under the surface's content (z below 0).
Item {
    id: shadow

    property real radius
    // How dark the outermost ring is; the inner ones add up.
    property real strength: 0.06

    Repeater {
        model: 3

        Rectangle {
            required property int index
            readonly property int reach: 3 - index

            x: -reach
            y: -reach + 1
            width: shadow.width + 2 * reach
            height: shadow.height + 2 * reach
            radius: shadow.radius + reach
            color: Qt.rgba(0, 0, 0, shadow.strength)
        }
    }
}
