/*
 * Shows or resets the stored progress from the command line. Both commands find the file through
 * progressPath and ask progressStored whether it is there before touching it; finding none is a
 * success with a message, while a path that cannot be examined exits with 1. Showing opens the
 * store read-only, and resetting moves the file aside under the data directory's lock, so the old
 * progress is kept.
 */
#include "app/ProgressCommand.h"

#include "game/ProgressRules.h"
#include "platform/store/DataDirectory.h"
#include "platform/store/SqliteStore.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace cs {

namespace {

// The data directory's progress file, or empty with a message when the directory given is
// something else.
std::string progressPath(const std::string& dataDirOverride) {
    namespace fs = std::filesystem;
    const std::string dir = DataDirectory::resolve(dataDirOverride);
    std::error_code ec;
    const fs::file_status status = fs::status(dir, ec);
    // A missing directory is no error: the path is still returned, and progressStored then reports
    // that nothing is there.
    if (ec && ec != std::errc::no_such_file_or_directory) {
        std::fprintf(stderr, "curbside: cannot use data directory %s: %s\n", dir.c_str(),
                     ec.message().c_str());
        return "";
    }
    // Both tests use the status already fetched, so they judge the same look at the disk.
    if (fs::exists(status) && !fs::is_directory(status)) {
        std::fprintf(stderr, "curbside: the data directory %s is not a directory\n", dir.c_str());
        return "";
    }
    return dir + "/progress.db";
}

// Whether a progress file is there; false with a message (and `failed`) when what is there
// cannot be asked.
bool progressStored(const std::string& path, bool& failed) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Does not follow a link, so a link whose target is gone still counts as something stored.
    const fs::file_status status = fs::symlink_status(path, ec);
    failed = ec && ec != std::errc::no_such_file_or_directory;
    if (failed) {
        std::fprintf(stderr, "curbside: cannot read %s: %s\n", path.c_str(), ec.message().c_str());
    }
    return !ec && fs::exists(status);
}

} // namespace

int ProgressCommand::show(const std::string& dataDirOverride) {
    const std::string path = progressPath(dataDirOverride);
    if (path.empty()) {
        return 1;
    }
    bool failed = false;
    if (!progressStored(path, failed)) {
        // False from progressStored means either nothing there or no way to tell; this flag
        // separates them, and the message for the second is already printed.
        if (failed) {
            return 1;
        }
        std::printf("no progress stored yet (%s)\n", path.c_str());
        return 0;
    }
    SqliteStore store;
    std::string error;
    if (!store.open(path, error, SqliteFile::Access::ReadOnly)) {
        std::fprintf(stderr, "curbside: %s\n", error.c_str());
        return 1;
    }
    std::printf("progress in %s\n", path.c_str());
    for (const auto& [key, stored] : store.storedEntries()) {
        std::string line = key + " = " + stored.describe(SIZE_MAX);
        // A key without a rule is printed just as stored. With one, settle gives the value the
        // game uses, and a reason when there is something to explain; an empty reason adds nothing
        // to the line.
        if (const ValueRule* rule = ProgressRules::ruleFor(key)) {
            std::string why;
            const StoreValue used = rule->settle(stored, why);
            if (!why.empty()) {
                line += "  (" + why + "; the game uses " + ValueRule::describe(used) + ")";
            }
        }
        std::printf("%s\n", line.c_str());
    }
    // A failed write may surface only when the buffer is flushed, and ferror also remembers one
    // from an earlier line.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fprintf(stderr, "curbside: cannot write the progress to standard output\n");
        return 1;
    }
    return 0;
}

int ProgressCommand::reset(const std::string& dataDirOverride) {
    const std::string path = progressPath(dataDirOverride);
    if (path.empty()) {
        return 1;
    }
    bool failed = false;
    // Asked before the lock is taken, so with nothing stored a reset ends here even while a game
    // holds the directory.
    if (!progressStored(path, failed)) {
        if (failed) {
            return 1;
        }
        std::printf("no progress stored at %s\n", path.c_str());
        return 0;
    }
    std::string error;
    // Held while the file moves: a game started meanwhile waits its turn.
    DataDirectoryLock lock;
    // Resolved from the same override as the path, so the lock covers the directory whose file is
    // moved. Only Held goes on to the move; the other results return with the file untouched.
    switch (lock.take(DataDirectory::resolve(dataDirOverride), error)) {
    case DataDirectoryLock::Result::Held:
        break;
    case DataDirectoryLock::Result::InUse:
        std::fprintf(stderr,
                     "curbside: a game is playing with the progress in %s; nothing was reset: "
                     "close it and try again\n",
                     DataDirectory::resolve(dataDirOverride).c_str());
        return 1;
    case DataDirectoryLock::Result::Failed:
        std::fprintf(stderr, "curbside: %s\n", error.c_str());
        return 1;
    }
    std::string kept;
    // On success kept names the file that now holds the old progress, which the message passes on
    // to the user.
    if (SqliteFile::moveAside(path, kept, error) != SqliteFile::Problem::None) {
        std::fprintf(stderr, "curbside: %s\n", error.c_str());
        return 1;
    }
    std::printf("progress reset: the old progress was kept as %s\n", kept.c_str());
    return 0;
}

} // namespace cs
