#pragma once

#include <string>

namespace cs {

/// Where the game keeps its files: the override if given, else $XDG_DATA_HOME/curbside,
/// else ~/.local/share/curbside.
class DataDirectory {
public:
    static std::string resolve(const std::string& overrideDir);
    /// Creates the directory (private, 0700) and its parents; an existing directory is left
    /// as it is. False with a message on failure.
    static bool ensure(const std::string& dir, std::string& error);
};

} // namespace cs
