#pragma once

#include <string>

namespace cs {

/// SDL's video, image and font libraries, started once for the whole process. They are never
/// shut down: quitting SDL's video unloads the GL driver, whose own allocations the leak
/// checker would then report, and the process ends soon after anyway.
class SdlVideo {
public:
    /// Starts them on the first call; false with a message if that failed.
    static bool acquire(std::string& error);
};

} // namespace cs
