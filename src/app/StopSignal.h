#pragma once

namespace cs {

/// SIGTERM and SIGINT ask a run of the game to stop: the frame loops end at the next
/// frame, and the run ends as at any other end (the store closed, the trace flushed).
/// SDL is told to leave these signals alone, so no window layer turns them into a quit
/// the loop would not see.
class StopSignal {
public:
    /// Installs the handlers (once is enough; again is harmless).
    static void install();
    /// The signal that asked to stop, or 0.
    static int raised();
    /// The exit code for a run stopped by `signal` (128 + its number).
    static int exitCode(int signal) { return 128 + signal; }
};

} // namespace cs
