#pragma once

namespace zorvan {

// The look every window of the program shares: the Material style (light) as the base, Roboto with
// Noto for the remaining scripts, the Material Icons font for icons, and the accessible interface of
// the items (AccessibleItem). Call before the first QML engine is created.
class AppLook {
public:
    static void apply();
};

} // namespace zorvan
