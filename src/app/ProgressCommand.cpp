#include "app/ProgressCommand.h"

#include "platform/store/DataDirectory.h"
#include "platform/store/SqliteStore.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace cs {

int ProgressCommand::show(const std::string& dataDirOverride) {
    const std::string path = DataDirectory::resolve(dataDirOverride) + "/progress.db";
    if (!std::filesystem::exists(path)) {
        std::printf("no progress stored yet (%s)\n", path.c_str());
        return 0;
    }
    SqliteStore store;
    std::string error;
    if (!store.open(path, error)) {
        std::fprintf(stderr, "curbside: %s\n", error.c_str());
        return 1;
    }
    std::printf("progress in %s\n", path.c_str());
    for (const auto& [key, value] : store.entries()) {
        if (const int32_t* i = std::get_if<int32_t>(&value)) {
            std::printf("%s = %d\n", key.c_str(), *i);
        } else {
            std::printf("%s = \"%s\"\n", key.c_str(), std::get<std::string>(value).c_str());
        }
    }
    return 0;
}

int ProgressCommand::reset(const std::string& dataDirOverride) {
    const std::string path = DataDirectory::resolve(dataDirOverride) + "/progress.db";
    bool removed = false;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        std::error_code ec;
        const std::string p = path + suffix;
        if (std::filesystem::remove(p, ec)) {
            removed = true;
        } else if (ec) {
            std::fprintf(stderr, "curbside: cannot remove %s: %s\n", p.c_str(),
                         ec.message().c_str());
            return 1;
        }
    }
    std::printf(removed ? "progress reset: removed %s\n" : "no progress stored at %s\n",
                path.c_str());
    return 0;
}

} // namespace cs
