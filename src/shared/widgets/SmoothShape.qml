import QtQuick
import QtQuick.Shapes

// A Shape with smooth edges: drawn into a texture at twice its size and scaled down, four samples a
// pixel. Multisampling gives the same edges, but a software renderer (Mesa's llvmpipe) compiles a
// second set of shaders for it, which cost about 100 ms of the first frame.
Shape {
    antialiasing: true
    layer.enabled: true
    layer.smooth: true
    layer.textureSize: Qt.size(Math.ceil(width * 2 * Screen.devicePixelRatio),
                               Math.ceil(height * 2 * Screen.devicePixelRatio))
}
