#pragma once

#include <functional>

namespace cs {

/// Calls a frame function with the real seconds since the last call until it returns false.
/// On the desktop it loops here, sleeping out the rest of each frame when `minFrame` (seconds)
/// is above zero; in a browser each frame runs on the page's animation frame and this call
/// never returns (the page keeps going after it).
class FrameLoop {
public:
    static void run(std::function<bool(double)> frame, double minFrame);
};

} // namespace cs
