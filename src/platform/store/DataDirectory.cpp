/*
 * Picks the directory for the game's files and creates it when it is missing. Resolving only
 * builds a path from the override and the environment; nothing on disk is touched until ensure is
 * called with the result.
 */
#include "platform/store/DataDirectory.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>

namespace cs {

std::string DataDirectory::resolve(const std::string& overrideDir) {
    if (!overrideDir.empty()) {
        return overrideDir;
    }
    // A relative XDG_DATA_HOME is ignored and the search goes on to HOME.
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
    if (fs::is_directory(dir, ec)) {
        return true; // its mode is the owner's business
    }
    // The probe above may leave "not found" in ec. For a bare name such as ".curbside" the parent
    // is empty, so no later call would reset it and the mkdir would be skipped.
    ec.clear();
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
            // EEXIST passes here because the check below tells a directory made meanwhile from a
            // plain file.
            ec = std::error_code(errno, std::generic_category());
        }
    }
    if (ec || !fs::is_directory(dir)) {
        error = "cannot create data directory " + dir + ": " +
                (ec ? ec.message() : std::string("not a directory"));
        return false;
    }
    return true;
}

} // namespace cs
