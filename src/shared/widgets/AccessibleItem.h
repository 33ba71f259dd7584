#pragma once

namespace zorvan {

// The accessible interface of every Qt Quick item that takes part in accessibility. Qt 6.4's own
// interface reports a disabled control as enabled (so a screen reader announces a button that does
// nothing, and its press action still clicks it), lists an action twice when QML handles it
// (`Accessible.onPressAction` on a button), and cannot report expanded or busy. This one builds on
// it and adds those (see AccessibleState).
class AccessibleItem {
public:
    // Makes every accessible item created from now on use this interface. Call before the first
    // window is built.
    static void install();
};

} // namespace zorvan
