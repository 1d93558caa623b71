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

/// One running game per data directory: a lock on the directory itself (so it needs no file
/// of its own and holds on a read-only disk), which the system lets go when the process
/// ends however it ends. Reading the progress does not take it.
class DataDirectoryLock {
public:
    enum class Result { Held, InUse, Failed };

    DataDirectoryLock() = default;
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;
    ~DataDirectoryLock() { release(); }

    /// Takes the lock without waiting: InUse when another game holds it; Failed (with a
    /// message) when the directory cannot be opened.
    Result take(const std::string& dir, std::string& error);
    bool held() const { return fd_ >= 0; }
    void release();

private:
    int fd_ = -1;
};

} // namespace cs
