/*
 * Serves the two progress subcommands and returns process exit codes: 0 on success, including when
 * nothing is stored, and 1 after a message on stderr. Both first turn the data directory into the
 * path of progress.db and stop at an empty path, whose message has already been printed. Showing
 * opens the store read-only and marks the values the game's rules would replace, while resetting
 * moves the file aside.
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
    const std::string dir = DataDirectory::resolve(dataDirOverride);
    std::error_code ec;
    // A directory that does not exist yet passes, so the callers can say that nothing is stored
    // instead of failing.
    if (std::filesystem::exists(dir, ec) && !std::filesystem::is_directory(dir, ec)) {
        std::fprintf(stderr, "curbside: the data directory %s is not a directory\n", dir.c_str());
        return "";
    }
    return dir + "/progress.db";
}

} // namespace

int ProgressCommand::show(const std::string& dataDirOverride) {
    const std::string path = progressPath(dataDirOverride);
    if (path.empty()) {
        return 1;
    }
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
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
        // A key without a rule is printed as stored. With a rule, a non-empty reason means the
        // game would use another value, which is shown beside the stored one; nothing is written
        // back.
        if (const ValueRule* rule = ProgressRules::ruleFor(key)) {
            std::string why;
            const StoreValue used = rule->settle(stored, why);
            if (!why.empty()) {
                line += "  (" + why + "; the game uses " + ValueRule::describe(used) + ")";
            }
        }
        std::printf("%s\n", line.c_str());
    }
    // Output to a file or pipe is buffered, so a failed write may show only at the flush. Without
    // this test a cut-off listing would still return 0.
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
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        std::printf("no progress stored at %s\n", path.c_str());
        return 0;
    }
    std::string kept;
    std::string error;
    if (SqliteFile::moveAside(path, kept, error) != SqliteFile::Problem::None) {
        std::fprintf(stderr, "curbside: %s\n", error.c_str());
        return 1;
    }
    std::printf("progress reset: the old progress was kept as %s\n", kept.c_str());
    return 0;
}

} // namespace cs
