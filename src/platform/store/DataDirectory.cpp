/*
 * Chooses the directory for the player's data, creates it when absent, and holds an exclusive lock
 * on it so that two running games do not share it. The lock is taken on the directory itself, so
 * the directory must exist before take is called. Failures come back as a result with a message,
 * not as exceptions from the status checks.
 */
#include "platform/store/DataDirectory.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace cs {

std::string DataDirectory::resolve(const std::string& overrideDir) {
    if (!overrideDir.empty()) {
        return overrideDir;
    }
    // Only an absolute path is accepted: a value such as "data" is passed over and HOME is tried
    // next.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
        return std::string(xdg) + "/curbside";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::string(home) + "/.local/share/curbside";
    }
    return ".curbside";
}

bool DataDirectory::ensure(const std::string& dir, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (dir.empty()) {
        error = "the data directory must not be empty";
        return false;
    }
    const fs::file_status status = fs::status(dir, ec);
    if (fs::is_directory(status)) {
        return true; // its mode is the owner's business
    }
    // A missing directory is the one error that leads on to creating it.
    if (ec && ec != std::errc::no_such_file_or_directory) {
        // A link loop, a folder on the way that cannot be searched...
        error = "cannot use data directory " + dir + ": " + ec.message();
        return false;
    }
    ec.clear();
    // Parents are made separately with ordinary permissions; a bare name such as ".curbside" has
    // no parent, so that step is skipped.
    const fs::path parent = fs::path(dir).lexically_normal().parent_path();
    if (!parent.empty()) {
        fs::create_directories(parent, ec);
    }
    // The progress is the player's own: the directory the game makes is private, whatever
    // the umask.
    if (!ec) {
        if (::mkdir(dir.c_str(), 0700) == 0) {
            if (::chmod(dir.c_str(), 0700) != 0) {
                ec = std::error_code(errno, std::generic_category());
            }
        } else if (errno != EEXIST) {
            // EEXIST is let through because something else may have made the path since the first
            // check; the test below then tells a directory from a file.
            ec = std::error_code(errno, std::generic_category());
        }
    }
    if (ec || !fs::is_directory(dir, ec)) {
        error = "cannot create data directory " + dir + ": " +
                (ec ? ec.message() : std::string("not a directory"));
        return false;
    }
    return true;
}

DataDirectoryLock::Result DataDirectoryLock::take(const std::string& dir, std::string& error) {
    // An earlier lock is dropped first, because flock treats a second open of the same directory
    // as a rival even within one process.
    release();
#if defined(__EMSCRIPTEN__)
    static_cast<void>(dir);
    static_cast<void>(error);
    fd_ = 0; // one page, one game
    return Result::Held;
#else
    // Close-on-exec matters here: a started program that inherited the descriptor would keep the
    // lock after the game had ended.
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open data directory " + dir + ": " + std::strerror(errno);
        return Result::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // The reason is saved because close may overwrite errno.
        const int why = errno;
        ::close(fd);
        if (why == EWOULDBLOCK) {
            // InUse leaves error untouched, so callers must go by the result.
            return Result::InUse;
        }
        error = "cannot lock data directory " + dir + ": " + std::strerror(why);
        return Result::Failed;
    }
    fd_ = fd;
    return Result::Held;
#endif
}

void DataDirectoryLock::release() {
#if !defined(__EMSCRIPTEN__)
    if (fd_ >= 0) {
        ::close(fd_); // the lock goes with the descriptor
    }
#endif
    fd_ = -1;
}

} // namespace cs
