#pragma once

namespace zorvan {

// The look every window of the program shares: the Material style (light) as the base, Roboto with
// Noto for the remaining scripts, and the Material Icons font for icons. Call before the first QML
// engine is created.
class AppLook {
public:
    static void apply();
};

} // namespace zorvan
